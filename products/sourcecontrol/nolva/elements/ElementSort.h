// The order of the element list: per sort column three keys compared in turn, texts in
// the platform's collating order with empty texts last, times with the later first. The
// two text flags are the main window's preferences, kept module-wide.
#pragma once
#include "nolva/elements/ElementRow.h"

// Whether the list's text keys ignore letter case and accents.
void SetElementSortFlags(bool ignoreCase, bool ignoreAccents);

// Negative when `a` sorts first, 0 when the keys of the column are equal; 1 for a column
// outside 0 to 8.
int CompareElementRows(const ElementRow& a, const ElementRow& b, int column);
