// The entries of a view index in view order. Each entry is kept on its own, so taking a
// few entries into a large index moves pointers, not entries, and an entry stays where it
// is in memory while the index grows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "rivov/types.h"

namespace rivov::view {

struct ViewEntry {
  NOTEID id = 0;
  UNID unid{};
  uint16_t note_class = 0;
  bool category = false;
  uint16_t level = 0;       // depth below the top (categories and responses)
  int32_t parent = -1;      // index of the parent entry
  uint32_t index_in_parent = 0;  // 0-based among its siblings; read it through IndexInParent
  uint32_t descendants = 0;
  std::vector<int32_t> children;
  std::vector<std::vector<uint8_t>> columns;  // one item value per view column, may be empty
  std::vector<uint8_t> summary;  // item table with names
  std::vector<uint8_t> placement;  // of a document: the values that placed it (sort values, parent)
};

class ViewEntries {
 public:
  ViewEntries() = default;
  ~ViewEntries();
  ViewEntries(const ViewEntries& other);
  ViewEntries& operator=(const ViewEntries& other);
  ViewEntries(ViewEntries&& other) noexcept;
  ViewEntries& operator=(ViewEntries&& other) noexcept;

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  ViewEntry& operator[](size_t i) { return *entries_[i]; }
  const ViewEntry& operator[](size_t i) const { return *entries_[i]; }
  void reserve(size_t count) { entries_.reserve(count); }
  void push_back(ViewEntry entry);

  // The first entry at or after `from` for which `below` is false; `below` holds for a
  // leading run of the entries (size() when it holds for all).
  size_t PartitionPoint(size_t from, const std::function<bool(const ViewEntry&)>& below) const;
  // The same, found by steps doubling from `from`: fewer probes when the run is short.
  size_t PartitionPointNear(size_t from, const std::function<bool(const ViewEntry&)>& below) const;
  // Removes the entries `drop` selects; the others keep their order.
  void EraseIf(const std::function<bool(const ViewEntry&)>& drop);
  // Inserts `added[a]` before the entry now at `places[a]` (places ascending; equal places
  // keep the order of `added`).
  void Insert(const std::vector<size_t>& places, std::vector<ViewEntry> added);

 private:
  void Clear();

  // Owned here. Plain pointers, as entries taken into a large index then move as words
  // instead of one smart pointer at a time.
  std::vector<ViewEntry*> entries_;
};

}  // namespace rivov::view
