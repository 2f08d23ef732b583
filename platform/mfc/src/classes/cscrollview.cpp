// CView and CScrollView: drawing through OnDraw, scrolling a drawing of a set size.
#include "afxview.h"

// Paints a view through OnDraw and lets a drawing larger than the window be moved under it.
// SetScrollSizes stores the drawing, page and line sizes, and UpdateBars hands range, page and
// position to the window's scroll bars. The bars themselves hold the current offset; no member
// copies it. Scroll and wheel messages become a movement that OnScrollBy clamps, stores in the
// bars and follows with an invalidation. The next WM_PAINT then shifts the origin in OnPrepareDC
// before OnDraw runs.
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CScrollView, CView)

namespace {

// Lines a notch of the wheel scrolls, as the system's default setting.
constexpr int kWheelLines = 3;

}  // namespace

void CView::OnPrepareDC(CDC*) {}

LRESULT CView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
  return 0;
}

const SIZE CScrollView::sizeDefault{0, 0};

void CScrollView::SetScrollSizes(int mapMode, SIZE total, const SIZE& page, const SIZE& line) {
  m_nMapMode = mapMode;
  m_totalDev = CSize(std::max<LONG>(0, total.cx), std::max<LONG>(0, total.cy));
  // A page of zero both ways becomes a tenth of the drawing, and such a line a tenth of the page:
  // a width of 1000 gives 100 and 10. If just one direction is zero, the size is taken as given.
  m_pageDev = page.cx || page.cy ? CSize(page) : CSize(m_totalDev.cx / 10, m_totalDev.cy / 10);
  m_lineDev = line.cx || line.cy ? CSize(line) : CSize(m_pageDev.cx / 10, m_pageDev.cy / 10);
  if (m_hWnd) {
    UpdateBars();
    Invalidate();
  }
}

CPoint CScrollView::GetScrollPosition() const {
  return CPoint(::GetScrollPos(m_hWnd, SB_HORZ), ::GetScrollPos(m_hWnd, SB_VERT));
}

// The largest offset each way: a drawing 1000 wide in a client area 300 wide can move by 700, and
// one that fits by 0.
CSize CScrollView::ScrollLimit() const {
  CRect client;
  GetClientRect(&client);
  return CSize(std::max<LONG>(0, m_totalDev.cx - client.Width()), std::max<LONG>(0, m_totalDev.cy - client.Height()));
}

void CScrollView::UpdateBars() {
  CRect client;
  GetClientRect(&client);
  CPoint pos = GetScrollPosition();
  CSize limit = ScrollLimit();
  const int bars[] = {SB_HORZ, SB_VERT};
  const LONG totals[] = {m_totalDev.cx, m_totalDev.cy};
  const LONG pages[] = {client.Width(), client.Height()};
  const LONG positions[] = {std::min(pos.x, limit.cx), std::min(pos.y, limit.cy)};
  for (int i = 0; i < 2; ++i) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The range includes its last value, hence the minus one. With 999 and a page of 300 the bar
    // stops at 999 - 300 + 1 = 700, which agrees with ScrollLimit.
    info.nMax = std::max<LONG>(0, totals[i] - 1);
    info.nPage = (UINT)std::max<LONG>(0, pages[i]);
    info.nPos = (int)positions[i];
    ::SetScrollInfo(m_hWnd, bars[i], &info, TRUE);
  }
}

void CScrollView::ScrollToPosition(POINT pt) {
  CPoint pos = GetScrollPosition();
  OnScrollBy(CSize(pt.x - pos.x, pt.y - pos.y), TRUE);
}

void CScrollView::OnPrepareDC(CDC* dc) {
  dc->SetMapMode(MM_TEXT);
  CPoint pos = GetScrollPosition();
  dc->SetViewportOrg(-pos.x, -pos.y);
}

// The low byte of scrollCode is the horizontal code and the high byte the vertical one. A byte of
// 0xFF matches no case, so that direction stays put.
BOOL CScrollView::OnScroll(UINT scrollCode, UINT pos, BOOL doScroll) {
  // The new position along one bar for one code.
  auto step = [](BYTE code, LONG current, LONG page, LONG line, UINT thumb, LONG limit) -> LONG {
    switch (code) {
      case SB_TOP: return 0;
      case SB_BOTTOM: return limit;
      case SB_LINEUP: return current - line;
      case SB_LINEDOWN: return current + line;
      case SB_PAGEUP: return current - page;
      case SB_PAGEDOWN: return current + page;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: return (LONG)thumb;
      default: return current;
    }
  };
  CPoint now = GetScrollPosition();
  CSize limit = ScrollLimit();
  LONG x = step(LOBYTE(scrollCode), now.x, m_pageDev.cx, m_lineDev.cx, pos, limit.cx);
  LONG y = step(HIBYTE(scrollCode), now.y, m_pageDev.cy, m_lineDev.cy, pos, limit.cy);
  return OnScrollBy(CSize(x - now.x, y - now.y), doScroll);
}

// Returns FALSE when clamping leaves the position as it was. With doScroll FALSE it only tells
// whether a move is possible.
BOOL CScrollView::OnScrollBy(CSize size, BOOL doScroll) {
  CPoint now = GetScrollPosition();
  CSize limit = ScrollLimit();
  CPoint to(std::clamp<LONG>(now.x + size.cx, 0, limit.cx), std::clamp<LONG>(now.y + size.cy, 0, limit.cy));
  if (to.x == now.x && to.y == now.y) return FALSE;
  if (doScroll) {
    ::SetScrollPos(m_hWnd, SB_HORZ, to.x, TRUE);
    ::SetScrollPos(m_hWnd, SB_VERT, to.y, TRUE);
    Invalidate();
  }
  return TRUE;
}

LRESULT CScrollView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL: {
      BYTE code = (BYTE)LOWORD(wParam);
      if (code == SB_ENDSCROLL) return 0;
      OnScroll(message == WM_HSCROLL ? MAKEWORD(code, 0xFF) : MAKEWORD(0xFF, code), HIWORD(wParam));
      return 0;
    }
    case WM_MOUSEWHEEL: {
      int notches = (short)HIWORD(wParam);
      // Multiplying before dividing keeps parts of a notch: a delta of 120 gives -3 lines, and 40
      // gives -1. The sign turns because rolling forward moves towards the top.
      LONG lines = -(LONG)notches * kWheelLines / WHEEL_DELTA;
      OnScrollBy(CSize(0, std::clamp<LONG>(lines * m_lineDev.cy, -m_pageDev.cy, m_pageDev.cy)), TRUE);
      return TRUE;
    }
    case WM_SIZE: {
      // The base class handles the new size first, then the bars are set from the new client area.
      LRESULT result = CView::WindowProc(message, wParam, lParam);
      if (m_nMapMode) UpdateBars();
      return result;
    }
    default: return CView::WindowProc(message, wParam, lParam);
  }
}
