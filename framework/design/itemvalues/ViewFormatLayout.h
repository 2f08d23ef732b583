// The checked reader of a view format's column section: the table format, one column format
// per column and the columns' data (item name, title, compiled formula, constant value).
// The view format's rewrite and the selection formula's column merge both read through it.
#pragma once
#include <cstdint>
#include <vector>

// Offsets in the stored structures (the platform's layouts, which stored items depend on).
enum : uint32_t {
  VIEW_HEADER_LAYOUT_OFFSET = 1,   // view format header: not 0 is a layout not rewritten
  VIEW_TABLE_COLUMNS_OFFSET = 2,   // table format: 16-bit column count
  VIEW_TABLE_FLAGS_OFFSET = 6,     //   16-bit table flags
  VIEW_COLUMN_LENGTHS_OFFSET = 4,  // column format: item name, title, formula, constant lengths
};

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
