// Scroll bars of windows: the range, page and position the owner sets, and the messages a
// use of the bar sends (the owner moves the position itself, as on the original).
#include "window_record.h"

namespace {

ScrollBarState* BarOf(HWND hwnd, int bar) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || (bar != SB_HORZ && bar != SB_VERT)) return nullptr;
  return &record->scrollBars[bar];
}

// The highest position a bar takes: the range less the page, as the original keeps it.
int MaxPos(const ScrollBarState& s) { return std::max(s.min, s.max - std::max(0, (int)s.page - 1)); }

}  // namespace

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL) {
  ScrollBarState* s = BarOf(hwnd, bar);
  if (!s || !info) return 0;
  if (info->fMask & SIF_RANGE) {
    s->min = info->nMin;
    s->max = std::max(info->nMin, info->nMax);
  }
  if (info->fMask & SIF_PAGE) s->page = std::min<UINT>(info->nPage, (UINT)(s->max - s->min + 1));
  if (info->fMask & SIF_POS) s->pos = info->nPos;
  s->pos = std::clamp(s->pos, s->min, MaxPos(*s));
  return s->pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  ScrollBarState* s = BarOf(hwnd, bar);
  if (!s || !info) return FALSE;
  if (info->fMask & SIF_RANGE) {
    info->nMin = s->min;
    info->nMax = s->max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = s->page;
  if (info->fMask & SIF_POS) info->nPos = s->pos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s->trackPos;
  return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  ScrollBarState* s = BarOf(hwnd, bar);
  if (!s) return 0;
  int old = s->pos;
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(hwnd, bar, &info, redraw);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  ScrollBarState* s = BarOf(hwnd, bar);
  return s ? s->pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, min, max, 0, 0, 0};
  return BarOf(hwnd, bar) && SetScrollInfo(hwnd, bar, &info, redraw) >= min;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT min, LPINT max) {
  ScrollBarState* s = BarOf(hwnd, bar);
  if (!s || !min || !max) return FALSE;
  *min = s->min;
  *max = s->max;
  return TRUE;
}

void UseScrollBar(HWND hwnd, int bar, UINT code, int thumbPos) {
  ScrollBarState* s = BarOf(hwnd, bar);
  if (!s) return;
  bool thumb = code == SB_THUMBTRACK || code == SB_THUMBPOSITION;
  if (thumb) s->trackPos = std::clamp(thumbPos, s->min, MaxPos(*s));
  UINT message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  SendMessage(hwnd, message, MAKEWPARAM(code, thumb ? s->trackPos : 0), 0);
  if (IsWindow(hwnd)) SendMessage(hwnd, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

void WheelToScrollLines(HWND hwnd, UINT wheelMessage, WPARAM wParam) {
  const UINT message = wheelMessage == WM_MOUSEHWHEEL ? WM_HSCROLL : WM_VSCROLL;
  // Vertical turns away from the user scroll up; horizontal turns to the right scroll right.
  const int notches = (short)HIWORD(wParam) / WHEEL_DELTA;
  const bool back = message == WM_VSCROLL ? notches > 0 : notches < 0;
  for (int line = 0; line < 3 * std::abs(notches) && IsWindow(hwnd); ++line)
    SendMessage(hwnd, message, MAKEWPARAM(back ? SB_LINEUP : SB_LINEDOWN, 0), 0);
  if (notches && IsWindow(hwnd)) SendMessage(hwnd, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

void SetControlScrollRange(HWND hwnd, int bar, int count, int page) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, std::max(0, count - 1), (UINT)std::max(0, page), 0, 0};
  SetScrollInfo(hwnd, bar, &info, TRUE);
}

int ScrolledPos(HWND hwnd, int bar, WPARAM scrollCode, int line) {
  ScrollBarState* s = BarOf(hwnd, bar);
  if (!s) return 0;
  const int page = std::max(1, (int)s->page);
  int pos = s->pos;
  switch (LOWORD(scrollCode)) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = s->min; break;
    case SB_BOTTOM: pos = MaxPos(*s); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = (short)HIWORD(scrollCode); break;
    default: break;
  }
  return std::clamp(pos, s->min, MaxPos(*s));
}
