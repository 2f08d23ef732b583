// The layout of a view format: the checked reader of its column section (the table format,
// one column format per column and the columns' data: item name, title, compiled formula,
// constant value), and the fields of the parts that follow it. The view format's rewrite,
// the selection formula's column merge and the view format's printer read through it.
#pragma once
#include <cstdint>
#include <vector>

// Offsets in the stored structures (the platform's layouts, which stored items depend on).
enum : uint32_t {
  VIEW_HEADER_LAYOUT_OFFSET = 1,   // view format header: not 0 is a layout not rewritten
  VIEW_TABLE_VERSION_OFFSET = 0,   // table format: byte version, byte style,
  VIEW_TABLE_STYLE_OFFSET = 1,
  VIEW_TABLE_COLUMNS_OFFSET = 2,   //   16-bit column count, item sequence,
  VIEW_TABLE_SEQUENCE_OFFSET = 4,
  VIEW_TABLE_FLAGS_OFFSET = 6,     //   16-bit table flags and second flags
  VIEW_TABLE_FLAGS2_OFFSET = 8,
  VIEW_COLUMN_SIGNATURE_OFFSET = 0,  // column format: signature, first flags,
  VIEW_COLUMN_FLAGS1_OFFSET = 2,
  VIEW_COLUMN_LENGTHS_OFFSET = 4,  //   item name, title, formula, constant lengths,
  VIEW_COLUMN_WIDTH_OFFSET = 12,   //   width, font, second flags, number and time formats,
  VIEW_COLUMN_FONT_OFFSET = 14,
  VIEW_COLUMN_FLAGS2_OFFSET = 18,
  VIEW_COLUMN_NUMBER_FORMAT_OFFSET = 20,
  VIEW_COLUMN_TIME_FORMAT_OFFSET = 24,
  VIEW_COLUMN_LAST_TYPE_OFFSET = 28,  //   last data type and list separator
  VIEW_COLUMN_LIST_SEPARATOR_OFFSET = 30,
};

// The fixed layout of a column format 2 (stored type 428).
enum : uint16_t {
  VIEW_FORMAT2_LENGTH = 46,
  VIEW_FORMAT2_SIGNATURE = 0x4357,
  VIEW_FORMAT2_FLAGS_OFFSET = 24,
  VIEW_FORMAT2_HIDE_LENGTH_OFFSET = 26,
  VIEW_FORMAT2_TWISTIE_LENGTH_OFFSET = 28,
};

// Column flags of a column format 2 that announce later records of the column.
enum : uint16_t {
  VIEW_COLUMN_HAS_FORMAT3 = 0x0040,
  VIEW_COLUMN_HAS_FORMAT4 = 0x0080,
  VIEW_COLUMN_HAS_FORMAT5 = 0x0800,
  VIEW_COLUMN_SHARED = 0x2000,
  VIEW_COLUMN_HAS_FORMAT6 = 0x8000,
};

// The parts after the column section, in stored order: table format 2 (signed from the V5
// layout on), one column format 2 per column, the V5 table format (its flags tell a
// background image), each column's hide formula and twistie image (records of their own
// length), the V6 table format and the background image; then the columns' extension
// records (types 915, 916 and 914, the shared-column aliases, 918), each announced by a flag
// of its column format 2. Types above 471 are the own length table's raw copies.
enum : uint16_t {
  VIEW_TABLE2_SIGNATURE_OFFSET = 22,
  VIEW_TABLE2_SIGNATURE = 0x2BAD,
  VIEW_FORMAT2_UNID_OFFSET = 6,        // the view a column resorts to
  VIEW_TABLE_FORMAT5_TYPE = 707,
  VIEW_TABLE5_FLAGS_OFFSET = 2,        // 32-bit
  VIEW_TABLE5_THEME_OFFSET = 60,
  VIEW_TABLE5_RESERVED_OFFSET = 62,    // 32-bit
  VIEW_TABLE_FORMAT6_TYPE = 913,
  VIEW_TABLE6_FLAGS_OFFSET = 2,        // 32-bit
  VIEW_TABLE6_REPEAT_OFFSET = 6,
  VIEW_IMAGE_LENGTH_OFFSET = 2,        // an image record's own 16-bit length
  VIEW_NO_TWISTIE = 0xFFFF,            // a twistie length that stands for none
  VIEW_COLUMN_FORMAT3_TYPE = 915,
  VIEW_FORMAT3_COUNTS_OFFSET = 15,     // four byte lengths of the texts after it
  VIEW_COLUMN_FORMAT4_TYPE = 916,
  VIEW_COLUMN_FORMAT4_SIGNATURE = 0x4359,
  VIEW_COLUMN_FORMAT5_TYPE = 914,
  VIEW_FORMAT5_TEXT_LENGTH_OFFSET = 8,    // the online name's, then a shared alias's
  VIEW_FORMAT5_ALIAS_LENGTH_OFFSET = 10,
  VIEW_COLUMN_FORMAT6_TYPE = 918,
  VIEW_COLUMN_FORMAT6_SIGNATURE = 0x4361,
  VIEW_FORMAT6_TEXT_A_OFFSET = 14,     // the composite's text, then the attributes'
  VIEW_FORMAT6_TEXT_B_OFFSET = 12,
};
enum : uint32_t { VIEW_TABLE5_BACKGROUND_IMAGE = 0x0200 };

// The four variable parts of a column, in stored order.
enum ViewColumnPart : uint32_t {
  VIEW_PART_ITEM_NAME,
  VIEW_PART_TITLE,
  VIEW_PART_FORMULA,
  VIEW_PART_CONSTANT,
  VIEW_PART_COUNT
};

struct ViewColumnLayout {
  uint32_t formatOffset;  // of the column format in the value
  uint32_t dataOffset;    // of the column's item name; the other parts follow it
  uint16_t lengths[VIEW_PART_COUNT];

  uint32_t PartOffset(ViewColumnPart part) const {
    uint32_t offset = dataOffset;
    for (uint32_t i = 0; i < part; ++i) offset += lengths[i];
    return offset;
  }
};

struct ViewFormatLayout {
  uint16_t tableFlags = 0;
  uint32_t formatsOffset = 0;  // of the first column format
  uint32_t dataEnd = 0;        // behind the last column's data
  std::vector<ViewColumnLayout> columns;
};

// Reads the column section of `length` bytes of value; false, with nothing read past the
// value, when the table format, a column format or a column's parts do not fit in it.
bool ReadViewFormatLayout(const uint8_t* value, uint32_t length, ViewFormatLayout* layout);
