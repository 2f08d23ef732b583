#include "view/view_entries.h"

#include <algorithm>

namespace rivov::view {

ViewEntries::ViewEntries(const ViewEntries& other) {
  entries_.reserve(other.entries_.size());
  for (const auto& entry : other.entries_) entries_.push_back(std::make_unique<ViewEntry>(*entry));
}

ViewEntries& ViewEntries::operator=(const ViewEntries& other) {
  if (this != &other) *this = ViewEntries(other);
  return *this;
}

size_t ViewEntries::PartitionPoint(size_t from, const std::function<bool(const ViewEntry&)>& below) const {
  const auto first = entries_.begin() + static_cast<std::ptrdiff_t>(std::min(from, entries_.size()));
  const auto found = std::partition_point(first, entries_.end(), [&](const auto& entry) { return below(*entry); });
  return static_cast<size_t>(found - entries_.begin());
}

void ViewEntries::EraseIf(const std::function<bool(const ViewEntry&)>& drop) {
  std::erase_if(entries_, [&](const auto& entry) { return drop(*entry); });
}

void ViewEntries::Insert(const std::vector<size_t>& places, std::vector<ViewEntry> added) {
  // From the back: the entries after each place shift up by the added ones still to go.
  size_t kept_end = entries_.size();
  entries_.resize(entries_.size() + added.size());
  for (size_t a = added.size(); a-- > 0;) {
    const auto place = entries_.begin() + static_cast<std::ptrdiff_t>(places[a]);
    std::move_backward(place, entries_.begin() + static_cast<std::ptrdiff_t>(kept_end),
                       entries_.begin() + static_cast<std::ptrdiff_t>(kept_end + a + 1));
    kept_end = places[a];
    entries_[places[a] + a] = std::make_unique<ViewEntry>(std::move(added[a]));
  }
}

}  // namespace rivov::view
