// Column sections of view formats, every length measured against the value before use.
#include "design/itemvalues/ViewFormatLayout.h"

#include "richtext/buffer/RecordReader.h"
#include "rivov/ods.h"

// Places each column's data by a running offset: the data area starts behind the last column
// format, and each column's parts begin where the previous column's end.
bool ReadViewFormatLayout(const uint8_t* value, uint32_t length, ViewFormatLayout* layout) {
  const uint32_t tableLength = OdsLength(ODS_VIEW_TABLE_FORMAT);
  const uint32_t columnLength = OdsLength(ODS_VIEW_COLUMN_FORMAT);
  layout->columns.clear();
  if (!value || length < tableLength) return false;
  const uint16_t count = ReadLittleWord(value + VIEW_TABLE_COLUMNS_OFFSET);
  layout->tableFlags = ReadLittleWord(value + VIEW_TABLE_FLAGS_OFFSET);
  layout->formatsOffset = tableLength;
  uint32_t data = tableLength + uint32_t{count} * columnLength;
  if (data > length) return false;
  layout->columns.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    ViewColumnLayout column{tableLength + i * columnLength, data, {}};
    const uint8_t* lengths = value + column.formatOffset + VIEW_COLUMN_LENGTHS_OFFSET;
    for (uint32_t part = 0; part < VIEW_PART_COUNT; ++part) {
      column.lengths[part] = ReadLittleWord(lengths + 2 * part);
      // Lengths of 4, 5, 20 and 0 move the next column's data 29 bytes on.
      data += column.lengths[part];
    }
    // A column is stored only after this check; on false, the columns before it stay in the
    // layout, but dataEnd is not set.
    if (data > length) return false;
    layout->columns.push_back(column);
  }
  layout->dataEnd = data;
  return true;
}
