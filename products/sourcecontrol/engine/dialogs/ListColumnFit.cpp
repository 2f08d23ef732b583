#include "engine/dialogs/ListColumnFit.h"

#include <algorithm>
#include <numeric>

namespace {

// The room the header leaves around a title, as the list's own sizing counts it.
constexpr int TITLE_MARGIN = 12;

// Every width above one common cap cut to it, the cap chosen to fill the room: the
// narrowest keep their widths while the room left, shared by the others, allows it.
std::vector<int> CapWidths(const std::vector<int>& wanted, int available) {
  std::vector<int> ascending = wanted;
  std::sort(ascending.begin(), ascending.end());
  int room = std::max(available, 0), cap = room;
  for (size_t at = 0; at < ascending.size(); ++at) {
    const int sharing = static_cast<int>(ascending.size() - at);
    if (ascending[at] * sharing > room) {
      cap = room / sharing;
      break;
    }
    room -= ascending[at];
  }
  std::vector<int> widths;
  for (int width : wanted) widths.push_back(std::min(width, cap));
  return widths;
}

// The width of a column's title in the list's font, with the header's margin.
int TitleWidth(CListCtrl& list, int column) {
  char16_t title[256] = {};
  HDITEMW item{};
  item.mask = HDI_TEXT;
  item.pszText = title;
  item.cchTextMax = static_cast<int>(std::size(title));
  if (!list.GetHeaderCtrl() || !list.GetHeaderCtrl()->GetItem(column, &item)) return 0;
  HDC dc = ::GetDC(list.GetSafeHwnd());
  HGDIOBJ before = SelectObject(dc, reinterpret_cast<HGDIOBJ>(list.SendMessage(WM_GETFONT)));
  SIZE extent{};
  GetTextExtentPoint32W(dc, title, static_cast<int>(std::char_traits<char16_t>::length(title)), &extent);
  SelectObject(dc, before);
  ::ReleaseDC(list.GetSafeHwnd(), dc);
  return extent.cx + TITLE_MARGIN;
}

}  // namespace

std::vector<int> FitColumnWidths(const std::vector<int>& wanted, int available, int yielding, int yieldingLeast) {
  const int total = std::accumulate(wanted.begin(), wanted.end(), 0);
  if (total <= available) return wanted;
  if (yielding < 0 || static_cast<size_t>(yielding) >= wanted.size()) return CapWidths(wanted, available);
  std::vector<int> widths = wanted;
  int& giving = widths[static_cast<size_t>(yielding)];
  const int least = std::min(giving, yieldingLeast);
  giving = std::max(least, giving - (total - available));
  if (total - wanted[static_cast<size_t>(yielding)] + giving <= available) return widths;
  // Still too wide: the others share what the yielding column leaves.
  std::vector<int> others = wanted;
  others.erase(others.begin() + yielding);
  std::vector<int> capped = CapWidths(others, available - least);
  capped.insert(capped.begin() + yielding, least);
  return capped;
}

void FitListColumns(CListCtrl& list, const std::vector<int>& columns, int available, int yielding) {
  std::vector<int> wanted;
  int yieldingAt = -1;
  for (int column : columns) {
    if (column == yielding) yieldingAt = static_cast<int>(wanted.size());
    list.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
    wanted.push_back(list.GetColumnWidth(column));
  }
  const int least = yieldingAt >= 0 ? TitleWidth(list, yielding) : 0;
  const std::vector<int> widths = FitColumnWidths(wanted, available, yieldingAt, least);
  for (size_t at = 0; at < columns.size(); ++at) list.SetColumnWidth(columns[at], widths[at]);
}
