// Summary buffers in the item-table layout: u16 total length, u16 item count, one
// {u16 name length, u16 value length} per item, then each item's name and value bytes
// (every value beginning with its type word). Little-endian throughout.
#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "rivov/types.h"

namespace rivov {

struct SummaryEntry {
  std::string_view name;
  std::string_view value;  // type word first
};

// Builds a buffer from `entries`; entries that no longer fit 65535 bytes are left out.
std::vector<uint8_t> BuildSummary(const std::vector<SummaryEntry>& entries);
// Finds `name` (without regard to case) in an untrusted buffer; false when the buffer is
// damaged or holds no such item.
bool FindSummaryValue(const void* summary, std::string_view name, std::string_view* value);
// That value in place (type word first); false as above or when it lacks a type word.
bool FindSummaryItem(const void* summary, std::string_view name, std::span<const uint8_t>* value);
// A copy of that value, on the same terms.
bool CopySummaryValue(const void* summary, std::string_view name, std::vector<uint8_t>* value);

}  // namespace rivov
