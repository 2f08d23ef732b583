// The fixed layout of the frameset records: the frameset header, a frameset with its rows or
// columns, and a frame with its name, target and border caption blocks. The frame's rewrite
// and the printers of these records read the same offsets.
#pragma once
#include <cstdint>

// Raw fixed parts (the own length table's types, or stated lengths) and where their fields
// stand. Stored framesets depend on them.
enum : uint16_t {
  FRAMESET_HEADER_LENGTH = 24,
  FRAMESET_HEADER_VERSION = 4,
  FRAMESET_HEADER_COUNT = 6,       // framesets and frames
  FRAMESET_HEADER_RESERVED = 8,    // four 32-bit words
  FRAMESET_LENGTH = 50,
  FRAMESET_FLAGS = 4,              // 32-bit
  FRAMESET_BORDER_ENABLE = 8,      // byte
  FRAMESET_AVAILABLE = 9,          // byte
  FRAMESET_RESERVED1 = 10,
  FRAMESET_RESERVED2 = 12,
  FRAMESET_BORDER_WIDTH = 14,
  FRAMESET_RESERVED3 = 16,
  FRAMESET_SPACING_WIDTH = 18,
  FRAMESET_RESERVED4 = 20,
  FRAMESET_ROW_COUNT = 34,
  FRAMESET_COLUMN_COUNT = 36,
  FRAMESET_RESERVED5 = 38,
  FRAMESET_RESERVED6 = 40,
  FRAMESET_BORDER_COLOR = 42,      // colour group
  FRAMESET_THEME = 48,             // byte
  FRAMESET_LAST_RESERVED = 49,     // byte
  FRAMESET_SIZE_ENTRY = 4,         // after the fixed part: 16-bit size type, 16-bit size
  ODS_FRAME = 628,
  FRAME_LENGTH = 36,
  FRAME_FLAGS = 4,                 // 32-bit
  FRAME_DATA_FLAGS = 8,
  FRAME_BORDER_ENABLE = 10,        // byte
  FRAME_NO_RESIZE = 11,            // byte
  FRAME_SCROLLING = 12,
  FRAME_MARGIN_WIDTH = 14,
  FRAME_MARGIN_HEIGHT = 16,
  FRAME_RESERVED = 18,             // 32-bit
  FRAME_NAME_LENGTH = 22,
  FRAME_RESERVED_WORD = 24,
  FRAME_TARGET_LENGTH = 26,
  FRAME_BORDER_COLOR = 28,         // colour group
  FRAME_LAST_RESERVED = 34,
};

// Frameset flags: only "border is set" and "border width" are bits of their own; any of the
// low 29 bits shows the spacing.
enum : uint32_t { FRAMESET_HAS_BORDER = 0x1, FRAMESET_HAS_BORDER_WIDTH = 0x4, FRAMESET_SPACING_BITS = 0x1FFFFFFF };
// Frame flags that tell which stored settings count.
enum : uint32_t { FRAME_HAS_BORDER = 0x1, FRAME_HAS_MARGIN_WIDTH = 0x2, FRAME_HAS_MARGIN_HEIGHT = 0x4,
                  FRAME_HAS_BORDER_COLOR = 0x8, FRAME_HAS_SCROLLING = 0x10 };

// Data flags: which caption blocks follow the target, in this order: a formula of the length
// in front of it with the settings block, the font block, a font name of the length in front
// of it. The sizes of the two blocks without a length of their own, and their fields.
enum : uint16_t {
  FRAME_CAPTION_FORMULA = 0x2000,
  FRAME_CAPTION_FONT = 0x4000,
  FRAME_CAPTION_FONT_NAME = 0x1000,
  FRAME_CAPTION_SETTINGS_SIZE = 6,
  CAPTION_SETTINGS_ALIGN = 0,      // byte
  CAPTION_SETTINGS_JUSTIFY = 2,    // byte
  CAPTION_SETTINGS_OPEN = 4,
  FRAME_CAPTION_FONT_SIZE = 16,
  CAPTION_FONT_BACKGROUND = 0,     // colour group
  CAPTION_FONT_ID = 6,             // 32-bit
  CAPTION_FONT_COLOR = 10,         // colour group
};
