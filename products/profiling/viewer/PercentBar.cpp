/*
 * Draws a percentage as a bar inside a list cell and steers the list's custom draw to those cells.
 * IsPercentBarCell answers the draw stages until the wanted cell comes up. The caller then uses
 * Draw, which takes the bar's edge from PercentBarWidth and splits the label's colours there.
 */
#include "viewer/PercentBar.h"

#include <algorithm>
#include <cstdio>

#include "core/string/WideText.h"

namespace {

constexpr COLORREF kTextOnBar = RGB(255, 255, 255);
constexpr COLORREF kTextBeside = RGB(0, 0, 0);

}  // namespace

int PercentBarWidth(int cellWidth, double percent) {
  // In a cell 80 wide, 33.3 percent gives 26.64, cut to 26; 0 percent still gives 1.
  return std::max(1, static_cast<int>(cellWidth * percent / 100));
}

bool IsPercentBarCell(const NMLVCUSTOMDRAW& draw, int column, LRESULT* result) {
  *result = CDRF_DODEFAULT;
  if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) *result = CDRF_NOTIFYITEMDRAW;
  if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) *result = CDRF_NOTIFYSUBITEMDRAW;
  return draw.nmcd.dwDrawStage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM) && draw.iSubItem == column &&
         draw.nmcd.lItemlParam != 0;
}

CPercentBarBrushes::CPercentBarBrushes()
    : m_bar(CreateSolidBrush(PERCENT_BAR_COLOUR)), m_background(CreateSolidBrush(PERCENT_BAR_BACKGROUND)) {}

CPercentBarBrushes::~CPercentBarBrushes() {
  DeleteObject(m_bar);
  DeleteObject(m_background);
}

void CPercentBarBrushes::Draw(HDC dc, const RECT& cell, double percent) const {
  const RECT bar{cell.left, cell.top, cell.left + PercentBarWidth(cell.right - cell.left, percent), cell.bottom};
  FillRect(dc, &cell, m_background);
  FillRect(dc, &bar, m_bar);
  char text[32];
  std::snprintf(text, sizeof text, "%.2f%%", percent);
  const std::u16string label = TextToWideString(text);
  SetBkMode(dc, TRANSPARENT);
  // The label is drawn twice in the same place, each pass clipped to one side of the bar's edge,
  // so a character across the edge changes colour there.
  for (const bool onBar : {true, false}) {
    // IntersectClipRect can only shrink the clip, so without the restore the second pass would
    // have nothing left to draw in.
    const int saved = SaveDC(dc);
    if (onBar)
      IntersectClipRect(dc, bar.left, bar.top, bar.right, bar.bottom);
    else
      IntersectClipRect(dc, bar.right, cell.top, cell.right, cell.bottom);
    SetTextColor(dc, onBar ? kTextOnBar : kTextBeside);
    RECT area = cell;
    DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    RestoreDC(dc, saved);
  }
}
