// A note as the storage layer reads and writes it: the header row and the item
// instances in note order. The note layer builds open notes from it.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "bytes/little_endian.h"
#include "rivov/types.h"

namespace rivov {

// An item value as notes hold it: the 16-bit data-type word, then the value's bytes.
inline std::vector<uint8_t> TypedValue(uint16_t type, std::span<const uint8_t> data) {
  std::vector<uint8_t> value;
  value.reserve(2 + data.size());
  AppendU16(&value, type);
  value.insert(value.end(), data.begin(), data.end());
  return value;
}

struct StoredItem {
  std::string name;
  uint16_t flags = 0;
  std::vector<uint8_t> value;  // begins with the 16-bit data-type word

  uint16_t type() const { return value.size() >= 2 ? ReadU16(value.data()) : 0; }
  // The value's bytes after the type word.
  std::span<const uint8_t> data() const {
    return std::span<const uint8_t>(value).subspan(std::min<size_t>(value.size(), 2));
  }
};

// The universal id: the first 16 bytes of the originator id.
inline UNID UnidOf(const ORIGINATORID& oid) { return UNID{oid.File, oid.Note}; }
inline bool SameUnid(const UNID& a, const UNID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct StoredNoteHeader {
  NOTEID id = 0;
  ORIGINATORID oid{};
  uint16_t note_class = 0;
  uint16_t flags = 0;
  TIMEDATE modified{};  // modified in this file
  TIMEDATE added{};     // added to this file
  bool deleted = false;  // a deletion stub: header only, no items
};

struct StoredNote {
  StoredNoteHeader header;
  std::vector<StoredItem> items;
};

}  // namespace rivov
