#include "viewer/ListColumnFit.h"

#include <algorithm>
#include <vector>

void FitColumnsToList(CListCtrl& list, std::span<const ColumnSizing> sizing) {
  CRect client;
  list.GetClientRect(&client);
  const bool barShown = (list.GetStyle() & WS_VSCROLL) != 0;
  int room = client.Width() - (barShown ? 0 : GetSystemMetrics(SM_CXVSCROLL));
  const int columns = static_cast<int>(sizing.size());
  std::vector<int> widths(sizing.size());
  int shared = 0, sharedWidth = 0;
  for (int column = 0; column < columns; ++column) {
    if (sizing[column] != ColumnSizing::Kept) list.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
    widths[column] = list.GetColumnWidth(column);
    if (sizing[column] == ColumnSizing::Shared) {
      ++shared;
      sharedWidth += widths[column];
    } else {
      room -= widths[column];
    }
  }
  if (shared == 0) return;
  // Room over what the shared columns need is split equally; too little room cuts each of
  // them in proportion to its need.
  const int extra = room - sharedWidth;
  int given = 0, met = 0;
  for (int column = 0; column < columns; ++column) {
    if (sizing[column] != ColumnSizing::Shared) continue;
    ++met;
    int width = extra >= 0 ? widths[column] + extra / shared : widths[column] * std::max(room, 0) / std::max(sharedWidth, 1);
    if (met == shared && extra >= 0) width = room - given;  // the last takes what division left
    given += width;
    list.SetColumnWidth(column, std::max(width, 1));
  }
}
