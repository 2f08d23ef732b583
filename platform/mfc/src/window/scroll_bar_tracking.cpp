// A user's press on a scroll bar and what follows until the button is let go: an arrow
// or the track sends its line or page code at once and again while held there; the thumb
// follows the pointer with SB_THUMBTRACK and ends with SB_THUMBPOSITION; then SB_ENDSCROLL.
#include <QTimer>
#include <optional>

#include "scroll_bars.h"

namespace {

// The repeat of a held arrow or track: first after a pause, then steadily (milliseconds).
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 50;

struct Tracking {
  HWND hwnd = nullptr;
  int bar = SB_VERT;
  int part = -1;      // the SB_ code of the part pressed
  int grab = 0;       // the pointer's distance from the thumb's start when pressed
  POINT pointer{};    // the latest pointer position, on the screen
};

std::optional<Tracking> g_tracking;
QTimer* g_repeat = nullptr;

void SendScroll(const Tracking& t, UINT code, int pos) {
  if (IsWindow(t.hwnd)) SendMessage(t.hwnd, t.bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), 0);
}

// The part under the pointer now (the thumb may have moved under it).
int PartUnderPointer(const Tracking& t) {
  WindowRecord* record = FindWindowRecord(t.hwnd);
  if (!record) return -1;
  POINT at = t.pointer;
  ScreenToClient(t.hwnd, &at);
  const ScrollBarLayout l = LayoutScrollBar(*record, t.bar);
  if (at.x < l.rect.left || at.x >= l.rect.right || at.y < l.rect.top || at.y >= l.rect.bottom) return -1;
  return ScrollBarPartAt(l, l.Along(at));
}

void Repeat() {
  if (!g_tracking || !IsWindow(g_tracking->hwnd)) return;
  g_repeat->setInterval(kRepeatMs);
  if (PartUnderPointer(*g_tracking) == g_tracking->part) SendScroll(*g_tracking, (UINT)g_tracking->part, 0);
}

void StartRepeat() {
  if (!g_repeat) {
    g_repeat = new QTimer;
    QObject::connect(g_repeat, &QTimer::timeout, &Repeat);
  }
  g_repeat->start(kFirstRepeatMs);
}

void DragThumb(Tracking& t) {
  WindowRecord* record = FindWindowRecord(t.hwnd);
  if (!record) return;
  POINT at = t.pointer;
  ScreenToClient(t.hwnd, &at);
  const ScrollBarLayout l = LayoutScrollBar(*record, t.bar);
  ScrollBarState& s = record->scrollBars[t.bar];
  const int pos = ScrollPosForThumb(*record, t.bar, l.Along(at) - t.grab);
  if (pos == s.trackPos) return;
  s.trackPos = pos;
  SyncScrollBarWidgets(t.hwnd);
  SendScroll(t, SB_THUMBTRACK, pos);
}

void EndTracking() {
  if (g_repeat) g_repeat->stop();
  Tracking t = *g_tracking;
  g_tracking.reset();
  WindowRecord* record = FindWindowRecord(t.hwnd);
  if (!record) return;
  ScrollBarState& s = record->scrollBars[t.bar];
  const bool thumb = s.thumbTracked;
  s.thumbTracked = false;
  if (thumb) SendScroll(t, SB_THUMBPOSITION, s.trackPos);
  SendScroll(t, SB_ENDSCROLL, 0);
  SyncScrollBarWidgets(t.hwnd);
}

}  // namespace

bool BeginScrollBarTracking(HWND hwnd, int bar, POINT screen) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || g_tracking) return false;
  POINT at = screen;
  ScreenToClient(hwnd, &at);
  const ScrollBarLayout l = LayoutScrollBar(*record, bar);
  const int part = ScrollBarPartAt(l, l.Along(at));
  // A bar that cannot scroll takes no clicks.
  if (part < 0 || !l.CanScroll()) return false;
  g_tracking = Tracking{hwnd, bar, part, l.Along(at) - l.thumbStart, screen};
  if (part == SB_THUMBTRACK) {
    ScrollBarState& s = record->scrollBars[bar];
    s.trackPos = s.pos;
    s.thumbTracked = true;
    SyncScrollBarWidgets(hwnd);
    return true;
  }
  SendScroll(*g_tracking, (UINT)part, 0);
  StartRepeat();
  return true;
}

bool TrackScrollBarMouse(UINT message, POINT screen) {
  if (!g_tracking) return false;
  if (!IsWindow(g_tracking->hwnd)) {
    g_tracking.reset();
    return false;
  }
  g_tracking->pointer = screen;
  if (message == WM_MOUSEMOVE && g_tracking->part == SB_THUMBTRACK) DragThumb(*g_tracking);
  if (message == WM_LBUTTONUP) EndTracking();
  return true;
}
