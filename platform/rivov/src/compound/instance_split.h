// Splitting a stream of rich-text records into item instances: every instance holds
// whole records, at most `capacity` bytes of them, and starts at a paragraph where one
// lies within reach.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "rivov/types.h"

namespace rivov {

struct InstanceSpan {
  size_t offset;
  size_t length;
};

// The instances of `records` (whole, padded records); 4320/4321 for a damaged stream,
// STATUS_COMPOUND_RECORD_TOO_LARGE for a record longer than `capacity`.
STATUS SplitIntoInstances(std::span<const uint8_t> records, size_t capacity, std::vector<InstanceSpan>* instances);

}  // namespace rivov
