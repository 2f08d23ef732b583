// The property lines of a view format value ($ViewFormat): one walk over the table part, the
// column parts and their texts and the later extension parts, which writes either the
// view-wide lines or the lines of one column. The position never passes the value's end; a
// part cut by the end stops the walk with one error line.
#pragma once
#include <cstdint>

#include "core/string/KRVString.h"

class CDIFFNodeData;

// Which share of the value the walk writes.
enum : int32_t { VIEW_SHARE_PROPERTIES = -1 };  // else the index of the column

// Writes the lines of `share` from the value after its type word.
void AddViewFormatLines(CDIFFNodeData& node, const uint8_t* value, uint16_t length, int32_t share);

// The key of a column: "Column %i ('%s') " with the title cut at a whole character so that
// the key fits its buffer.
enum : size_t { VIEW_COLUMN_KEY_BYTES = 200 };
void FormatViewColumnKey(uint16_t index, const uint8_t* title, uint16_t titleLength, CKRVString& key);
