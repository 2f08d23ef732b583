// Scroll bars of windows: the range, page and position the owner sets, the messages a
// use of the bar sends (the owner moves the position itself, as on the original), and
// where a drawn bar's arrows, track and thumb lie.
#include "scroll_bars.h"

#include "commctrl.h"

namespace {

// Only the two bars of a window have a state here: SB_CTL, SB_BOTH or an unknown handle gives
// nullptr, which the callers turn into 0, FALSE or no action. The pointer lies inside the window's
// record, so it must not be used after a message that may destroy the window.
ScrollBarState* BarOf(HWND hwnd, int bar) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || (bar != SB_HORZ && bar != SB_VERT)) return nullptr;
  return &record->scrollBars[bar];
}

// The highest position a bar takes: the range less the page, as the original keeps it.
int MaxPos(const ScrollBarState& s) { return std::max(s.min, s.max - std::max(0, (int)s.page - 1)); }

DWORD StyleBit(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// A drawn bar shows while its range scrolls, and hides when all of it fits the page,
// unless the owner asks to show it disabled; the style bit follows, as on the original.
void ShowBarAsNeeded(HWND hwnd, int bar, const ScrollBarState& s, bool showDisabled) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !DrawsScrollBars(*record)) return;
  // A page of 0 means no page was set, so two positions are enough to need the bar. Otherwise the
  // units are counted inclusively: a range of 0 to 9 holds 10 units, so a page of 10 hides the bar
  // and a page of 9 shows it.
  const bool needed = s.page == 0 ? s.max > s.min : s.max - s.min + 1 > (int)s.page;
  record->style = needed || showDisabled ? record->style | StyleBit(bar) : record->style & ~StyleBit(bar);
  SyncScrollBarWidgets(hwnd);
}

// The product is taken in 64 bits so that two large ints cannot overflow it, and half the divisor
// is added to round to the nearest: 7 * 3 / 4 becomes (21 + 2) / 4 = 5.
int RoundedMulDiv(int a, int b, int c) { return c == 0 ? 0 : (int)(((long long)a * b + (c / 2)) / c); }

}  // namespace

bool DrawsScrollBars(const WindowRecord& record) {
  return record.cls && (record.cls->createWidget == &CreatePlainWidget || ClassIs(record, WC_LISTVIEWW) ||
                        ClassIs(record, WC_TREEVIEWW) || ClassIs(record, u"LISTBOX"));
}

bool ScrollBarShown(const WindowRecord& record, int bar) {
  return (record.style & StyleBit(bar)) && DrawsScrollBars(record);
}

// Worked example: a vertical bar 200 long has arrows of 17 and a track of 166. With range 0 to 99
// and page 10 the highest position is 90 and the thumb is 166 * 10 / 100, rounded to 17. Position
// 45 then puts its start at 17 + 45 * 149 / 90 = 92 and its end at 109.
ScrollBarLayout LayoutScrollBar(const WindowRecord& record, int bar, int pos) {
  ScrollBarLayout l;
  l.vertical = bar == SB_VERT;
  // A hidden bar keeps its empty rectangle and no thumb, so hit tests miss it and CanScroll() is
  // false.
  if (!ScrollBarShown(record, bar)) return l;
  const int width = std::max(0, record.Width()), height = std::max(0, record.Height());
  const bool other = ScrollBarShown(record, l.vertical ? SB_HORZ : SB_VERT);
  // When both bars show, each stops one thickness short, so that neither covers the corner where
  // they would meet.
  const int corner = other ? kScrollBarThickness : 0;
  l.rect = l.vertical ? RECT{std::max(0, width - kScrollBarThickness), 0, width, std::max(0, height - corner)}
                      : RECT{0, std::max(0, height - kScrollBarThickness), std::max(0, width - corner), height};
  const int length = l.Length();
  // On a bar too short for two full arrows they share its length: a length of 20 gives two arrows
  // of 10 and no track.
  l.arrow = std::min(kScrollBarThickness, length / 2);
  const ScrollBarState& s = record.scrollBars[bar];
  const int track = length - 2 * l.arrow;
  const int span = MaxPos(s) - s.min;  // the positions the thumb moves through
  // From here on an early return still gives a valid rectangle and arrows, but leaves thumbStart
  // equal to thumbEnd, which is how callers see that the bar cannot scroll.
  if (span <= 0 || track <= 0) return l;
  const int units = s.max - s.min + 1;
  int thumb = s.page == 0 ? kScrollBarThickness : RoundedMulDiv(track, (int)s.page, units);
  thumb = std::max(kMinThumbLength, thumb);
  if (thumb >= track) return l;
  // The position is clamped first, so a value outside the range cannot push the thumb over an
  // arrow.
  l.thumbStart = l.arrow + RoundedMulDiv(std::clamp(pos, s.min, MaxPos(s)) - s.min, track - thumb, span);
  l.thumbEnd = l.thumbStart + thumb;
  return l;
}

// While the thumb is dragged the bar follows trackPos, because the owner may not have moved the
// real position yet.
ScrollBarLayout LayoutScrollBar(const WindowRecord& record, int bar) {
  const ScrollBarState& s = record.scrollBars[bar == SB_VERT ? SB_VERT : SB_HORZ];
  return LayoutScrollBar(record, bar, s.thumbTracked ? s.trackPos : s.pos);
}

// The arrows are tested before CanScroll(), so they are reported even on a bar without a thumb.
// Each part includes its first pixel and excludes its end, so no distance belongs to two parts.
int ScrollBarPartAt(const ScrollBarLayout& l, int along) {
  const int length = l.Length();
  if (along < 0 || along >= length) return -1;
  if (along < l.arrow) return SB_LINEUP;
  if (along >= length - l.arrow) return SB_LINEDOWN;
  if (!l.CanScroll()) return -1;
  if (along < l.thumbStart) return SB_PAGEUP;
  if (along >= l.thumbEnd) return SB_PAGEDOWN;
  return SB_THUMBTRACK;
}

// The reverse of LayoutScrollBar. The layout at s.min is needed just for the thumb's length, which
// does not depend on the position. In the example there, a start of 92 gives 75 * 90 / 149,
// rounded to 45. A pointer dragged past either end is clamped to the range.
int ScrollPosForThumb(const WindowRecord& record, int bar, int thumbStart) {
  const ScrollBarState& s = record.scrollBars[bar];
  const ScrollBarLayout l = LayoutScrollBar(record, bar, s.min);
  const int room = l.Length() - 2 * l.arrow - (l.thumbEnd - l.thumbStart);
  if (!l.CanScroll() || room <= 0) return s.pos;
  return std::clamp(s.min + RoundedMulDiv(thumbStart - l.arrow, MaxPos(s) - s.min, room), s.min, MaxPos(s));
}

LRESULT ScrollBarHitTest(HWND hwnd, POINT screen) {
  WindowRecord* record = FindWindowRecord(hwnd);
  POINT at = screen;
  if (!record || !ScreenToClient(hwnd, &at)) return HTNOWHERE;
  for (int bar : {SB_VERT, SB_HORZ}) {
    const RECT r = LayoutScrollBar(*record, bar).rect;
    if (at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom) return bar == SB_VERT ? HTVSCROLL : HTHSCROLL;
  }
  return HTCLIENT;
}

BOOL GetScrollBarInfo(HWND hwnd, LONG idObject, PSCROLLBARINFO info) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !info || (idObject != OBJID_VSCROLL && idObject != OBJID_HSCROLL)) return FALSE;
  const int bar = idObject == OBJID_VSCROLL ? SB_VERT : SB_HORZ;
  const ScrollBarLayout l = LayoutScrollBar(*record, bar);
  *info = SCROLLBARINFO{};
  info->cbSize = sizeof(SCROLLBARINFO);
  info->rcScrollBar = l.rect;
  // The layout is in window coordinates while the caller gets screen ones; the rectangle is
  // converted as its two corner points.
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&info->rcScrollBar), 2);
  info->dxyLineButton = l.arrow;
  info->xyThumbTop = l.thumbStart;
  info->xyThumbBottom = l.thumbEnd;
  // A hidden bar gets both flags, since its empty layout cannot scroll either.
  if (!ScrollBarShown(*record, bar)) info->rgstate[0] |= STATE_SYSTEM_INVISIBLE;
  if (!l.CanScroll()) info->rgstate[0] |= STATE_SYSTEM_UNAVAILABLE;
  return TRUE;
}

// Range, page and position are applied in that order because each is limited by the one before.
// The answer is the position after clamping, which may differ from the one asked for.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL) {
  ScrollBarState* s = BarOf(hwnd, bar);
  if (!s || !info) return 0;
  if (info->fMask & SIF_RANGE) {
    s->min = info->nMin;
    s->max = std::max(info->nMin, info->nMax);
  }
  if (info->fMask & SIF_PAGE) s->page = std::min<UINT>(info->nPage, (UINT)(s->max - s->min + 1));
  if (info->fMask & SIF_POS) s->pos = info->nPos;
  // Clamped even when no position was given: at position 90 with page 10, cutting the range to 0
  // to 49 moves the position to 40.
  s->pos = std::clamp(s->pos, s->min, MaxPos(*s));
  const int pos = s->pos;
  // A new position alone cannot change whether the bar is needed, so the style bit stays as it is
  // and the widgets are merely synced.
  if (info->fMask & (SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL)) ShowBarAsNeeded(hwnd, bar, *s, (info->fMask & SIF_DISABLENOSCROLL) != 0);
  else SyncScrollBarWidgets(hwnd);
  return pos;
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
  // The position comes back clamped to at least min, so the comparison holds once the range is
  // set. BarOf is asked first because the 0 of a failed call could also pass it.
  return BarOf(hwnd, bar) && SetScrollInfo(hwnd, bar, &info, redraw) >= min;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT min, LPINT max) {
  ScrollBarState* s = BarOf(hwnd, bar);
  if (!s || !min || !max) return FALSE;
  *min = s->min;
  *max = s->max;
  return TRUE;
}

// Changes the style bit alone. A later SetScrollInfo with a range or page decides the bit anew
// from what fits.
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || bar < SB_HORZ || bar > SB_BOTH || bar == SB_CTL) return FALSE;
  const DWORD bits = bar == SB_BOTH ? WS_HSCROLL | WS_VSCROLL : StyleBit(bar);
  record->style = show ? record->style | bits : record->style & ~bits;
  SyncScrollBarWidgets(hwnd);
  return TRUE;
}

void UseScrollBar(HWND hwnd, int bar, UINT code, int thumbPos) {
  ScrollBarState* s = BarOf(hwnd, bar);
  if (!s) return;
  bool thumb = code == SB_THUMBTRACK || code == SB_THUMBPOSITION;
  // Stored before the message, so that an owner asking for SIF_TRACKPOS in its handler gets this
  // position. The position itself is left for the owner to set.
  if (thumb) s->trackPos = std::clamp(thumbPos, s->min, MaxPos(*s));
  UINT message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  SendMessage(hwnd, message, MAKEWPARAM(code, thumb ? s->trackPos : 0), 0);
  if (IsWindow(hwnd)) SendMessage(hwnd, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

// Each whole notch becomes three line messages: a vertical delta of -240 is two notches and sends
// SB_LINEDOWN six times, then one SB_ENDSCROLL. A delta of less than one notch divides to 0 and
// sends nothing.
void WheelToScrollLines(HWND hwnd, UINT wheelMessage, WPARAM wParam) {
  const UINT message = wheelMessage == WM_MOUSEHWHEEL ? WM_HSCROLL : WM_VSCROLL;
  // Vertical turns away from the user scroll up; horizontal turns to the right scroll right.
  const int notches = (short)HIWORD(wParam) / WHEEL_DELTA;
  const bool back = message == WM_VSCROLL ? notches > 0 : notches < 0;
  for (int line = 0; line < 3 * std::abs(notches) && IsWindow(hwnd); ++line)
    SendMessage(hwnd, message, MAKEWPARAM(back ? SB_LINEUP : SB_LINEDOWN, 0), 0);
  if (notches && IsWindow(hwnd)) SendMessage(hwnd, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

// Entries are numbered from 0, so 10 entries with a page of 4 give the range 0 to 9 and a highest
// position of 6, where the last four show. No entries give 0 to 0, which hides the bar.
void SetControlScrollRange(HWND hwnd, int bar, int count, int page) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, std::max(0, count - 1), (UINT)std::max(0, page), 0, 0};
  SetScrollInfo(hwnd, bar, &info, TRUE);
}

// Works out where a scroll message leads without storing it; the caller applies the result. A page
// step moves by at least 1, and a code not listed, such as SB_ENDSCROLL, keeps the current
// position.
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
