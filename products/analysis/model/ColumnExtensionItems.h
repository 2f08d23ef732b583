// A view column's extension records as the format decoders read them: the date/time, number
// and sixth extensions of the view format repacked, their texts after them, and decoded.
#pragma once
#include <cstdint>

#include "model/ColumnProperties.h"
#include "rivov/types.h"

// The extended date/time items ("fflt").
void WriteDateTimeExtension(NOTEHANDLE note, const ColumnExtension& extension);
// The number items ("ffln"): the column's packed number format with the extension's symbols.
void WriteNumberExtension(NOTEHANDLE note, const ColumnExtension& extension, uint32_t numberFormat);
// "fcolJustifyRow" and the other items of the sixth extension (fixed names).
void WriteColumnExtension6(NOTEHANDLE note, const ColumnExtension& extension);
