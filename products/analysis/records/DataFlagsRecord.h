// The data-flags record (kind 98) that follows a button or a section bar: the type of the
// element it belongs to, then a count of 32-bit flag words. Stored records depend on the
// layout below.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

// The fixed part (copied raw) and its fields; element types (the platform's values).
enum : uint16_t { DATA_FLAGS_LENGTH = 10, DATA_FLAGS_COUNT = 2, DATA_FLAGS_ELEMENT = 4 };
enum : uint16_t { DATA_FLAGS_SECTION = 128, DATA_FLAGS_BUTTON = 130 };

struct DataFlags {
  uint16_t element = 0;
  std::vector<uint32_t> words;
};

// The element type and the words that lie inside the record (a count running past it is
// cut there); false, with nothing read, for a record shorter than its fixed part.
bool ReadDataFlags(std::span<const uint8_t> record, DataFlags* out);
