// The fixed layout of a layout region's begin record (structure type 343): its position and
// size in twips, its flags and its grid. The printers and the analysis read the same offsets.
#pragma once
#include <cstdint>

// Offsets in the memory form (byte header first). Stored records depend on them.
enum : uint16_t {
  LAYOUT_LEFT = 2,
  LAYOUT_WIDTH = 4,
  LAYOUT_HEIGHT = 6,
  LAYOUT_FLAGS = 8,  // 32-bit; the low byte holds the options below
  LAYOUT_GRID_SIZE = 12,
  LAYOUT_RESERVED = 14,  // 14 bytes
  LAYOUT_RESERVED_LENGTH = 14,
};

// Layout region options (the platform's values).
enum : uint32_t {
  LAYOUT_SHOW_BORDER = 0x01,
  LAYOUT_SHOW_GRID = 0x02,
  LAYOUT_SNAP_TO_GRID = 0x04,
  LAYOUT_3D = 0x08,
  LAYOUT_RTL = 0x10,
  LAYOUT_NO_WRAP = 0x20,
};
