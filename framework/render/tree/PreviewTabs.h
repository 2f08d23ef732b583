// Tabbed tables in previews: whether every row is shown under its own tab (a comparison
// option, which the comparison library answers through a slot it fills) and the height of
// the tab strip above a row, shared by the tables, the selection frames and boxes.
#pragma once

// The height of one strip of tabs (pixels).
enum : int { PREVIEW_TAB_STRIP_HEIGHT = 21 };

// The slot: a function answering whether all rows are shown; none means one page.
typedef bool (*AllTabRowsQuery)();
void SetAllTabRowsQuery(AllTabRowsQuery query);
bool AreAllTabRowsShown();

// The strip above row `row`: one strip, or with all rows shown one per row up to it.
int TabStripHeightAboveRow(int row);
