// Columns of a report list as wide as what they show, within the list: each sized to its
// texts and title; when together they are wider than the room, a column chosen to give way
// narrows first, down to its title, then the widest are cut to one common width so that
// the narrow ones stay whole.
#pragma once
#include <vector>

#include "afxcmn.h"

// The widths that fit `wanted` into `available` pixels: `wanted` when they fit; else the
// width at `yielding` (-1: none) gives way first, down to `yieldingLeast`, then every width
// above one common cap is cut to it (the cap chosen to fill the room).
std::vector<int> FitColumnWidths(const std::vector<int>& wanted, int available, int yielding = -1,
                                 int yieldingLeast = 0);

// Sizes `columns` of the list to their texts and titles within `available` pixels; the
// column `yielding` (one of them, or -1) gives way first.
void FitListColumns(CListCtrl& list, const std::vector<int>& columns, int available, int yielding = -1);
