// The mouse as the windows see it: the pointer position (moved by real and scripted mouse
// events alike, kept inside the clip rectangle), capture, the window under a point, the
// cursor question (WM_NCHITTEST, WM_SETCURSOR) and hover tracking.
#include <QCursor>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTimer>
#include <map>
#include <optional>

#include "commctrl.h"
#include "scroll_bars.h"

namespace {

// Holds one pointer position, clip rectangle and capture owner for the process, and turns mouse
// events into window messages. An event with a screen point enters at DeliverMouseAt, which picks
// the captured window or the one under the point; DeliverMouse then clips and stores the position,
// offers the event to scroll bars, asks the hit test and cursor questions, and sends the message
// in the receiver's client coordinates. Moves also restart the hover timer of a tracked window.
// Handlers may destroy windows, so handles are checked again between sends.
HWND g_capture = nullptr;
std::optional<RECT> g_clip;
// Empty until first asked for or set; from then on this value, not Qt's cursor, is the answer.
std::optional<POINT> g_pointer;

// The system's hover time for HOVER_DEFAULT.
constexpr UINT kDefaultHoverMs = 400;

struct HoverTrack {
  QTimer* timer = nullptr;
};
std::map<HWND, HoverTrack> g_hover;

POINT Clipped(POINT p) {
  if (!g_clip) return p;
  // Right and bottom are exclusive: with left 10 and right 20, x 25 becomes 19. The inner max
  // keeps the upper bound from falling below the lower for an empty rectangle, which std::clamp
  // does not allow.
  p.x = std::clamp<LONG>(p.x, g_clip->left, std::max(g_clip->left, g_clip->right - 1));
  p.y = std::clamp<LONG>(p.y, g_clip->top, std::max(g_clip->top, g_clip->bottom - 1));
  return p;
}

void CancelHover(HWND hwnd) {
  auto it = g_hover.find(hwnd);
  if (it == g_hover.end()) return;
  it->second.timer->stop();
  // This can run inside the timer's own timeout handler, so the timer must not be deleted on the
  // spot.
  it->second.timer->deleteLater();
  g_hover.erase(it);
}

// The pointer moved over a tracked window: the rest starts again.
void RestartHover(HWND hwnd) {
  auto it = g_hover.find(hwnd);
  // Starting a running timer again counts its full interval from now.
  if (it != g_hover.end()) it->second.timer->start();
}

bool ContainsScreenPoint(HWND hwnd, POINT p) {
  RECT r{};
  return GetWindowRect(hwnd, &r) && p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

HWND DeepestChildAt(HWND parent, POINT screen) {
  WindowRecord* record = FindWindowRecord(parent);
  if (!record) return parent;
  // Later children lie above earlier ones.
  for (auto it = record->children.rbegin(); it != record->children.rend(); ++it) {
    // A hidden or disabled child is passed over, so the point falls to a sibling beneath it or to
    // the parent.
    if (IsWindowVisible(*it) && IsWindowEnabled(*it) && ContainsScreenPoint(*it, screen)) return DeepestChildAt(*it, screen);
  }
  return parent;
}

}  // namespace

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  if (!g_pointer) {
    QPoint p = QCursor::pos();
    g_pointer = Clipped(POINT{p.x(), p.y()});
  }
  *point = *g_pointer;
  return TRUE;
}

UINT GetDoubleClickTime() {
  EnsureGuiApplication();
  return (UINT)QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

// Changes the stored position only; no mouse message is sent.
BOOL SetCursorPos(int x, int y) {
  g_pointer = Clipped(POINT{x, y});
  return TRUE;
}

HWND SetCapture(HWND hwnd) {
  HWND previous = g_capture;
  if (!IsWindow(hwnd)) return previous;
  // Set before the old owner is told, so its handler already sees the new one through GetCapture.
  g_capture = hwnd;
  if (previous && previous != hwnd && IsWindow(previous)) SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return previous;
}

BOOL ReleaseCapture() {
  HWND previous = g_capture;
  // Cleared before the message, so a handler that releases again finds no owner and does not loop.
  g_capture = nullptr;
  if (previous && IsWindow(previous)) SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return IsWindow(g_capture) ? g_capture : nullptr; }

BOOL ClipCursor(const RECT* rect) {
  if (rect) g_clip = *rect; else g_clip.reset();
  // A known position is pulled into the new rectangle at once, not at the next move.
  if (g_pointer) g_pointer = Clipped(*g_pointer);
  return TRUE;
}

// With no clip set, the answer is the whole virtual screen.
BOOL GetClipCursor(LPRECT rect) {
  if (!rect) return FALSE;
  *rect = g_clip ? *g_clip : RECT{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                                 GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                                 GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  return TRUE;
}

HWND WindowFromPoint(POINT point) {
  std::vector<HWND> all = AllWindows();
  // The newest top-level window lies on top.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    WindowRecord* record = FindWindowRecord(*it);
    // A tooltip never takes the mouse: the window under it does.
    if (!record || record->IsChild() || ClassIs(*record, TOOLTIPS_CLASSW) || !IsWindowVisible(*it) || !ContainsScreenPoint(*it, point)) continue;
    return DeepestChildAt(*it, point);
  }
  return nullptr;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
  if (!track || !IsWindow(track->hwndTrack)) return FALSE;
  HWND hwnd = track->hwndTrack;
  if (track->dwFlags & TME_CANCEL) {
    if (track->dwFlags & TME_HOVER) CancelHover(hwnd);
    return TRUE;
  }
  if (!(track->dwFlags & TME_HOVER)) return TRUE;
  // A window has one timer at most. Without this the old one would be overwritten in the map and
  // still fire.
  CancelHover(hwnd);
  UINT ms = track->dwHoverTime == HOVER_DEFAULT ? kDefaultHoverMs : track->dwHoverTime;
  auto* timer = new QTimer;
  timer->setSingleShot(true);
  // A hover time of 0 becomes 1 ms.
  timer->setInterval((int)std::max<UINT>(ms, 1));
  QObject::connect(timer, &QTimer::timeout, [hwnd] {
    // Tracking ends before the message goes out, so a handler can ask for it again and its new
    // timer is kept.
    CancelHover(hwnd);
    POINT at{};
    GetCursorPos(&at);
    ScreenToClient(hwnd, &at);
    if (IsWindow(hwnd)) SendMessage(hwnd, WM_MOUSEHOVER, 0, MAKELPARAM(at.x, at.y));
  });
  g_hover[hwnd].timer = timer;
  timer->start();
  return TRUE;
}

// Drops the window's timer and capture without sending WM_CAPTURECHANGED.
void ForgetMouseWindow(HWND hwnd) {
  CancelHover(hwnd);
  if (g_capture == hwnd) g_capture = nullptr;
}

void DeliverMouse(HWND hwnd, UINT message, WPARAM keys, POINT client) {
  POINT screen = client;
  ClientToScreen(hwnd, &screen);
  screen = Clipped(screen);
  g_pointer = screen;
  // A scroll bar that takes the event ends delivery here, but the pointer has already moved.
  if (TrackScrollBarMouse(message, screen)) return;
  HWND receiver = GetCapture();
  // With a capture, the hit test and cursor questions are skipped and the owner gets the message
  // wherever the pointer is.
  if (!receiver) {
    receiver = hwnd;
    LRESULT hit = SendMessage(receiver, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    if (IsWindow(receiver)) SendMessage(receiver, WM_SETCURSOR, reinterpret_cast<WPARAM>(receiver), MAKELPARAM(hit, message));
    // Over a scroll bar the window gets the non-client form of the message.
    if ((hit == HTVSCROLL || hit == HTHSCROLL) && message >= WM_MOUSEMOVE && message <= WM_RBUTTONUP) {
      // Both message ranges run in the same order, so the offset carries over: WM_LBUTTONDOWN, one
      // after WM_MOUSEMOVE, becomes WM_NCLBUTTONDOWN. Non-client messages carry screen
      // coordinates.
      if (IsWindow(receiver)) SendMessage(receiver, message - WM_MOUSEMOVE + WM_NCMOUSEMOVE, (WPARAM)hit, MAKELPARAM(screen.x, screen.y));
      return;
    }
  }
  if (!IsWindow(receiver)) return;
  if (message == WM_MOUSEMOVE) RestartHover(receiver);
  POINT at = screen;
  // Converted afresh because a capture owner may differ from hwnd; outside its client area the
  // values can be negative.
  ScreenToClient(receiver, &at);
  SendMessage(receiver, message, keys, MAKELPARAM(at.x, at.y));
}

void DeliverMouseAt(POINT screen, UINT message, WPARAM keys) {
  // Clipped before the search, so the target is the window under the confined pointer.
  screen = Clipped(screen);
  HWND target = GetCapture();
  if (!target) target = WindowFromPoint(screen);
  // Over no window of ours only the position is remembered.
  if (!target) {
    g_pointer = screen;
    return;
  }
  POINT client = screen;
  ScreenToClient(target, &client);
  DeliverMouse(target, message, keys, client);
}
