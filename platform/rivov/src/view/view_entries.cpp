/*
 * Holds view entries as individually allocated objects behind plain pointers, which this class
 * alone deletes. Copies are deep, moves hand the pointers over, and removal deletes an entry as
 * its pointer goes. The two partition searches rely on the caller's order; Insert relies on places
 * found beforehand, counted in the list as it was before the insertion.
 */
#include "view/view_entries.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace rivov::view {

ViewEntries::~ViewEntries() { Clear(); }

ViewEntries::ViewEntries(const ViewEntries& other) {
  entries_.reserve(other.entries_.size());
  for (const ViewEntry* entry : other.entries_) push_back(*entry);
}

ViewEntries& ViewEntries::operator=(const ViewEntries& other) {
  // The copy is complete before the move assignment clears this list, so a failed allocation
  // leaves the old entries in place.
  if (this != &other) *this = ViewEntries(other);
  return *this;
}

// The exchange leaves `other` empty, so its destructor deletes nothing that now belongs here.
ViewEntries::ViewEntries(ViewEntries&& other) noexcept : entries_(std::exchange(other.entries_, {})) {}

ViewEntries& ViewEntries::operator=(ViewEntries&& other) noexcept {
  if (this != &other) {
    Clear();
    entries_ = std::exchange(other.entries_, {});
  }
  return *this;
}

void ViewEntries::Clear() {
  for (ViewEntry* entry : entries_) delete entry;
  entries_.clear();
}

void ViewEntries::push_back(ViewEntry entry) {
  // The unique_ptr frees the entry if growing the vector throws; it lets go only once the pointer
  // is stored.
  auto owned = std::make_unique<ViewEntry>(std::move(entry));
  entries_.push_back(owned.get());
  owned.release();
}

size_t ViewEntries::PartitionPoint(size_t from, const std::function<bool(const ViewEntry&)>& below) const {
  const auto first = entries_.begin() + static_cast<std::ptrdiff_t>(std::min(from, entries_.size()));
  const auto found = std::partition_point(first, entries_.end(), [&](const auto& entry) { return below(*entry); });
  return static_cast<size_t>(found - entries_.begin());
}

// From 0, with `below` true for the first five of 100 entries: probes at 0 and 2 hold, the one at
// 6 fails, and the search among 3 to 5 gives 5.
size_t ViewEntries::PartitionPointNear(size_t from, const std::function<bool(const ViewEntry&)>& below) const {
  size_t low = std::min(from, entries_.size()), step = 1;
  // `below` holds before `low`; a stop within the entries found it failing at low + step - 1.
  while (step <= entries_.size() - low && below(*entries_[low + step - 1])) {
    low += step;
    step *= 2;
  }
  const auto first = entries_.begin() + static_cast<std::ptrdiff_t>(low);
  const auto last = entries_.begin() + static_cast<std::ptrdiff_t>(std::min(entries_.size(), low + step - 1));
  const auto found = std::partition_point(first, last, [&](const auto& entry) { return below(*entry); });
  return static_cast<size_t>(found - entries_.begin());
}

void ViewEntries::EraseIf(const std::function<bool(const ViewEntry&)>& drop) {
  // Deleting inside the predicate works because it is applied exactly once to each pointer.
  std::erase_if(entries_, [&](ViewEntry* entry) {
    if (!drop(*entry)) return false;
    delete entry;
    return true;
  });
}

// Adding X and Y at places 1 and 1 to A B C: B and C move to slots 3 and 4, Y goes to slot 2, then
// X to slot 1, giving A X Y B C.
void ViewEntries::Insert(const std::vector<size_t>& places, std::vector<ViewEntry> added) {
  std::vector<std::unique_ptr<ViewEntry>> made;
  made.reserve(added.size());
  // Everything is allocated before the list is resized, so a failure here leaves no null slots in
  // it.
  for (ViewEntry& entry : added) made.push_back(std::make_unique<ViewEntry>(std::move(entry)));
  // From the back: the entries after each place shift up by the added ones still to go.
  size_t kept_end = entries_.size();
  entries_.resize(entries_.size() + made.size());
  for (size_t a = made.size(); a-- > 0;) {
    const auto place = entries_.begin() + static_cast<std::ptrdiff_t>(places[a]);
    std::move_backward(place, entries_.begin() + static_cast<std::ptrdiff_t>(kept_end),
                       entries_.begin() + static_cast<std::ptrdiff_t>(kept_end + a + 1));
    kept_end = places[a];
    entries_[places[a] + a] = made[a].release();
  }
}

}  // namespace rivov::view
