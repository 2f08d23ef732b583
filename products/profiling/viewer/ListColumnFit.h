// Fitting a report list's columns to its width, so that at the size a window opens with no
// column hides behind the list's horizontal scroll bar.
#pragma once
#include <span>

#include "afxcmn.h"

// How a column is sized: kept as it is, to its title and texts, or sharing what the others
// leave.
enum class ColumnSizing { Kept, Content, Shared };

// Sizes the columns of `list` (one sizing per column, in column order). The shared ones
// split the room left equally, each at least as wide as its title and texts while the room
// allows. The width of a vertical scroll bar is kept free, so a bar that comes with more
// rows hides no column.
void FitColumnsToList(CListCtrl& list, std::span<const ColumnSizing> sizing);
