#include "viewer/FittedListCtrl.h"

#include <algorithm>
#include <vector>

namespace {

// The narrowest a shared column is cut to, in pixels: a few characters and the ellipsis.
constexpr int kSharedFloor = 40;

}  // namespace

BEGIN_MESSAGE_MAP(CFittedListCtrl, CListCtrl)
  ON_WM_SIZE()
END_MESSAGE_MAP()

void CFittedListCtrl::OnSize(UINT type, int cx, int cy) {
  CListCtrl::OnSize(type, cx, cy);
  FitColumns();
}

void CFittedListCtrl::FitColumns() {
  CHeaderCtrl* header = GetHeaderCtrl();
  if (!header) return;
  CRect client;
  GetClientRect(&client);
  const bool barShown = (GetStyle() & WS_VSCROLL) != 0;
  int room = client.Width() - (barShown ? 0 : GetSystemMetrics(SM_CXVSCROLL));
  const int columns = header->GetItemCount();
  std::vector<int> widths(static_cast<size_t>(std::max(columns, 0)));
  int shared = 0, sharedWidth = 0;
  for (int column = 0; column < columns; ++column) {
    if (SizingOf(column) != ColumnSizing::Kept) SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
    widths[column] = GetColumnWidth(column);
    if (SizingOf(column) == ColumnSizing::Shared) {
      ++shared;
      sharedWidth += widths[column];
    } else {
      room -= widths[column];
    }
  }
  if (shared == 0) return;
  // Room over what the shared columns need is split equally, the last taking what division
  // left; too little room cuts each in proportion to its need, down to a few characters
  // (a list too narrow even for those scrolls).
  const int extra = room - sharedWidth;
  int given = 0, met = 0;
  for (int column = 0; column < columns; ++column) {
    if (SizingOf(column) != ColumnSizing::Shared) continue;
    int width = extra >= 0 ? widths[column] + extra / shared : widths[column] * room / std::max(sharedWidth, 1);
    if (++met == shared && extra >= 0) width = room - given;
    given += width;
    SetColumnWidth(column, std::max(width, std::min(widths[column], kSharedFloor)));
  }
}
