// The extended display of a field: its number symbols and currency, its own date and time
// display, separators, first display, input-enabled and messaging formulas and thumbnail,
// from the field's second extension record.
#pragma once
#include <cstdint>
#include <span>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

class FieldCrossReference;

// `fixed` is the record's first FIELD_EXT2_LENGTH bytes (a shorter record zero-filled),
// `data` the bytes after them; `dataType` is the field's item type. Parts that run past the
// data are taken as empty, with every part after them. Field names the formulas read join
// `xref` (may be null). Always 0.
KRVSTATUS WriteExtendedFieldProperties(NOTEHANDLE note, std::span<const uint8_t> fixed, std::span<const uint8_t> data,
                                       uint16_t dataType, FieldCrossReference* xref);
