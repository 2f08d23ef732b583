// Window geometry: client and window rectangles, coordinate mapping, moving and sizing
// (single and deferred), placement, system metrics, repainting, cursor and key state.
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "scroll_bars.h"

namespace {

// Screen position of a window's client origin.
POINT ClientOrigin(HWND hwnd) {
  POINT origin{0, 0};
  // Each child's rectangle is relative to its parent's client area, so the offsets add up until a
  // non-child window, whose rectangle is on the screen. A top-level window at (100, 50) with a
  // 20-unit menu bar and a child without one at (10, 5) give (110, 75). An unknown handle leaves
  // (0, 0).
  for (WindowRecord* r = FindWindowRecord(hwnd); r; r = r->IsChild() ? FindWindowRecord(r->parent) : nullptr) {
    origin.x += r->rect.left;
    origin.y += r->rect.top + MenuBarHeight(*r);
    if (!r->IsChild()) break;
  }
  return origin;
}

// The arguments of one DeferWindowPos call, kept until EndDeferWindowPos replays them through
// SetWindowPos.
struct DeferredMove {
  HWND hwnd;
  HWND insertAfter;
  int x, y, cx, cy;
  UINT flags;
};
// Handed to callers as an opaque HDWP. EndDeferWindowPos frees it, and so does a DeferWindowPos
// call that fails on an unknown window.
struct DeferBatch {
  std::vector<DeferredMove> moves;
};

// The special handles are handled first and return early; any other value must name a sibling with
// a widget, or the order stays as it is.
void ApplyZOrder(WindowRecord& record, HWND insertAfter) {
  QWidget* widget = record.widget;
  if (!widget) return;
  if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
    bool topmost = insertAfter == HWND_TOPMOST;
    if (topmost) record.exStyle |= WS_EX_TOPMOST; else record.exStyle &= ~WS_EX_TOPMOST;
    if (!record.IsChild()) {
      // Qt hides a widget when its window flags change, so a window that was showing has to be
      // shown again afterwards.
      bool visible = !widget->isHidden();
      widget->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
      if (visible) widget->show();
    }
    return;
  }
  if (insertAfter == HWND_TOP) { widget->raise(); return; }
  if (insertAfter == HWND_BOTTOM) { widget->lower(); return; }
  WindowRecord* after = FindWindowRecord(insertAfter);
  if (!after || after->parent != record.parent || !after->widget) return;
  widget->stackUnder(after->widget);
  // Tab order follows z-order: the window moves right behind `after`.
  if (WindowRecord* parent = FindWindowRecord(record.parent)) {
    auto& list = parent->children;
    // Erasing comes first so the handle is listed once, and the search follows because erasing
    // invalidates iterators. Moving C behind A in A, B, C gives A, B and then A, C, B.
    list.erase(std::remove(list.begin(), list.end(), record.hwnd), list.end());
    list.insert(std::find(list.begin(), list.end(), insertAfter) + 1, record.hwnd);
  }
}

// Resizable top-level windows keep within the size limits their owner code gives.
void ClampToTrackSize(HWND hwnd, int& cx, int& cy) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || record->IsChild() || !(record->style & WS_THICKFRAME)) return;
  // The limits start as defaults, and the WM_GETMINMAXINFO handler may overwrite them before they
  // are applied.
  MINMAXINFO info{};
  info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
  info.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXVIRTUALSCREEN) + 12, GetSystemMetrics(SM_CYVIRTUALSCREEN) + 12};
  // This runs owner code that may destroy the window, so a record pointer fetched earlier can't be
  // relied on afterwards; SetWindowPos looks its record up again for that reason.
  SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // std::clamp needs its lower bound not to exceed the upper one, so the minimum wins a conflict:
  // limits of 300 and 200 yield 300.
  cx = std::clamp<int>(cx, info.ptMinTrackSize.x, std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
  cy = std::clamp<int>(cy, info.ptMinTrackSize.y, std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
}

// Bit 1 stands for Ctrl and bit 2 for Shift. The value is per thread, so GetKeyState sees what
// SetHeldModifiers stored on the same thread.
thread_local unsigned g_heldModifiers = 0;

}  // namespace

// Moves the widget without sending any window message. A child's rectangle counts from its
// parent's client area, so ParentClientTop shifts it below the parent's menu bar, and negative
// sizes become zero.
void PlaceWidget(WindowRecord& record) {
  if (!record.widget) return;
  record.widget->setGeometry(record.rect.left, record.rect.top + ParentClientTop(record), std::max(0, record.Width()),
                             std::max(0, record.Height()));
  PlaceMenuBar(record);
}

void SendSizeMessages(WindowRecord& record, bool moved, bool sized) {
  // The handle is kept apart from the record because a WM_MOVE handler may destroy the window.
  HWND hwnd = record.hwnd;
  // Scroll bars are brought up to date before the client size is measured for WM_SIZE.
  if (sized) SyncScrollBarWidgets(hwnd);
  RECT client{};
  GetClientRect(hwnd, &client);
  const int width = client.right, height = client.bottom;
  if (moved) SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(record.rect.left, record.rect.top));
  // Looked up afresh after WM_MOVE: if the window has gone, WM_SIZE is skipped.
  if (sized && FindWindowRecord(hwnd)) {
    WindowRecord* r = FindWindowRecord(hwnd);
    WPARAM kind = r->widget && r->widget->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(width, height));
  }
}

// The origin is always (0, 0), so right and bottom are the client width and height. On failure the
// caller's rectangle is left untouched.
BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !rect) return FALSE;
  // The client area lies below a dialog's menu bar and leaves out the scroll bars shown
  // right of it and below it.
  const int bars[2] = {ScrollBarShown(*record, SB_VERT) ? kScrollBarThickness : 0, ScrollBarShown(*record, SB_HORZ) ? kScrollBarThickness : 0};
  *rect = RECT{0, 0, std::max(0, record->Width() - bars[0]), std::max(0, record->Height() - MenuBarHeight(*record) - bars[1])};
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !rect) return FALSE;
  POINT origin = ClientOrigin(hwnd);
  // ClientOrigin already added this window's own menu bar, so it is taken off again to reach the
  // top edge of the whole window.
  origin.y -= MenuBarHeight(*record);
  *rect = RECT{origin.x, origin.y, origin.x + record->Width(), origin.y + record->Height()};
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  if (!FindWindowRecord(hwnd) || !point) return FALSE;
  // The inverse of ClientToScreen: with the client origin at (110, 75), screen point (120, 80)
  // becomes (10, 5).
  POINT origin = ClientOrigin(hwnd);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  if (!FindWindowRecord(hwnd) || !point) return FALSE;
  POINT origin = ClientOrigin(hwnd);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  // A null handle stands for the screen, whose origin is (0, 0). Mapping from an origin of (110,
  // 75) to one of (100, 70) shifts every point by (10, 5).
  POINT a = from ? ClientOrigin(from) : POINT{0, 0};
  POINT b = to ? ClientOrigin(to) : POINT{0, 0};
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // The horizontal shift goes in the low word and the vertical one in the high word, so zero also
  // results when the two origins coincide.
  return MAKELONG(dx, dy);
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return FALSE;
  // A copy, since the flags below and the moved and sized tests need the rectangle from before the
  // change.
  RECT old = record->rect;
  if (flags & SWP_NOMOVE) { x = old.left; y = old.top; }
  if (flags & SWP_NOSIZE) { cx = old.right - old.left; cy = old.bottom - old.top; }
  if (!(flags & SWP_NOSIZE)) ClampToTrackSize(hwnd, cx, cy);
  // The size limit query may have run owner code, so the record is fetched again before it is
  // written.
  record = FindWindowRecord(hwnd);
  if (!record) return FALSE;
  // The record is updated before the widget, because PlaceWidget takes the geometry from it.
  record->rect = RECT{x, y, x + cx, y + cy};
  if (!(flags & SWP_NOZORDER)) ApplyZOrder(*record, insertAfter);
  bool moved = x != old.left || y != old.top;
  bool sized = cx != old.right - old.left || cy != old.bottom - old.top;
  if (moved || sized) PlaceWidget(*record);
  if (flags & SWP_FRAMECHANGED) SyncWidget(hwnd);
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  // Sent last, so handlers find the new rectangle, stacking and visibility in place. A call that
  // changes neither position nor size sends neither message.
  if (moved || sized) SendSizeMessages(*record, moved, sized);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
  // The null insertAfter equals HWND_TOP and would raise the window if SWP_NOZORDER were not set.
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

HDWP BeginDeferWindowPos(int count) {
  auto* batch = new DeferBatch;
  // The count is just a capacity hint: the batch grows past it, and a negative count reserves
  // nothing.
  batch->moves.reserve(count > 0 ? count : 0);
  return batch;
}

HDWP DeferWindowPos(HDWP batch, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (!batch) return nullptr;
  // One unknown window discards the whole batch, including moves already queued. Callers must go
  // on with the returned handle, not the one they passed in.
  if (!FindWindowRecord(hwnd)) {
    delete static_cast<DeferBatch*>(batch);
    return nullptr;
  }
  static_cast<DeferBatch*>(batch)->moves.push_back(DeferredMove{hwnd, insertAfter, x, y, cx, cy, flags});
  return batch;
}

BOOL EndDeferWindowPos(HDWP batch) {
  if (!batch) return FALSE;
  std::unique_ptr<DeferBatch> owned(static_cast<DeferBatch*>(batch));
  // Moves run in the order queued, each sending its messages before the next starts. A window
  // destroyed meanwhile makes its own SetWindowPos fail without stopping the rest.
  for (const DeferredMove& m : owned->moves) SetWindowPos(m.hwnd, m.insertAfter, m.x, m.y, m.cx, m.cy, m.flags);
  return TRUE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !placement) return FALSE;
  placement->length = sizeof(WINDOWPLACEMENT);
  placement->flags = 0;
  placement->ptMinPosition = POINT{-1, -1};
  placement->ptMaxPosition = POINT{-1, -1};
  QWidget* widget = record->widget;
  bool maximized = widget && widget->isMaximized();
  bool minimized = widget && widget->isMinimized();
  placement->showCmd = maximized ? SW_SHOWMAXIMIZED : minimized ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
  if ((maximized || minimized) && widget) {
    // While maximized or minimized, the rectangle to report is the one the window would return to,
    // which Qt keeps.
    QRect n = widget->normalGeometry();
    // QRect::right() is left + width - 1, while a RECT's right edge is exclusive, so the edges are
    // computed: left 10 and width 100 give 110.
    placement->rcNormalPosition = RECT{n.left(), n.top(), n.left() + n.width(), n.top() + n.height()};
  } else {
    placement->rcNormalPosition = record->rect;
  }
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !placement) return FALSE;
  const RECT& r = placement->rcNormalPosition;
  // The normal rectangle is applied before the show command, so maximizing or minimizing starts
  // from it.
  SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(hwnd, (int)placement->showCmd);
  return TRUE;
}

RECT ScreenWorkArea() {
  EnsureGuiApplication();
  QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen, a 1024 by 768 area keeps the result usable.
  QRect g = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  return RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

int GetSystemMetrics(int index) {
  EnsureGuiApplication();
  QScreen* screen = QGuiApplication::primaryScreen();
  QRect full = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  QRect available = screen ? screen->availableGeometry() : full;
  QRect virt = screen ? screen->virtualGeometry() : full;
  // Fixed sizes of frames and icons, as at 96 dpi.
  switch (index) {
    case SM_CXSCREEN: return full.width();
    case SM_CYSCREEN: return full.height();
    case SM_CXFULLSCREEN: return available.width();
    // The caption height reported for SM_CYCAPTION is taken off: 1040 available units give 1017.
    case SM_CYFULLSCREEN: return available.height() - 23;
    case SM_CXVSCROLL: case SM_CYHSCROLL: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXICON: case SM_CYICON: return 32;
    case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYMENU: return 20;
    case SM_CXDRAG: case SM_CYDRAG: return 4;  // how far a press moves before it is a drag
    // This and SM_CYMIN are the smallest track size ClampToTrackSize offers before the owner
    // changes it.
    case SM_CXMIN: return 136;
    case SM_CYMIN: return 39;
    // Can be negative when a screen lies left of the primary one.
    case SM_XVIRTUALSCREEN: return virt.left();
    case SM_YVIRTUALSCREEN: return virt.top();
    case SM_CXVIRTUALSCREEN: return virt.width();
    case SM_CYVIRTUALSCREEN: return virt.height();
    case SM_CMONITORS: return (int)QGuiApplication::screens().size();
    default: return 0;
  }
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !record->widget) return FALSE;
  if (rect) {
    // update() only schedules a paint, and Qt merges several requests into one; UpdateWindow
    // forces it at once.
    record->widget->update(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  } else {
    record->widget->update();
  }
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !record->widget) return FALSE;
  // A hidden window is not painted, yet the call still succeeds.
  if (record->widget->isVisible()) record->widget->repaint();
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags) {
  // Invalidation precedes the update, so an immediate repaint covers the new area.
  if (flags & RDW_INVALIDATE) InvalidateRect(hwnd, rect, (flags & RDW_ERASE) != 0);
  if (flags & RDW_UPDATENOW) UpdateWindow(hwnd);
  return FindWindowRecord(hwnd) != nullptr;
}

// Modifier keys held by a scripted key or click, reported by GetKeyState meanwhile.
void SetHeldModifiers(bool ctrl, bool shift) { g_heldModifiers = (ctrl ? 1u : 0u) | (shift ? 2u : 0u); }

SHORT GetKeyState(int virtualKey) {
  // Qt is asked for modifiers only once an application object exists; before that, held modifiers
  // alone count.
  Qt::KeyboardModifiers mods = QGuiApplication::instance() ? QGuiApplication::queryKeyboardModifiers() : Qt::NoModifier;
  bool down = false;
  if (virtualKey == VK_CONTROL) down = (mods & Qt::ControlModifier) || (g_heldModifiers & 1u);
  if (virtualKey == VK_SHIFT) down = (mods & Qt::ShiftModifier) || (g_heldModifiers & 2u);
  if (virtualKey == VK_MENU) down = (mods & Qt::AltModifier) != 0;
  // The top bit marks a key as down, which makes the SHORT negative, so tests for a negative value
  // work too. Keys other than Ctrl, Shift and Alt report 0.
  return down ? (SHORT)0x8000 : 0;
}
