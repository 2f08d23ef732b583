// Building and walking lookup results.
#include "lookup_result.h"

#include <cstring>

#include "bytes/little_endian.h"

namespace rivov {
namespace {

// Each size counts the whole record, its own four bytes and nested records included, so adding it
// to a record's start gives the next record.
constexpr size_t kResultHeader = 8;  // u32 size, u16 names, u16 items
constexpr size_t kNameHeader = 6;    // u32 size, u16 matches
constexpr size_t kMatchHeader = 4;   // u32 size

void PutU32At(std::vector<uint8_t>* out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*out)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Opens a sized record: room for its u32 size, filled in by CloseRecord.
size_t OpenRecord(std::vector<uint8_t>* out) {
  // Answers an offset, not a pointer, because later appends may move the vector's storage.
  out->resize(out->size() + 4);
  return out->size() - 4;
}

void CloseRecord(std::vector<uint8_t>* out, size_t start) {
  // A record opened at 8 and closed when the output is 24 bytes long gets the size 16.
  PutU32At(out, start, static_cast<uint32_t>(out->size() - start));
}

void PutMatch(std::vector<uint8_t>* out, const LookupMatch& match, uint16_t item_count) {
  const size_t start = OpenRecord(out);
  for (uint16_t i = 0; i < item_count; ++i) {
    const std::vector<std::string> none;
    // A match with fewer lists than `item_count` gets zero counts for the rest, because MatchValue
    // finds an item by stepping over the lists before it.
    const std::vector<std::string>& values = i < match.items.size() ? match.items[i] : none;
    AppendU16(out, static_cast<uint16_t>(values.size()));
    for (const std::string& value : values) {
      // The length field has 16 bits, so a longer value is cut to its first 65535 bytes.
      const uint16_t length = static_cast<uint16_t>(std::min<size_t>(value.size(), UINT16_MAX));
      AppendU16(out, length);
      out->insert(out->end(), value.begin(), value.begin() + length);
    }
  }
  CloseRecord(out, start);
}

// The extent of a record starting at `at` inside [begin, end), or 0 when it does not fit.
uint32_t RecordSize(const uint8_t* at, const uint8_t* end, size_t header) {
  // The header must fit before its size is read; the size must then cover the header and stay
  // within `end`.
  if (at >= end || static_cast<size_t>(end - at) < header) return 0;
  const uint32_t size = ReadU32(at);
  return size >= header && size <= static_cast<size_t>(end - at) ? size : 0;
}

const uint8_t* ResultEnd(const uint8_t* result) {
  // A size smaller than the header makes the end equal the start, so that walks over the result
  // find nothing.
  return RecordSize(result, result + ReadU32(result), kResultHeader) ? result + ReadU32(result) : result;
}

// The record after `previous` (or the first at `first`) inside [first, end).
const uint8_t* NextRecord(const uint8_t* first, const uint8_t* end, const uint8_t* previous, size_t header) {
  const uint8_t* at = first;
  // Without `previous` the walk starts at `first`. After the last record `at` equals `end`, which
  // RecordSize answers with 0, and the walk ends with null.
  if (previous) {
    if (previous < first || previous >= end) return nullptr;
    const uint32_t size = RecordSize(previous, end, header);
    if (!size) return nullptr;
    at = previous + size;
  }
  return RecordSize(at, end, header) ? at : nullptr;
}

}  // namespace

// Records nest as result, name, match. One name with one match and one item holding "Bo" takes
// 4+2+2+2 = 10 bytes for the match, 6+10 = 16 for the name and 8+16 = 24 in all.
std::vector<uint8_t> BuildLookupResult(const std::vector<LookupName>& names, uint16_t item_count) {
  std::vector<uint8_t> out;
  const size_t start = OpenRecord(&out);
  AppendU16(&out, static_cast<uint16_t>(names.size()));
  AppendU16(&out, item_count);
  for (const LookupName& name : names) {
    const size_t name_start = OpenRecord(&out);
    AppendU16(&out, static_cast<uint16_t>(name.matches.size()));
    for (const LookupMatch& match : name.matches) PutMatch(&out, match, item_count);
    CloseRecord(&out, name_start);
  }
  CloseRecord(&out, start);
  return out;
}

const uint8_t* NextName(const uint8_t* result, const uint8_t* name) {
  if (!result) return nullptr;
  const uint8_t* end = ResultEnd(result);
  return NextRecord(result + kResultHeader, end, name, kNameHeader);
}

const uint8_t* NextMatch(const uint8_t* result, const uint8_t* name, const uint8_t* match) {
  if (!result || !name) return nullptr;
  const uint8_t* end = ResultEnd(result);
  const uint32_t name_size = RecordSize(name, end, kNameHeader);
  if (name < result + kResultHeader || !name_size) return nullptr;
  // Bounded by this name's own extent, so the walk stops at its last match instead of running on
  // into the next name.
  return NextRecord(name + kNameHeader, name + name_size, match, kMatchHeader);
}

bool MatchValue(const uint8_t* result, const uint8_t* match, uint16_t item, uint16_t value, std::string* text) {
  if (!result || !match) return false;
  const uint8_t* end = ResultEnd(result);
  // Offset 6 holds the item count, after the u32 size and the u16 name count.
  if (match < result + kResultHeader || item >= ReadU16(result + 6)) return false;
  const uint32_t size = RecordSize(match, end, kMatchHeader);
  if (!size) return false;
  const uint8_t* at = match + kMatchHeader;
  const uint8_t* match_end = match + size;
  // Lists have no index, so each one before `item` is stepped over value by value, with every
  // count and length checked against the match's end before use.
  for (uint16_t i = 0;; ++i) {
    if (match_end - at < 2) return false;
    const uint16_t count = ReadU16(at);
    at += 2;
    for (uint16_t v = 0; v < count; ++v) {
      if (match_end - at < 2 || match_end - at - 2 < ReadU16(at)) return false;
      const uint16_t length = ReadU16(at);
      if (i == item && v == value) {
        text->assign(reinterpret_cast<const char*>(at + 2), length);
        return true;
      }
      at += 2 + length;
    }
    // The item was reached but has no value at that index; going on would read the next item's
    // values.
    if (i == item) return false;
  }
}

}  // namespace rivov
