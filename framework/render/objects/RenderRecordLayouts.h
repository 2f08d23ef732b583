// Memory forms of the fixed parts the render objects read: pictures, tables, layout regions
// and navigator shapes. Each is packed like its stored form (the platform's conversion keeps
// the field order), so a field's offset is the same in both forms.
#pragma once
#include <cstdint>

#include "rivov/ods.h"

#pragma pack(push, 1)
// The long record header: a 16-bit signature and a 32-bit length.
struct RECORD_LONG_HEADER {
  uint16_t Signature;
  uint32_t Length;
};

// Structure type 162: a bitmap's size, depth and the counts of its segments and tables.
struct ODS_BITMAP_HEADER_RECORD {
  RECORD_LONG_HEADER Header;
  uint16_t DestWidth, DestHeight;
  uint16_t CropWidth, CropHeight;
  uint16_t Flags;
  uint16_t Reserved;
  uint32_t Reserved2;
  uint16_t Width, Height;
  uint16_t BitsPerPixel, SamplesPerPixel, BitsPerSample;
  uint16_t SegmentCount, ColorCount, PatternCount;
};

// Structure type 163: one segment of run-length coded rows; its data follows.
struct ODS_BITMAP_SEGMENT_RECORD {
  RECORD_LONG_HEADER Header;
  uint32_t Reserved[2];
  uint16_t ScanLines;
  uint16_t DataSize;
};

// Structure type 166: the record that opens a picture; sizes in twips.
struct ODS_GRAPHIC_RECORD {
  RECORD_LONG_HEADER Header;
  uint16_t DestWidth, DestHeight;
  uint16_t CropDestWidth, CropDestHeight;
  uint16_t CropLeft, CropTop, CropRight, CropBottom;
  uint16_t Resize;
  uint8_t Version;
  uint8_t Flags;
  uint16_t Reserved;
};

// Structure type 176: the classic table record; margins in twips.
struct ODS_TABLE_BEGIN_RECORD {
  RECORD_BYTE_HEADER Header;
  uint16_t LeftMargin;
  uint16_t HorizontalSpace;
  uint16_t VerticalSpace;
  uint16_t HorizontalSpace2;
  uint16_t VerticalSpace2;
  uint16_t Flags;
};

// Structure type 177: one table cell; edges in twips.
struct ODS_TABLE_CELL_RECORD {
  RECORD_BYTE_HEADER Header;
  uint8_t Row;
  uint8_t Column;
  uint16_t LeftEdge;
  uint16_t RightEdge;
  uint16_t WidthShare;
  uint8_t Border;
  uint8_t Flags;
  uint16_t BorderWord;
  uint8_t RowSpan;
  uint8_t ColumnSpan;
  uint16_t BackgroundIndex;
};

// Structure type 343: the layout region record; sizes in twips.
struct ODS_LAYOUT_RECORD {
  RECORD_BYTE_HEADER Header;
  uint16_t Left;
  uint16_t Width;
  uint16_t Height;
  uint32_t Flags;
  uint16_t GridSize;
  uint8_t Reserved[14];
};

// Structure type 344: the placing record of an object inside a layout region.
struct ODS_LAYOUT_OBJECT_RECORD {
  RECORD_BYTE_HEADER Header;
  uint16_t Left, Top, Width, Height;
  uint32_t FontId;
  uint8_t BackgroundIndex;
  uint8_t Spare;
  uint8_t BackgroundColor[6];
  uint32_t Flags;
  uint8_t Reserved[16];
};
#pragma pack(pop)

// Graphic record: the resize flag word, and the flag byte's bit for a picture that floats.
enum : uint8_t { GRAPHIC_FLOATS = 0x02 };

// Classic table flags.
enum : uint16_t { TABLE_FIT_TO_WINDOW = 0x0001, TABLE_SECOND_MARGINS = 0x0002 };

// Cell flags: own background, border word, covered by a merged neighbour (two bits),
// gradient and its direction.
enum : uint8_t {
  CELL_OWN_BACKGROUND = 0x01,
  CELL_BORDER_WORD = 0x02,
  CELL_COVERED = 0x0C,
  CELL_GRADIENT = 0x10,
  CELL_GRADIENT_DIRECTION = 0x40,
};

// Layout region flags: the region floats, has a border, is filled.
enum : uint32_t { LAYOUT_BORDER = 0x01, LAYOUT_FILLED = 0x08, LAYOUT_FLOATS = 0x20 };

// Layout object flags: transparent, centred, right aligned, vertically centred.
enum : uint32_t {
  LAYOUT_OBJECT_TRANSPARENT = 0x10000000,
  LAYOUT_OBJECT_CENTRED = 0x20000000,
  LAYOUT_OBJECT_RIGHT = 0x40000000,
  LAYOUT_OBJECT_MIDDLE = 0x80000000,
};

// Twips per inch, the unit of every stored size here.
constexpr int32_t TWIPS_PER_INCH = 1440;
