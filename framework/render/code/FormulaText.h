// Compiled formulas shown as text: the platform's decompiled text, or a fixed placeholder
// for a formula that is damaged or whose text is hidden.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// The placeholders, shown in place of the text.
constexpr char FORMULA_ERROR_TEXT[] = "<Formula Error>";
constexpr char FORMULA_HIDDEN_TEXT[] = "<Formula Hidden>";

// The text of `length` bytes of compiled formula into `out` (may be null); a selection
// formula's value statement reads "SELECT ...". Fewer than two bytes give an empty text; a
// formula that fails its checks or cannot be printed gives a placeholder and the status.
KRVSTATUS DecompileFormula(const void* formula, uint16_t length, CKRVString* out, bool selection = false);

// The text of the note's compiled-formula item (`out` is cleared first):
// STATUS_ITEM_NOT_FOUND when the item is missing or holds another data type.
KRVSTATUS DecompileFormulaItem(NOTEHANDLE note, const char* itemName, CKRVString& out);
