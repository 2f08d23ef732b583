// Creating and destroying windows, their family, text, styles, visibility, enabling and
// focus. The record is the truth; the widget is refreshed from it.
#include <QApplication>
#include <QWindow>

#include "scroll_bars.h"
#include "window_record.h"

void KillWindowTimers(HWND hwnd);
void InstallEventBridge(QWidget* widget, HWND hwnd);

namespace {

// The focus as the layer sees it, kept apart from Qt's own. ChangeFocus sets it and DestroyTree
// clears it; readers go through GetFocus, which checks that the window still exists.
HWND g_focus = nullptr;
HWND g_active = nullptr;
// Top-level windows in the order they were last activated (most recent last).
std::vector<HWND> g_activationOrder;
// Set while ShowWindow changes a window's state, so the change is not taken for the user's.
thread_local bool t_showing = false;

const char16_t* ClassNameOrDefault(LPCWSTR className) { return className && *className ? className : u""; }

// The default marker in x also discards y, and the one in width also discards height: x =
// CW_USEDEFAULT with y = 50 places the window at 0, 0. The marker must not reach the sums below as
// a real coordinate.
void ApplyInitialGeometry(WindowRecord& record, int x, int y, int width, int height) {
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) width = height = 0;
  record.rect = RECT{x, y, x + width, y + height};
}

// Removes a window and its children: WM_DESTROY parent first, records children first.
void DestroyTree(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || record->destroying) return;
  // Set before any message goes out: a handler that destroys the same window again then returns at
  // once instead of recursing, and IsWindow already answers no, while the record can still be
  // looked up.
  record->destroying = true;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  // A copy, because each child removes itself from the parent's list as it is destroyed.
  std::vector<HWND> children = record->children;
  for (HWND child : children) DestroyTree(child);
  // Owned top-level windows go with their owner.
  for (HWND other : AllWindows()) {
    WindowRecord* r = FindWindowRecord(other);
    if (r && !r->IsChild() && r->parent == hwnd) DestroyTree(other);
  }
  // The messages above ran owner code, which may have changed the table of windows, so the earlier
  // pointer is not relied on.
  record = FindWindowRecord(hwnd);
  if (!record) return;
  KillWindowTimers(hwnd);
  ForgetMouseWindow(hwnd);
  if (g_focus == hwnd) g_focus = nullptr;
  g_activationOrder.erase(std::remove(g_activationOrder.begin(), g_activationOrder.end(), hwnd), g_activationOrder.end());
  if (g_active == hwnd) {
    // The owner takes the activation, else the window active before.
    g_active = nullptr;
    // An owner that is itself being destroyed fails IsWindow and is passed over. A child's parent
    // is not a candidate, as only top-level windows are activated.
    HWND next = IsWindow(record->parent) && !record->IsChild() ? record->parent : nullptr;
    // Walked from the back, where the latest activation is. This window has already been taken out
    // of the list, so it cannot be picked again.
    for (auto it = g_activationOrder.rbegin(); !next && it != g_activationOrder.rend(); ++it) {
      if (IsWindowVisible(*it)) next = *it;
    }
    if (next) ActivateWindow(next);
  }
  // Done after the children are gone and before WM_NCDESTROY, so the parent no longer lists this
  // window when its last message arrives. An owned top-level window is not in the list, and the
  // erase then changes nothing.
  if (WindowRecord* parent = FindWindowRecord(record->parent)) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
  }
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  ForgetWindowObjects(hwnd);
  // Looked up once more because the WM_NCDESTROY handler is owner code too.
  record = FindWindowRecord(hwnd);
  if (!record) return;
  if (!record->IsChild() && record->menu) DestroyMenu(record->menu);  // a window's menu goes with it
  if (QWidget* widget = record->widget) {
    // The widget can outlive the record until its deferred deletion, so it must stop leading back
    // to a handle that no longer exists.
    widget->setProperty("suite_hwnd", QVariant());
    if (record->ownsWidget) {
      widget->hide();
      // Deferred rather than deleted at once, since the destruction may have been started from one
      // of this widget's own event handlers.
      widget->deleteLater();
    }
  }
  RemoveWindowRecord(hwnd);
}

}  // namespace

// The record comes first, then the creation hook, the widget, WM_CREATE, the size messages and at
// last the showing. Owner code runs during several of these steps and counts on what the earlier
// ones set up, so the order matters.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menuOrId, HINSTANCE, LPVOID param) {
  EnsureGuiApplication();
  const WindowClass* cls = FindWindowClass(ClassNameOrDefault(className));
  WindowRecord* parentRecord = FindWindowRecord(parent);
  // A child needs a living parent; the call fails here, before anything has been created that
  // would have to be undone.
  if ((style & WS_CHILD) && !parentRecord) return nullptr;

  auto owned = std::make_unique<WindowRecord>();
  WindowRecord& record = *owned;
  record.cls = cls;
  // Visibility is not kept in the record: the widget holds it, and GetWindowLongPtr adds
  // WS_VISIBLE back when asked for the style.
  record.style = style & ~WS_VISIBLE;
  record.exStyle = exStyle;
  record.text = windowName ? windowName : u"";
  record.parent = parentRecord ? parent : nullptr;
  // Copied from the class, so replacing it through GWLP_WNDPROC affects this window alone.
  record.proc = cls->proc;
  // The same argument is a control id for a child and a menu for a top-level window; the menu is
  // set further down, once there is a widget.
  if (style & WS_CHILD) record.id = (UINT)reinterpret_cast<uintptr_t>(menuOrId);
  ApplyInitialGeometry(record, x, y, width, height);
  HWND hwnd = AddWindowRecord(std::move(owned));
  if (parentRecord && (style & WS_CHILD)) parentRecord->children.push_back(hwnd);

  // The window can be found by its handle here but has no widget yet, so whatever the hook calls
  // must cope with a null widget.
  RunCreationHook(hwnd);

  WindowRecord* r = FindWindowRecord(hwnd);
  // An owned top-level window gets no parent widget; inside its owner's widget it would be
  // embedded instead of being a window of its own.
  QWidget* parentWidget = (style & WS_CHILD) && parentRecord ? parentRecord->widget.data() : nullptr;
  QWidget* widget = cls->createWidget(*r, parentWidget);
  widget->setProperty("suite_hwnd", QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(hwnd)));
  r->widget = widget;
  InstallEventBridge(widget, hwnd);
  // Hidden until shown: a child widget not hidden explicitly would appear with its parent.
  widget->hide();
  if (style & WS_DISABLED) widget->setEnabled(false);
  PlaceWidget(*r);
  SyncWidget(hwnd);
  if (!(style & WS_CHILD) && menuOrId) SetMenu(hwnd, menuOrId);

  // Carries the caller's own values, not the adjusted ones, so a handler still sees CW_USEDEFAULT
  // where it was passed.
  CREATESTRUCTW create{param, nullptr, menuOrId, parent, height, width, y, x, (LONG)style, windowName, className, exStyle};
  // An answer of -1 refuses the creation. The window is then destroyed in the usual way, so it
  // still gets WM_DESTROY and WM_NCDESTROY.
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // WM_CREATE may have destroyed the window, hence the new lookup.
  if (WindowRecord* created = FindWindowRecord(hwnd)) SendSizeMessages(*created, true, true);
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

HWND CreateWindowW(LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width, int height,
                   HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  return CreateWindowExW(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance, param);
}

BOOL DestroyWindow(HWND hwnd) {
  if (!FindWindowRecord(hwnd)) return FALSE;
  DestroyTree(hwnd);
  return TRUE;
}

// Turns false as soon as destruction begins, earlier than FindWindowRecord does. During WM_DESTROY
// a window therefore fails this test while its text, parent and children can still be read.
BOOL IsWindow(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record && !record->destroying;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(record->proc);
    case GWLP_ID: return record->id;
    // The widget's own hidden state counts, not its ancestors': a control on a hidden dialog still
    // reports WS_VISIBLE. IsWindowVisible is the one that looks at the whole chain.
    case GWL_STYLE: return (LONG_PTR)(DWORD)(record->style | (record->widget && !record->widget->isHidden() ? WS_VISIBLE : 0));
    case GWL_EXSTYLE: return record->exStyle;
    case GWLP_USERDATA: return record->userData;
    case DWLP_MSGRESULT: return record->msgResult;
    default: return 0;
  }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return 0;
  // Read before the change through the getter, so an old style includes WS_VISIBLE as a caller
  // expects.
  LONG_PTR old = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWLP_WNDPROC: record->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_ID: record->id = (UINT)value; break;
    case GWL_STYLE: {
      DWORD style = (DWORD)value;
      bool show = (style & WS_VISIBLE) != 0;
      bool wasChild = record->IsChild();
      record->style = style & ~WS_VISIBLE;
      // Turning WS_CHILD on or off changes whether the parent lists this window and whether its
      // widget is embedded. SetParent with the same parent redoes both; it reads the style, which
      // is why that is stored first.
      if (wasChild != record->IsChild()) SetParent(hwnd, record->parent);
      if (record->widget) {
        record->widget->setEnabled(!(style & WS_DISABLED));
        if (show != !record->widget->isHidden()) record->widget->setVisible(show);
      }
      SyncWidget(hwnd);
      SyncScrollBarWidgets(hwnd);  // the scroll bar styles may have changed
      break;
    }
    case GWL_EXSTYLE: record->exStyle = (DWORD)value; SyncWidget(hwnd); break;
    case GWLP_USERDATA: record->userData = value; break;
    case DWLP_MSGRESULT: record->msgResult = value; break;
    default: return 0;
  }
  return old;
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) { return GetWindowLongPtr(hwnd, index); }
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) { return SetWindowLongPtr(hwnd, index, value); }

int GetDlgCtrlID(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record ? (int)record->id : 0;
}

// Searches direct children only, in list order, so with duplicate ids the first one in the list is
// found.
HWND GetDlgItem(HWND dialog, int id) {
  WindowRecord* record = FindWindowRecord(dialog);
  if (!record) return nullptr;
  for (HWND child : record->children) {
    if (WindowRecord* c = FindWindowRecord(child); c && (int)c->id == id) return child;
  }
  return nullptr;
}

// For a top-level window this is its owner, as both are kept in the same field.
HWND GetParent(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record ? record->parent : nullptr;
}

HWND SetParent(HWND child, HWND newParent) {
  WindowRecord* record = FindWindowRecord(child);
  if (!record) return nullptr;
  HWND old = record->parent;
  if (WindowRecord* o = FindWindowRecord(old)) {
    o->children.erase(std::remove(o->children.begin(), o->children.end(), child), o->children.end());
  }
  WindowRecord* p = FindWindowRecord(newParent);
  record->parent = p ? newParent : nullptr;
  // The style decides what the new parent means: with WS_CHILD it lists the window and embeds its
  // widget, without it the parent is merely the owner. An unknown parent leaves the widget as a
  // window of its own.
  bool child_ = record->IsChild() && p;
  if (child_) p->children.push_back(child);
  if (QWidget* widget = record->widget) {
    // Qt hides a widget when its parent is set, so the state is saved here and restored after
    // placing.
    bool visible = !widget->isHidden();
    widget->setParent(child_ ? p->widget.data() : nullptr, child_ ? Qt::Widget : Qt::Window);
    PlaceWidget(*record);
    widget->setVisible(visible);
  }
  return old;
}

// Siblings are taken in the order of the parent's list. A top-level window has no siblings here,
// so only GW_CHILD and GW_OWNER can answer for it.
HWND GetWindow(HWND hwnd, UINT relation) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return nullptr;
  if (relation == GW_CHILD) return record->children.empty() ? nullptr : record->children.front();
  if (relation == GW_OWNER) return record->IsChild() ? nullptr : record->parent;
  WindowRecord* parent = FindWindowRecord(record->parent);
  if (!parent || !record->IsChild()) return nullptr;
  auto& list = parent->children;
  auto it = std::find(list.begin(), list.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return (it == list.end() || it + 1 == list.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == list.begin() || it == list.end()) ? nullptr : *(it - 1);
    default: return nullptr;
  }
}

// GA_PARENT leaves out the owner, unlike GetParent. The other flags climb to the first window that
// is not a child; owners are not followed beyond it.
HWND GetAncestor(HWND hwnd, UINT flags) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return nullptr;
  if (flags == GA_PARENT) return record->IsChild() ? record->parent : nullptr;
  while (record->IsChild() && FindWindowRecord(record->parent)) {
    hwnd = record->parent;
    record = FindWindowRecord(hwnd);
  }
  return hwnd;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int size) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record ? CopyText(record->cls->name, buffer, size) : 0;
}

// Sent as a message rather than written to the record, so a window procedure can take part. A null
// text is passed on as an empty one.
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  if (!FindWindowRecord(hwnd)) return FALSE;
  return (BOOL)SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u""));
}
BOOL SetWindowText(HWND hwnd, LPCWSTR text) { return SetWindowTextW(hwnd, text); }

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size) {
  return (int)SendMessage(hwnd, WM_GETTEXT, (WPARAM)size, reinterpret_cast<LPARAM>(buffer));
}
int GetWindowText(HWND hwnd, LPWSTR buffer, int size) { return GetWindowTextW(hwnd, buffer, size); }
int GetWindowTextLengthW(HWND hwnd) { return (int)SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0); }
int GetWindowTextLength(HWND hwnd) { return GetWindowTextLengthW(hwnd); }

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) { return SetWindowTextW(GetDlgItem(dialog, id), text); }

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int size) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) {
    // A missing control still leaves a terminated buffer, so the caller does not read what was
    // there before.
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  return (UINT)GetWindowTextW(item, buffer, size);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The same bits read two ways: 0xFFFFFFFF is written as -1 when signed and as 4294967295
  // otherwise.
  std::string digits = isSigned ? std::to_string((int)value) : std::to_string(value);
  std::u16string text(digits.begin(), digits.end());
  return SetDlgItemTextW(dialog, id, text.c_str());
}

// Reads leading spaces, a minus if signed, then digits up to the next space: "12 kg" gives 12,
// while "12a" fails. Since 0 is also a valid number, only `translated` tells a failure apart; it
// is set to FALSE first so that each early return reports one.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  HWND item = GetDlgItem(dialog, id);
  WindowRecord* record = FindWindowRecord(item);
  if (!record) return 0;
  std::u16string text = record->text;
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (isSigned && i < text.size() && text[i] == u'-') { negative = true; ++i; }
  if (i >= text.size()) return 0;
  long long value = 0;
  for (; i < text.size() && text[i] != u' '; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return 0;
    value = value * 10 + (text[i] - u'0');
    // Checked after each digit, so a long text cannot overflow the sum. The signed limit is one
    // above the largest int to let -2147483648 through; the test after the sign is applied then
    // rejects +2147483648.
    if (value > (isSigned ? 0x80000000LL : 0xFFFFFFFFLL)) return 0;
  }
  if (negative) value = -value;
  if (isSigned && value > 0x7FFFFFFFLL) return 0;
  if (translated) *translated = TRUE;
  return (UINT)value;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return FALSE;
  SendMessage(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  return item ? (UINT)SendMessage(item, BM_GETCHECK, 0, 0) : 0;
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  WindowRecord* record = FindWindowRecord(dialog);
  if (!record) return FALSE;
  // Each child with an id in the range gets a message, so the old choice is cleared along with
  // setting the new one. With a checkId outside the range all of them end up unchecked.
  for (HWND child : record->children) {
    int id = GetDlgCtrlID(child);
    if (id >= firstId && id <= lastId) SendMessage(child, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  WindowRecord* record = FindWindowRecord(dialog);
  if (!record || record->children.empty()) return nullptr;
  auto& list = record->children;
  auto it = std::find(list.begin(), list.end(), control);
  if (it == list.end()) return nullptr;
  size_t at = (size_t)(it - list.begin());
  // The group runs from the control with WS_GROUP at or before `at` to the next one.
  size_t start = at;
  while (start > 0 && !(FindWindowRecord(list[start])->style & WS_GROUP)) --start;
  size_t end = at + 1;
  while (end < list.size() && !(FindWindowRecord(list[end])->style & WS_GROUP)) ++end;
  size_t count = end - start;
  // Steps around the group as a ring. In a group at 3 to 5, going back from 3 gives (0 + 3 - 1) %
  // 3 = 2, thus 5; adding count first keeps the unsigned value from going below zero. A group of
  // one answers the control itself.
  size_t next = previous ? start + (at - start + count - 1) % count : start + (at - start + 1) % count;
  return list[next];
}

// Answers whether the window was visible before, not whether the call succeeded.
BOOL ShowWindow(HWND hwnd, int command) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !record->widget) return FALSE;
  QWidget* widget = record->widget;
  BOOL wasVisible = !widget->isHidden();
  bool show = command != SW_HIDE;
  // Sent before the widget changes, and only when the visibility really will: showing a visible
  // window sends nothing.
  if (show != (bool)wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
  t_showing = true;
  switch (command) {
    case SW_HIDE: widget->hide(); break;
    case SW_SHOWMAXIMIZED: widget->showMaximized(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: widget->showMinimized(); break;
    case SW_RESTORE: widget->showNormal(); break;
    default: widget->show(); break;
  }
  t_showing = false;
  if (!record->IsChild() && show && !wasVisible) {
    // An owned window stays in front of its owner on a desktop.
    WindowRecord* owner = FindWindowRecord(record->parent);
    // Native window handles may not exist before the widget is first shown, so the link to the
    // owner's window is made here and not at creation.
    if (owner && owner->widget && widget->windowHandle() && owner->widget->window()->windowHandle()) {
      widget->windowHandle()->setTransientParent(owner->widget->window()->windowHandle());
    }
    ApplyTrackSize(*record);
    if (!IsOffscreen()) widget->raise();
    if (command != SW_SHOWNOACTIVATE && command != SW_SHOWNA) ActivateWindow(hwnd);
  }
  return wasVisible;
}

// Climbs from a child through its parents and fails at the first hidden one. It stops at the
// top-level window, so a hidden owner does not count.
BOOL IsWindowVisible(HWND hwnd) {
  for (WindowRecord* r = FindWindowRecord(hwnd); r; r = r->IsChild() ? FindWindowRecord(r->parent) : nullptr) {
    if (!r->widget || r->widget->isHidden()) return FALSE;
  }
  // The loop also ends at once for an unknown handle, which must not pass for visible.
  return FindWindowRecord(hwnd) != nullptr;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return FALSE;
  BOOL wasDisabled = (record->style & WS_DISABLED) != 0;
  if (enable) record->style &= ~WS_DISABLED; else record->style |= WS_DISABLED;
  if (record->widget) record->widget->setEnabled(enable != 0);
  // One value says disabled and the other enable, so being equal means that the state changed: a
  // disabled window enabled, or an enabled one disabled.
  if ((bool)wasDisabled == (bool)enable) SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record && !(record->style & WS_DISABLED);
}

void ChangeFocus(HWND newFocus) {
  HWND old = g_focus;
  if (old == newFocus) return;
  // Set before the messages, so that GetFocus in a handler answers the new window and a repeated
  // call for the same window returns at once.
  g_focus = newFocus;
  // A window may destroy itself when it loses or gets the focus (an in-place editor does):
  // its record is looked up again after the message.
  if (FindWindowRecord(old)) {
    SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(newFocus), 0);
    if (WindowRecord* o = FindWindowRecord(old); o && o->cls->killFocusCode) NotifyParent(old, o->cls->killFocusCode);
  }
  if (FindWindowRecord(newFocus)) {
    SendMessage(newFocus, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    if (WindowRecord* n = FindWindowRecord(newFocus); n && n->cls->setFocusCode)
      NotifyParent(newFocus, n->cls->setFocusCode);
  }
}

HWND SetFocus(HWND hwnd) {
  // Kept before Qt moves its focus: if that leads to ChangeFocus on its own, g_focus has changed
  // by then and the call below does nothing.
  HWND old = g_focus;
  WindowRecord* record = FindWindowRecord(hwnd);
  // An unknown handle leaves the focus alone, whereas a null one is let through and takes the
  // focus from the current window.
  if (hwnd && !record) return nullptr;
  if (record && record->widget) record->widget->setFocus(Qt::OtherFocusReason);
  ChangeFocus(hwnd);
  return old;
}

HWND GetFocus() { return FindWindowRecord(g_focus) ? g_focus : nullptr; }

void ActivateWindow(HWND hwnd) {
  // Activation belongs to top-level windows, so a control's handle stands for the window it lies
  // in.
  hwnd = GetAncestor(hwnd, GA_ROOT);
  HWND old = g_active;
  if (hwnd == old || !FindWindowRecord(hwnd)) return;
  g_active = hwnd;
  // Taken out before being added at the end, so each window is listed once and the last entry is
  // the latest.
  g_activationOrder.erase(std::remove(g_activationOrder.begin(), g_activationOrder.end(), hwnd), g_activationOrder.end());
  g_activationOrder.push_back(hwnd);
  if (IsWindow(old)) SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
  // The old window's WM_ACTIVATE handler may have destroyed the new one, so it is looked up again
  // here and checked before its own message.
  if (WindowRecord* record = FindWindowRecord(hwnd); record && record->widget && !IsOffscreen()) record->widget->activateWindow();
  if (IsWindow(hwnd)) SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(IsWindow(old) ? old : nullptr));
}

HWND SetActiveWindow(HWND hwnd) {
  HWND old = GetActiveWindow();
  ActivateWindow(hwnd);
  return old;
}

HWND GetActiveWindow() { return IsWindow(g_active) ? g_active : nullptr; }

bool IsProgrammaticShow() { return t_showing; }

HWND GetForegroundWindow() { return GetActiveWindow(); }

BOOL SetForegroundWindow(HWND hwnd) {
  if (!FindWindowRecord(hwnd)) return FALSE;
  ActivateWindow(hwnd);
  return TRUE;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  for (HWND hwnd : AllWindows()) {
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record || record->IsChild() || record->destroying) continue;
    if (className && *className && !ClassIs(*record, className)) continue;
    // A null name accepts any title. The comparison uses the text in the record and sends no
    // WM_GETTEXT.
    if (windowName && record->text != windowName) continue;
    return hwnd;
  }
  return nullptr;
}

// Top-level windows: caption buttons, tool-window and top-most flags follow the styles.
void SyncTopLevel(WindowRecord& record) {
  QWidget* widget = record.widget;
  widget->setWindowTitle(ToQt(record.text));
  Qt::WindowFlags flags = widget->windowFlags();
  // Starts from the present flags, so those that no style governs are kept.
  Qt::WindowFlags wanted = flags;
  wanted.setFlag(Qt::WindowMinimizeButtonHint, (record.style & WS_CAPTION) && (record.style & WS_MINIMIZEBOX));
  wanted.setFlag(Qt::WindowMaximizeButtonHint, (record.style & WS_CAPTION) && (record.style & WS_MAXIMIZEBOX));
  wanted.setFlag(Qt::WindowStaysOnTopHint, (record.exStyle & WS_EX_TOPMOST) != 0);
  // Only a plain window becomes a tool window; a widget of another type, such as a dialog, keeps
  // its type.
  if ((record.exStyle & WS_EX_TOOLWINDOW) && (flags & Qt::WindowType_Mask) == Qt::Window) wanted = (wanted & ~Qt::WindowType_Mask) | Qt::Tool;
  // Setting window flags hides the widget in Qt, so it is avoided when nothing differs, and a
  // visible window is shown again afterwards.
  if (wanted == flags) return;
  bool visible = !widget->isHidden();
  widget->setWindowFlags(wanted);
  if (visible) widget->show();
}

// A resizable top-level window cannot be made smaller (or larger) than its owner code allows.
void ApplyTrackSize(WindowRecord& record) {
  // Only a window system lets users resize; programs are held to the limits by SetWindowPos.
  if (!(record.style & WS_THICKFRAME) || !record.widget || IsOffscreen()) return;
  MINMAXINFO info{};
  // The limits are filled in before the message, so an owner that ignores it, or changes just one
  // of them, leaves usable values in the rest.
  info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
  info.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXVIRTUALSCREEN) + 12, GetSystemMetrics(SM_CYVIRTUALSCREEN) + 12};
  SendMessage(record.hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // Owner code has just run, so the window and its widget are checked again. The sizes are then
  // kept within what Qt accepts, from 0 to QWIDGETSIZE_MAX.
  if (WindowRecord* r = FindWindowRecord(record.hwnd); r && r->widget) {
    r->widget->setMinimumSize(std::max(0, (int)info.ptMinTrackSize.x), std::max(0, (int)info.ptMinTrackSize.y));
    r->widget->setMaximumSize(std::min<int>(QWIDGETSIZE_MAX, info.ptMaxTrackSize.x), std::min<int>(QWIDGETSIZE_MAX, info.ptMaxTrackSize.y));
  }
}

BOOL IsZoomed(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record && record->widget && record->widget->isMaximized();
}

BOOL IsIconic(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record && record->widget && record->widget->isMinimized();
}

void NotifyParent(HWND control, UINT code) {
  WindowRecord* record = FindWindowRecord(control);
  if (!record || !record->parent) return;
  // The id travels in the low word and the code in the high word; the control's handle goes along
  // for owners that tell controls apart by it.
  SendMessage(record->parent, WM_COMMAND, MAKEWPARAM(record->id, code), reinterpret_cast<LPARAM>(control));
}

// Carries the record's state over to the widget. A class with its own step uses that, other
// top-level windows get SyncTopLevel, and a child whose class has no step is left as it is.
void SyncWidget(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !record->widget) return;
  if (record->cls->syncWidget) {
    record->cls->syncWidget(*record);
  } else if (!record->IsChild()) {
    SyncTopLevel(*record);
  }
}

LRESULT SendNotify(HWND control, NMHDR* header) {
  WindowRecord* record = FindWindowRecord(control);
  if (!record || !record->parent || !header) return 0;
  // The sender fields are filled in here, so callers set just the code and their own data. NMHDR
  // is the head of the larger notification structures, and the owner casts the pointer back to the
  // one that the code implies.
  header->hwndFrom = control;
  header->idFrom = record->id;
  return SendMessage(record->parent, WM_NOTIFY, record->id, reinterpret_cast<LPARAM>(header));
}

bool OwnerWantsAnsi(HWND control, HWND owner) {
  // Only a clear NFR_ANSI counts, so an owner that does not handle the query and answers 0 is
  // given Unicode notifications.
  return SendMessage(owner, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(control), NF_QUERY) == NFR_ANSI;
}
