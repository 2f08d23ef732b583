// Compiled formulas written into analysis documents as formula-coloured code, the field
// names they read joined to the document's cross-reference.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

class FieldCrossReference;

// Writes the formula's text as the code item `item` (replacing it); `xref` may be null. The
// status of turning it into text: on failure the item holds the placeholder text.
KRVSTATUS WriteFormulaCode(NOTEHANDLE note, const char* item, std::span<const uint8_t> formula,
                           FieldCrossReference* xref);
// The compiled bytes of a formula item after its type word; empty when the item is missing,
// of another type or holds no formula.
std::string ReadFormulaItem(NOTEHANDLE designNote, const char* item);
