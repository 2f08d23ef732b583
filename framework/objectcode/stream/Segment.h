// One segment of the object-code stream as the stream walk hands it to its section: its
// type, where it lies in the value, and its body, already measured to lie inside the value.
#pragma once
#include <cstdint>

// Stream layout: the segment header, the prefix marker word and its size, the header
// body. A load needs the header segment whole (a prefix adds its own bytes).
enum : uint32_t {
  SEGMENT_HEADER_SIZE = 4,
  OBJECT_PREFIX_MARKER = 641,
  OBJECT_PREFIX_SIZE = 14,
  OBJECT_HEADER_SIZE = 300,
  OBJECT_MIN_LENGTH = SEGMENT_HEADER_SIZE + OBJECT_HEADER_SIZE,
};

struct ObjectSegment {
  uint16_t type = 0;
  uint32_t offset = 0;  // of the segment header in the value
  const uint8_t* body = nullptr;
  uint16_t length = 0;
};
