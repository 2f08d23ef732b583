// The handle table: one record per window with its class, styles, text, geometry,
// procedure chain and the Qt widget that shows it. Internal to the layer.
#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

class QMenu;
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "window_level.h"
#include "winuser.h"

struct WindowRecord;

// Per-class state of a control (list items, selection, range, ...).
struct ControlState {
  virtual ~ControlState() = default;
};

// A window class: its procedure, the widget that shows it, how the widget is refreshed
// from the record, and the focus notifications it sends to its parent.
struct WindowClass {
  std::u16string name;
  WNDPROC proc;
  QWidget* (*createWidget)(WindowRecord& record, QWidget* parent);
  void (*syncWidget)(WindowRecord& record);
  UINT setFocusCode;
  UINT killFocusCode;
};

// One scroll bar of a window (WS_VSCROLL / WS_HSCROLL).
struct ScrollBarState {
  int min = 0;
  int max = 100;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
  bool thumbTracked = false;  // the user drags the thumb: it shows trackPos
  QPointer<QWidget> widget;   // draws the bar (scroll_bars.h)
};

struct WindowRecord {
  HWND hwnd = nullptr;
  const WindowClass* cls = nullptr;
  UINT id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::u16string text;
  HWND parent = nullptr;  // the parent for child windows, the owner for top-level ones
  std::vector<HWND> children;  // creation order = z-order and tab order
  RECT rect{};  // children: in the parent's client area; top-level: on the screen
  WNDPROC proc = nullptr;
  LONG_PTR userData = 0;
  LONG_PTR msgResult = 0;
  HFONT font = nullptr;
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;
  HMENU menu = nullptr;
  QPointer<QWidget> widget;
  std::unique_ptr<ControlState> state;
  ScrollBarState scrollBars[2];  // SB_HORZ, SB_VERT
  bool destroying = false;
  bool ownsWidget = true;  // false for a part of another window's widget (a combo's edit)

  bool IsChild() const { return (style & WS_CHILD) != 0; }
  int Width() const { return rect.right - rect.left; }
  int Height() const { return rect.bottom - rect.top; }
  template <class T>
  T* State() const { return static_cast<T*>(state.get()); }
};

// Handle table.
WindowRecord* FindWindowRecord(HWND hwnd);
HWND AddWindowRecord(std::unique_ptr<WindowRecord> record);
void RemoveWindowRecord(HWND hwnd);
HWND HwndOfWidget(const QObject* widget);
// Every live window, in creation order.
std::vector<HWND> AllWindows();

// Window classes: the built-in controls register on first use of the table.
const WindowClass* FindWindowClass(const std::u16string& name);
// The built-in controls' classes, each defined beside its window procedure.
const WindowClass& ButtonClass();
const WindowClass& StaticClass();
const WindowClass& EditClass();
const WindowClass& ComboBoxClass();
const WindowClass& ListBoxClass();
const WindowClass& ProgressClass();
const WindowClass& DialogClass();
const WindowClass& ListViewClass();
const WindowClass& HeaderClass();
const WindowClass& TreeViewClass();
const WindowClass& ToolTipClass();
const WindowClass& TabClass();
const WindowClass& ToolBarClass();
const WindowClass& ScintillaClass();
bool ClassIs(const WindowRecord& record, const char16_t* name);
// The widget of windows painted by their owner code (WM_ERASEBKGND and WM_PAINT).
QWidget* CreatePlainWidget(WindowRecord& record, QWidget* parent);

// The window level's side of the class library's hooks (window_level.h).
void RunCreationHook(HWND hwnd);
bool PreTranslateByObjects(MSG* msg);
void ForgetWindowObjects(HWND hwnd);

// Modules whose resources are searched when a call names none: the one the module-state
// switch made current on this thread (else the program).
std::vector<HMODULE> ResourceModules();

// Qt application and text conversion. The layers beside this one are linked to it once,
// at start-up or the first window: bitmap resources for the drawing layer, the desktop's
// clipboard for the Windows layer's.
// A clipboard block (GlobalAlloc) holding the text and its NUL; null when out of memory.
HGLOBAL NewTextBlock(const std::u16string& text);
// Puts text on the clipboard for an owner window (nothing when the clipboard is busy).
void PutTextOnClipboard(HWND owner, const std::u16string& text);
bool IsGuiThread();
// Adds the process's own top-level windows to the Windows layer's window list.
void ListOwnWindows();
// Runs the work on the GUI thread (the handle table is its alone) and waits for it.
void RunOnGuiThread(const std::function<void()>& work);
bool IsOffscreen();
QString ToQt(const std::u16string& text);
std::u16string FromQt(const QString& text);
// Copies text into a caller's buffer of `size` units, cut to fit and NUL-terminated;
// answers the units copied.
int CopyText(const std::u16string& text, LPWSTR buffer, int size);
// Widget text of a label or button: '&' marks a mnemonic, "&&" is a literal '&'.
QString MnemonicToQt(const std::u16string& text, bool keepMnemonic);

// Menu bars of top-level windows (SetMenu): the bar's height above the client area (0:
// none), the client area's top in a child's parent widget, placing and refilling the
// bar's widget, and a popup of the bar about to open (command UI through
// WM_INITMENUPOPUP). A QMenu filled from a menu's items carries the command ids.
int MenuBarHeight(const WindowRecord& record);
int ParentClientTop(const WindowRecord& child);
void PlaceMenuBar(WindowRecord& record);
void RefillMenuBar(HWND hwnd);
void OpenMenuBarPopup(HWND hwnd, HMENU popup, int index);
void FillQMenu(QMenu& qmenu, HMENU handle);

// Sends WM_COMMAND with the control's id and a notification code to its parent.
void NotifyParent(HWND control, UINT code);
// A mouse message as the user's mouse sends it: the pointer moves there (inside the clip
// rectangle), the capture window gets it if one holds the capture, else the window is
// asked for its cursor first (WM_NCHITTEST, WM_SETCURSOR). The point is in the window's
// client coordinates; DeliverMouseAt finds the window under a screen point.
void DeliverMouse(HWND hwnd, UINT message, WPARAM keys, POINT client);
void DeliverMouseAt(POINT screen, UINT message, WPARAM keys);
// Drops capture and hover tracking of a window being destroyed.
void ForgetMouseWindow(HWND hwnd);
// The info tip a tree view shows for the item under the pointer (empty: none).
std::u16string TreeViewInfoTip(HWND tree);
// A user's use of a window's scroll bar (SB_HORZ or SB_VERT): WM_HSCROLL or WM_VSCROLL
// with the code (and the thumb position for the thumb codes), then SB_ENDSCROLL.
void UseScrollBar(HWND hwnd, int bar, UINT code, int thumbPos);
// Wheel turns as scroll messages to the window itself (three lines a notch, then
// SB_ENDSCROLL): WM_VSCROLL for WM_MOUSEWHEEL, WM_HSCROLL for WM_MOUSEHWHEEL.
void WheelToScrollLines(HWND hwnd, UINT wheelMessage, WPARAM wParam);
// A control that scrolls itself: sets the bar to `count` units with `page` of them shown,
// and answers the position a scroll message's code moves the bar to (`line` units a line).
void SetControlScrollRange(HWND hwnd, int bar, int count, int page);
int ScrolledPos(HWND hwnd, int bar, WPARAM scrollCode, int line);
// Sends WM_NOTIFY with the record (its sender and id filled in) to the control's parent;
// answers the parent's result.
LRESULT SendNotify(HWND control, NMHDR* header);
// Sends WM_SIZE (and WM_MOVE) after the record's rectangle changed.
void SendSizeMessages(WindowRecord& record, bool moved, bool sized);
// Refreshes the widget of a window from its record.
void SyncWidget(HWND hwnd);
// Applies the record's rectangle to its widget.
void PlaceWidget(WindowRecord& record);
// Delivers a key as a user's key press: pre-translation, dialog keys, then the window.
bool DeliverKey(HWND hwnd, UINT virtualKey, const std::u16string& text, bool ctrl, bool shift);
// Sends the focus change messages and updates the focus window.
void ChangeFocus(HWND newFocus);
// Stops the timers of a window being destroyed.
void KillWindowTimers(HWND hwnd);
// The Qt key of a virtual key (0 when it has none).
int QtKeyOfVirtualKey(UINT virtualKey);
// Turns the widget's Qt events into the window's messages.
void InstallEventBridge(QWidget* widget, HWND hwnd);
// Modifier keys a scripted action holds, as GetKeyState reports them meanwhile.
void SetHeldModifiers(bool ctrl, bool shift);
// Makes a top-level window the active one, with WM_ACTIVATE to it and the one before.
void ActivateWindow(HWND hwnd);
// Applies the size limits a resizable top-level window's WM_GETMINMAXINFO gives.
void ApplyTrackSize(WindowRecord& record);
// True while ShowWindow itself changes a window's state.
bool IsProgrammaticShow();
