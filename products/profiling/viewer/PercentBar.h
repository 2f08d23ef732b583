// The share bar of the function and source lists: a cell filled grey, a blue bar as wide as
// the share, and the share written over it in white on the bar and black beside it.
#pragma once
#include "commctrl.h"
#include "userdraw.h"
#include "windows.h"

// The list colours.
constexpr COLORREF PERCENT_BAR_COLOUR = RGB(0, 0, 230);
constexpr COLORREF PERCENT_BAR_BACKGROUND = RGB(230, 230, 230);

// Cell width times percent / 100 (truncated), at least 1 pixel.
int PercentBarWidth(int cellWidth, double percent);

// Custom draw of a list whose `column` shows bars: asks for its items and their cells and
// leaves the rest to the default drawing; true for a cell of that column, which the caller
// draws (then answering CDRF_SKIPDEFAULT) or leaves as it is.
bool IsPercentBarCell(const NMLVCUSTOMDRAW& draw, int column, LRESULT* result);

// The two brushes a list keeps while it lives.
class CPercentBarBrushes {
 public:
  CPercentBarBrushes();
  ~CPercentBarBrushes();
  CPercentBarBrushes(const CPercentBarBrushes&) = delete;
  CPercentBarBrushes& operator=(const CPercentBarBrushes&) = delete;

  // Draws the bar of `percent` into the cell, its text "%.2f%%" centred.
  void Draw(HDC dc, const RECT& cell, double percent) const;

 private:
  HBRUSH m_bar;
  HBRUSH m_background;
};
