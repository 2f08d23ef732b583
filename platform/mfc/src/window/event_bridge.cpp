// Qt events become window messages at the widget boundary: size, move, close, focus,
// keys (with pre-translation and the dialog's Enter and Escape), mouse and context menu.
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWindowStateChangeEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "window_record.h"

namespace {

// Qt keys to virtual keys (letters and digits map to their upper-case character codes).
struct KeyMapEntry {
  int qtKey;
  UINT vk;
};
constexpr KeyMapEntry kKeyMap[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},        {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, VK_SHIFT},    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},       {Qt::Key_Escape, VK_ESCAPE},  {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},   {Qt::Key_PageDown, VK_NEXT},  {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},      {Qt::Key_Left, VK_LEFT},      {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},      {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},  {Qt::Key_F1, VK_F1},          {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Plus, VK_ADD},       {Qt::Key_Minus, VK_SUBTRACT},
};

UINT VirtualKeyOf(const QKeyEvent* e) {
  int key = e->key();
  for (const KeyMapEntry& m : kKeyMap) {
    if (m.qtKey == key) return m.vk;
  }
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return (UINT)key;
  return 0;
}

// The dialog a control belongs to (its top-level dialog window), if any.
HWND OwningDialog(HWND hwnd) {
  HWND root = GetAncestor(hwnd, GA_ROOT);
  WindowRecord* record = FindWindowRecord(root);
  return record && ClassIs(*record, u"#32770") ? root : nullptr;
}

// Enter and Escape in a dialog become the default button's command and IDCANCEL,
// unless the focused control asks for all keys.
bool HandleDialogKey(HWND hwnd, UINT vk) {
  if (vk != VK_RETURN && vk != VK_ESCAPE) return false;
  HWND dialog = OwningDialog(hwnd);
  if (!dialog) return false;
  if (hwnd != dialog && (SendMessage(hwnd, WM_GETDLGCODE, vk, 0) & DLGC_WANTALLKEYS)) return false;
  UINT id = IDCANCEL;
  if (vk == VK_RETURN) {
    LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
    WindowRecord* focus = FindWindowRecord(hwnd);
    if (focus && ClassIs(*focus, u"BUTTON") && (focus->style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON) id = focus->id;
  }
  HWND button = GetDlgItem(dialog, (int)id);
  if (button && !IsWindowEnabled(button)) return true;
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  return true;
}

LPARAM PointParam(const QPointF& p) { return MAKELPARAM((int)p.x(), (int)p.y()); }

WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  WPARAM keys = 0;
  if (buttons & Qt::LeftButton) keys |= MK_LBUTTON;
  if (buttons & Qt::RightButton) keys |= MK_RBUTTON;
  if (mods & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (mods & Qt::ControlModifier) keys |= MK_CONTROL;
  return keys;
}

UINT MouseMessage(QEvent::Type type, Qt::MouseButton button) {
  bool left = button == Qt::LeftButton;
  switch (type) {
    case QEvent::MouseButtonPress: return left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
    case QEvent::MouseButtonRelease: return left ? WM_LBUTTONUP : WM_RBUTTONUP;
    case QEvent::MouseButtonDblClick: return left ? WM_LBUTTONDBLCLK : WM_RBUTTONDOWN;
    default: return WM_MOUSEMOVE;
  }
}

// The user maximised, minimised or restored a window through its frame: the system
// command arrives as it would from the window menu.
void ReportUserStateChange(WindowRecord& record, Qt::WindowStates before) {
  Qt::WindowStates now = record.widget->windowState();
  WPARAM command = 0;
  if ((now & Qt::WindowMaximized) && !(before & Qt::WindowMaximized)) command = SC_MAXIMIZE;
  else if ((now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized)) command = SC_MINIMIZE;
  else if (!(now & (Qt::WindowMaximized | Qt::WindowMinimized)) && (before & (Qt::WindowMaximized | Qt::WindowMinimized))) command = SC_RESTORE;
  if (command) SendMessage(record.hwnd, WM_SYSCOMMAND, command, 0);
}

class EventBridge : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    HWND hwnd = HwndOfWidget(object);
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record || record->destroying || object != record->widget) return false;
    switch (event->type()) {
      case QEvent::Resize:
      case QEvent::Move:
        return SyncGeometryFromWidget(*record);
      case QEvent::Close:
        if (record->IsChild()) return false;
        event->ignore();
        SendMessage(hwnd, WM_CLOSE, 0, 0);
        return true;
      case QEvent::FocusIn:
        ChangeFocus(hwnd);
        return false;
      case QEvent::WindowActivate:
        if (!record->IsChild()) ActivateWindow(hwnd);
        return false;
      case QEvent::WindowStateChange:
        if (!record->IsChild() && !IsProgrammaticShow()) ReportUserStateChange(*record, static_cast<QWindowStateChangeEvent*>(event)->oldState());
        return false;
      case QEvent::KeyPress: {
        // A key the focus widget leaves goes on to its parents as the same event; the
        // window layer delivers a key once, to the window that had it first.
        auto* key = static_cast<QKeyEvent*>(event);
        KeySeen seen{event, key->timestamp(), key->key()};
        if (seen == m_lastKey) return false;
        m_lastKey = seen;
        Qt::KeyboardModifiers mods = key->modifiers();
        return DeliverKey(hwnd, VirtualKeyOf(key), FromQt(key->text()), mods & Qt::ControlModifier,
                          mods & Qt::ShiftModifier);
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        UINT message = MouseMessage(event->type(), mouse->button());
        QPointF at = mouse->position();
        DeliverMouse(hwnd, message, MouseKeys(mouse->buttons() | mouse->button(), mouse->modifiers()), POINT{(int)at.x(), (int)at.y()});
        return record->cls->name == u"LISTBOX";
      }
      case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        QPointF global = wheel->globalPosition();
        const WPARAM keys = MouseKeys(wheel->buttons(), wheel->modifiers());
        if (wheel->angleDelta().y()) SendMessage(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(keys, wheel->angleDelta().y()), PointParam(global));
        // Qt counts turns to the left as positive; the message counts turns to the right.
        if (wheel->angleDelta().x() && IsWindow(hwnd))
          SendMessage(hwnd, WM_MOUSEHWHEEL, MAKEWPARAM(keys, -wheel->angleDelta().x()), PointParam(global));
        return record->cls->name == u"LISTBOX";
      }
      case QEvent::ContextMenu: {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(menu->globalPos().x(), menu->globalPos().y()));
        return true;
      }
      default:
        return false;
    }
  }

 private:
  // The key event last delivered (the object alone may be reused for the next key).
  struct KeySeen {
    const QEvent* event;
    quint64 timestamp;
    int key;
    bool operator==(const KeySeen& o) const { return event == o.event && timestamp == o.timestamp && key == o.key; }
  };
  KeySeen m_lastKey{nullptr, 0, 0};

  // A size or position the user (or the window system) gave the widget.
  static bool SyncGeometryFromWidget(WindowRecord& record) {
    QWidget* widget = record.widget;
    QRect g = widget->geometry();
    bool moved = g.left() != record.rect.left || g.top() != record.rect.top;
    bool sized = g.width() != record.Width() || g.height() != record.Height();
    if (!moved && !sized) return false;
    record.rect = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    SendSizeMessages(record, moved, sized);
    return false;
  }
};

EventBridge* TheBridge() {
  static EventBridge* bridge = new EventBridge;
  return bridge;
}

}  // namespace

int QtKeyOfVirtualKey(UINT virtualKey) {
  for (const KeyMapEntry& m : kKeyMap) {
    if (m.vk == virtualKey) return m.qtKey;
  }
  bool letterOrDigit = (virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9');
  return letterOrDigit ? (int)virtualKey : 0;
}

void InstallEventBridge(QWidget* widget, HWND) { widget->installEventFilter(TheBridge()); }

bool DeliverKey(HWND hwnd, UINT vk, const std::u16string& text, bool ctrl, bool shift) {
  SetHeldModifiers(ctrl, shift);
  MSG msg{hwnd, WM_KEYDOWN, vk, 1, 0, POINT{0, 0}};
  bool swallowed = PreTranslateByObjects(&msg);
  if (!swallowed && vk) swallowed = HandleDialogKey(hwnd, vk);
  if (!swallowed && IsWindow(hwnd)) {
    if (vk) SendMessage(hwnd, WM_KEYDOWN, vk, 1);
    if (!text.empty() && IsWindow(hwnd) && text[0] >= 0x20) SendMessage(hwnd, WM_CHAR, text[0], 1);
    WindowRecord* r = FindWindowRecord(hwnd);
    // The list box has no Qt key handling of its own and the source-text control took
    // the key from its messages; native controls go on with theirs.
    swallowed = r && (r->cls->name == u"LISTBOX" || r->cls->name == u"scintilla");
  }
  SetHeldModifiers(false, false);
  return swallowed;
}
