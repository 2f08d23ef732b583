// The block a directory lookup answers, and walking it. Little-endian, built here:
//   result: u32 total size, u16 name count, u16 item count, then the names;
//   name:   u32 size (with its matches), u16 match count, then the matches;
//   match:  u32 size, then per item u16 value count and values (u16 length, bytes).
// Walkers check every record against the sizes around it before reading it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rivov {

struct LookupMatch {
  std::vector<std::vector<std::string>> items;  // values per item asked for
};

struct LookupName {
  std::vector<LookupMatch> matches;
};

std::vector<uint8_t> BuildLookupResult(const std::vector<LookupName>& names, uint16_t item_count);

// Next name (after `name`, or the first) and next match of a name; nullptr at the end or
// when a record does not lie inside the result.
const uint8_t* NextName(const uint8_t* result, const uint8_t* name);
const uint8_t* NextMatch(const uint8_t* result, const uint8_t* name, const uint8_t* match);

// Value `value` of item `item` of a match; false when there is no such value.
bool MatchValue(const uint8_t* result, const uint8_t* match, uint16_t item, uint16_t value,
                std::string* text);

}  // namespace rivov
