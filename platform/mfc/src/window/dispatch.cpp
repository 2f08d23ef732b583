// Message dispatch: synchronous sends through the window's procedure (marshalled to the
// GUI thread when needed), posted messages as Qt events, window timers, and the default
// window procedure.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QIcon>
#include <QTimer>
#include <map>

#include "dialog_window.h"
#include "gdiqt.h"
#include "icons_cursors.h"
#include "scroll_bars.h"

namespace {

// A posted message travels as one custom event to the dispatcher object.
class PostedMessage : public QEvent {
 public:
  // Registers the event type once, on first use; the constructor and Dispatcher::event must agree
  // on the same value.
  static QEvent::Type EventType() {
    static const int type = QEvent::registerEventType();
    return static_cast<QEvent::Type>(type);
  }
  PostedMessage(HWND h, UINT m, WPARAM w, LPARAM l) : QEvent(EventType()), hwnd(h), message(m), wParam(w), lParam(l) {}
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class Dispatcher : public QObject {
 public:
  // Turns a posted message back into a synchronous send on the dispatcher's thread. The window may
  // have been destroyed since posting, in which case the message is dropped but still counts as
  // handled.
  bool event(QEvent* e) override {
    if (e->type() != PostedMessage::EventType()) return QObject::event(e);
    auto* posted = static_cast<PostedMessage*>(e);
    if (IsWindow(posted->hwnd)) SendMessage(posted->hwnd, posted->message, posted->wParam, posted->lParam);
    return true;
  }
};

// The first caller may be on any thread, so the object is moved to the application's thread;
// otherwise its events would run on the creating thread. It is created once and lives until the
// process ends.
Dispatcher* TheDispatcher() {
  EnsureGuiApplication();
  static Dispatcher* dispatcher = [] {
    auto* d = new Dispatcher;
    d->moveToThread(QCoreApplication::instance()->thread());
    return d;
  }();
  return dispatcher;
}

// Window timers, by window and id (window-less timers get ids of their own).
struct TimerKey {
  HWND hwnd;
  UINT_PTR id;
  // Orders by window first and then by id, so equal ids in different windows are separate timers.
  bool operator<(const TimerKey& o) const { return hwnd != o.hwnd ? hwnd < o.hwnd : id < o.id; }
};
std::map<TimerKey, QTimer*> g_timers;
// Starts at 1 because SetTimer returns 0 for failure.
UINT_PTR g_nextThreadTimerId = 1;
// Started by the first SetTimer call; its elapsed milliseconds are the time value passed to timer
// callbacks.
QElapsedTimer g_clock;

// Looks the window up at the moment of delivery and calls its current procedure. An unknown window
// or a missing procedure yields 0.
LRESULT Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !record->proc) return 0;
  return record->proc(hwnd, message, wParam, lParam);
}

}  // namespace

void RunOnGuiThread(const std::function<void()>& work) {
  // The direct call is required on the GUI thread, where a blocking queued call would wait for
  // itself. From other threads the caller sleeps until the work is done, so work may capture the
  // caller's locals by reference.
  if (IsGuiThread()) work();
  else QMetaObject::invokeMethod(TheDispatcher(), work, Qt::BlockingQueuedConnection);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsGuiThread()) return Deliver(hwnd, message, wParam, lParam);  // the common case, without marshalling
  LRESULT result = 0;
  RunOnGuiThread([&] { result = Deliver(hwnd, message, wParam, lParam); });
  return result;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessage(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Other threads cannot read the handle table; delivery checks the window instead.
  if (!hwnd || (IsGuiThread() && !FindWindowRecord(hwnd))) return FALSE;
  // Qt takes ownership of the event and deletes it after delivery. Off the GUI thread, TRUE means
  // only that the message was queued.
  QCoreApplication::postEvent(TheDispatcher(), new PostedMessage(hwnd, message, wParam, lParam));
  return TRUE;
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostMessage(hwnd, message, wParam, lParam);
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

// Qt delivers events straight to their receivers, so no message is ever handed to the caller. A
// loop of the form "while PeekMessage" therefore pumps once and ends.
BOOL PeekMessageW(LPMSG msg, HWND, UINT, UINT, UINT) {
  PumpWaitingMessages();
  if (msg) *msg = MSG{};
  return FALSE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageW(const MSG* msg) {
  return msg && msg->hwnd ? SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

void PumpWaitingMessages() {
  if (!QCoreApplication::instance()) return;
  // Events already posted are delivered first, then everything else that is pending; the call does
  // not wait for new events.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWindowProc(proc, hwnd, message, wParam, lParam);
}

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Handles what a window's own procedure leaves over, working on the WindowRecord and its Qt
// widget. Messages without a case here return 0, as does any message to an unknown window.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return 0;
  switch (message) {
    case WM_SETTEXT:
      // A null pointer clears the text. The record holds the text, and SyncWidget follows so that
      // the widget can catch up.
      record->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"";
      SyncWidget(hwnd);
      return TRUE;
    case WM_GETTEXT:
      return CopyText(record->text, reinterpret_cast<LPWSTR>(lParam), (int)wParam);
    case WM_GETTEXTLENGTH:
      return (LRESULT)record->text.size();
    case WM_SETREDRAW:
      if (record->widget) record->widget->setUpdatesEnabled(wParam != 0);
      return 0;
    case WM_SETFONT: {
      record->font = reinterpret_cast<HFONT>(wParam);
      // The handle is stored in any case, but the widget changes only for a real font object; a
      // null handle leaves its current font in place. The record does not take ownership.
      if (record->widget && GetObjectType(record->font) == OBJ_FONT) record->widget->setFont(GdiQtFontOf(record->font));
      return 0;
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(record->font);
    case WM_SETICON: {
      HICON& slot = wParam ? record->bigIcon : record->smallIcon;
      // The previous icon is returned to the sender, so it has to be read before the slot is
      // overwritten. Only the big icon of a window that is not a child reaches the Qt window.
      HICON old = slot;
      slot = reinterpret_cast<HICON>(lParam);
      if (wParam && record->widget && !record->IsChild()) record->widget->setWindowIcon(QIcon(PixmapOfIcon(slot)));
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_NCHITTEST:
      // The casts to short keep the sign of screen coordinates, which are negative on a monitor
      // left of or above the primary one: 0xFFF6 is -10, not 65526.
      return ScrollBarHitTest(hwnd, POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      // A press on a scroll bar: the bar takes the mouse until the button is let go.
      if (wParam == HTVSCROLL || wParam == HTHSCROLL) BeginScrollBarTracking(hwnd, wParam == HTVSCROLL ? SB_VERT : SB_HORZ, POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
      return 0;
    case WM_NOTIFYFORMAT:
      return lParam == NF_QUERY ? NFR_UNICODE : 0;
    case WM_CONTEXTMENU:
      // A child's unhandled context menu goes to its parent, as on the original.
      if (record->IsChild() && record->parent) return SendMessage(record->parent, message, wParam, lParam);
      return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
      // A window with the bar scrolls itself; others pass the wheel up.
      const DWORD bar = message == WM_MOUSEWHEEL ? WS_VSCROLL : WS_HSCROLL;
      // The delta has to reach a full notch of 120: 120 / 120 = 1 scrolls here, while 60 / 120 = 0
      // goes on to the parent.
      if ((record->style & bar) && (short)HIWORD(wParam) / WHEEL_DELTA) {
        WheelToScrollLines(hwnd, message, wParam);
        return 0;
      }
      if (record->IsChild() && record->parent) return SendMessage(record->parent, message, wParam, lParam);
      return 0;
    }
    case WM_SETCURSOR:
      // The parent may set the cursor for its child; else the arrow over the client area.
      if (record->IsChild() && record->parent && SendMessage(record->parent, message, wParam, lParam)) return TRUE;
      // wParam names the window under the cursor. A parent asked on behalf of its child fails this
      // comparison and returns FALSE, so the child sets the arrow itself.
      if ((LOWORD(lParam) == HTCLIENT || LOWORD(lParam) == HTVSCROLL || LOWORD(lParam) == HTHSCROLL) && reinterpret_cast<HWND>(wParam) == hwnd) SetCursor(LoadCursorW(nullptr, IDC_ARROW));
      return FALSE;
    default:
      return 0;
  }
}

// Starts a timer for a window and id, or restarts the one already stored under that key. Without a
// window the passed id is ignored and a fresh one is returned, which KillTimer needs together with
// a null window.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC callback) {
  if (hwnd && !FindWindowRecord(hwnd)) return 0;
  if (!g_clock.isValid()) g_clock.start();
  if (!hwnd) id = g_nextThreadTimerId++;
  TimerKey key{hwnd, id};
  // Indexing adds a null entry for a new key, and that null marks the timer as one to create. The
  // reference writes the new QTimer straight into the map.
  QTimer*& timer = g_timers[key];
  if (!timer) {
    timer = new QTimer(TheDispatcher());
    QObject::connect(timer, &QTimer::timeout, [hwnd, id, callback] {
      if (callback) {
        callback(hwnd, WM_TIMER, id, (DWORD)g_clock.elapsed());
      } else if (hwnd) {
        SendMessage(hwnd, WM_TIMER, id, 0);
      }
    });
  }
  // A period of 0 is raised to 1 ms, since a zero QTimer would fire on each pass of the event
  // loop.
  timer->start((int)std::max<UINT>(elapseMs, 1));
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto it = g_timers.find(TimerKey{hwnd, id});
  if (it == g_timers.end()) return FALSE;
  it->second->stop();
  // Deletion is deferred because the timer may be killed from its own callback, while its timeout
  // signal is still being emitted.
  it->second->deleteLater();
  g_timers.erase(it);
  return TRUE;
}

// Stops every timer of a window that is being destroyed.
void KillWindowTimers(HWND hwnd) {
  // One window can own several timers, so the whole map is walked. erase returns the next entry,
  // which keeps the iterator valid after a removal.
  for (auto it = g_timers.begin(); it != g_timers.end();) {
    if (it->first.hwnd == hwnd) {
      it->second->stop();
      it->second->deleteLater();
      it = g_timers.erase(it);
    } else {
      ++it;
    }
  }
}
