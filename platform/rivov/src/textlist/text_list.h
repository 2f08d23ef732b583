// Reading and growing text lists held in byte buffers, with every length checked
// against the bytes available, for the list calls and the platform's item code.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "bytes/little_endian.h"
#include "rivov/types.h"

namespace rivov {

// Limits: a list, with its type word when it has one, fits in a 16-bit length.
constexpr size_t kTextListMaxBytes = 0xFFFF;

// A list read from bytes: its entries (views into those bytes) and its byte size.
struct TextList {
  std::vector<std::string_view> entries;
  size_t size = 0;
};

// Reads the list at `bytes` (no type word); STATUS_LIST_DAMAGED when its counts run past
// `available`.
STATUS ReadTextList(const uint8_t* bytes, size_t available, TextList* out);

// Whether the list at `bytes` lies within `available` bytes, as ReadTextList would find,
// without collecting its entries.
bool TextListFits(const uint8_t* bytes, size_t available);

// Inserts `entry` at `index` (0..count) into the list that starts `offset` bytes into
// `block`; STATUS_LIST_INDEX for a bad index, STATUS_LIST_FULL past the 16-bit limits.
STATUS InsertTextListEntry(std::vector<uint8_t>* block, size_t offset, uint16_t index,
                           std::string_view entry);

}  // namespace rivov
