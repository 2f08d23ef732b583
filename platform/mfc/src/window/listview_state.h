// The report-mode list view's items, columns and layout, shared by the list's procedure and
// the header control it owns (the header shows the list's columns).
#pragma once
#include <string>
#include <vector>

#include "commctrl.h"
#include "window_record.h"

struct ListCell {
  std::u16string text;
  bool callback = false;  // LPSTR_TEXTCALLBACK: the owner answers LVN_GETDISPINFO
};

struct ListRow {
  std::vector<ListCell> cells;  // by subitem
  int image = 0;
  UINT state = 0;
  LPARAM data = 0;
};

struct ListColumn {
  std::u16string text;
  int width = 0;
  int format = LVCFMT_LEFT;
};

// The first row shown and the pixels scrolled to the left are the positions of the list's
// vertical and horizontal scroll bars.
struct ListViewState : ControlState {
  std::vector<ListColumn> columns;
  std::vector<int> order;  // column indexes from left to right
  std::vector<ListRow> rows;
  HIMAGELIST smallImages = nullptr;
  HIMAGELIST stateImages = nullptr;
  DWORD extendedStyle = 0;
  HWND header = nullptr;
  // The row a left press landed on and where, until the button is let go or a drag begins.
  int pressedRow = -1;
  POINT pressedAt{};
  // In-place label editing: the edit over the row's label while open, and the row a click
  // on an already selected label will edit once no second click follows.
  HWND labelEdit = nullptr;
  int editedRow = -1;
  bool endingEdit = false;
  int clickedLabelRow = -1;
};

// Layout in the list's client area (pixels).
ListViewState* ListViewStateOf(HWND list);
int ListHeaderHeight(HWND list);
int ListRowHeight(HWND list);
// The left edge of a column (by index) in the client area, after the columns before it in order.
int ListColumnLeft(const ListViewState& state, int column);
// The column whose divider (right edge) lies within reach of x, the rightmost in order
// when several meet there (a zero-width column sits on its neighbour's edge); -1 if none.
int ListDividerAt(const ListViewState& state, int x);
// The column shown at x, or -1.
int ListColumnAt(const ListViewState& state, int x);
// Sets a column's width (LVSCW_AUTOSIZE fits the column's texts, LVSCW_AUTOSIZE_USEHEADER
// its texts and title) and repaints.
void SetListColumnWidth(HWND list, int column, int width);

// In-place label editing (listview_label_edit.cpp): opens an edit over a row's label
// unless the owner refuses LVN_BEGINLABELEDIT, and answers it (or null); ends it with
// LVN_ENDLABELEDIT carrying the new text, or none when cancelled, and takes the text as
// the row's only when the owner answers TRUE.
HWND BeginListLabelEdit(HWND list, int row);
void EndListLabelEdit(HWND list, bool cancel);

// The header of a list view: created by the list, with the list as its parent.
HWND CreateListHeader(HWND list);
