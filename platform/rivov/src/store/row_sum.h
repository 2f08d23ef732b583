// Checksums of note, item, header and object rows, computed over every column as it is
// stored, so a changed byte in any of them shows when the row is read back; and the
// digest of a note's item rows, which its row keeps, so a lost item row shows too.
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
  bool has_items_digest = false;  // rows written before item digests have none
  int64_t items_digest = 0;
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
// The digest a note row keeps of its item rows: their sums in note order.
int64_t ItemsDigest(std::span<const int64_t> item_sums);
// The checksum of a header row: its key, and its value as stored (an integer, or bytes
// with their SQLite type).
int64_t HeaderIntSum(std::string_view key, int64_t value);
// The checksum of an object: its id, its size and its bytes.
int64_t ObjectRowSum(int64_t id, std::span<const uint8_t> data);
int64_t HeaderBytesSum(std::string_view key, int type, std::span<const uint8_t> value);

}  // namespace rivov
