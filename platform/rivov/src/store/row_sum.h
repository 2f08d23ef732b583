// Checksums of note and item rows, computed over every column as it is stored, so a
// changed byte in any of them shows when the row is read back.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace rivov {

// A note row's columns as stored (spans into the caller's bytes).
struct NoteRowColumns {
  int64_t id = 0;
  std::span<const uint8_t> unid;
  std::span<const uint8_t> oid;
  int64_t note_class = 0;
  int64_t flags = 0;
  int64_t modified = 0;
  int64_t added = 0;
  int64_t deleted = 0;
  bool has_parent = false;
  std::span<const uint8_t> parent;
};

// An item row's columns as stored; `value` is without the type word.
struct ItemRowColumns {
  int64_t note = 0;
  int64_t seq = 0;
  std::string_view name;
  int64_t flags = 0;
  int64_t type = 0;
  std::span<const uint8_t> value;
};

// The checksum kept in a row's `sum` column.
int64_t NoteRowSum(const NoteRowColumns& row);
int64_t ItemRowSum(const ItemRowColumns& row);

}  // namespace rivov
