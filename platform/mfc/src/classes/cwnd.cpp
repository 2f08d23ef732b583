// CWnd: binding objects to handles, the message routing (maps, commands, notifications,
// reflection back to controls) and the window calls as members.
#include "afxwin.h"
#include "window_level.h"
#include "wnd_map.h"

// Ties an object to a window handle and routes the window's messages through it. Bind enters the
// object in the permanent map and puts AfxWndProc in front of the window's former procedure, kept
// in m_pfnSuper. AfxWndProc finds the object, records the current message and calls WindowProc,
// which tries OnWndMsg and then DefWindowProc. Commands and notifications are offered to the child
// control's object before the parent's handlers, owner-draw messages after them. Default handlers
// send the recorded message on to the former procedure. WM_NCDESTROY ends the tie, and
// PostNcDestroy is the last call on the object.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// The message the innermost AfxWndProc is handling, for reflection.
thread_local const MSG* t_lastMsg = nullptr;

// The child window an owner-draw or notification message is about.
HWND ControlOfMessage(HWND parent, UINT message, WPARAM wParam, LPARAM lParam) {
  // Where the control is found depends on the message. Most of the structures hold its handle, but
  // the one for measuring has only the control's id, so the parent must look it up. The last group
  // passes the handle as lParam itself.
  switch (message) {
    case WM_DRAWITEM: return reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->hwndItem;
    case WM_COMPAREITEM: return reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam)->hwndItem;
    case WM_DELETEITEM: return reinterpret_cast<LPDELETEITEMSTRUCT>(lParam)->hwndItem;
    case WM_MEASUREITEM: return GetDlgItem(parent, (int)reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)->CtlID);
    case WM_CHARTOITEM:
    case WM_VKEYTOITEM:
    case WM_CTLCOLORSTATIC: return reinterpret_cast<HWND>(lParam);
    default: return nullptr;
  }
}

// Must name the same messages as ControlOfMessage: one missing here is not passed on by OnWndMsg,
// and one missing there yields no control.
bool IsOwnerMessage(UINT message) {
  return message == WM_DRAWITEM || message == WM_MEASUREITEM || message == WM_COMPAREITEM ||
         message == WM_DELETEITEM || message == WM_CHARTOITEM || message == WM_VKEYTOITEM ||
         message == WM_CTLCOLORSTATIC;
}

}  // namespace

struct WndInternals {
  // Messages go through AfxWndProc; the procedure before becomes the object's default one.
  static void Bind(CWnd* wnd, HWND hwnd) {
    wnd->m_hWnd = hwnd;
    // The map entry comes before the change of procedure, so the first message through AfxWndProc
    // already finds its object.
    SetPermanentWnd(hwnd, wnd);
    wnd->m_pfnSuper = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::AfxWndProc)));
    // If AfxWndProc was already in place, keeping it as the default procedure would make it call
    // itself without end. The window class's own procedure is used instead.
    if (wnd->m_pfnSuper == &CWnd::AfxWndProc) wnd->m_pfnSuper = ClassProcedure(hwnd);
  }
  static void BindCreated(HWND hwnd, void* wnd) { Bind(static_cast<CWnd*>(wnd), hwnd); }
};

// Arms the creation hook for one object, or disarms it with null. CreateEx relies on it for the
// binding and sets no handle itself.
void ExpectWindowFor(CWnd* wnd) { SetCreationHook(wnd ? &WndInternals::BindCreated : nullptr, wnd); }

CWnd::CWnd() = default;

CWnd::~CWnd() {
  // The map check leaves a window alone that no longer belongs to this object. Derived parts are
  // already destroyed here, so virtual calls made while the window goes resolve to CWnd's
  // versions; a derived class that needs its own cleanup must destroy the window earlier.
  if (m_hWnd && PermanentWnd(m_hWnd) == this) ::DestroyWindow(m_hWnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) { return IsWindowHandle(hwnd) ? PermanentWnd(hwnd) : nullptr; }

// Falls back to a temporary object for a window that has none of its own, so a live handle isn't
// refused as in FromHandlePermanent.
CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!IsWindowHandle(hwnd)) return nullptr;
  CWnd* wnd = PermanentWnd(hwnd);
  return wnd ? wnd : TemporaryWnd(hwnd);
}

// Unlike SubclassWindow, this leaves the window's procedure alone, so attaching doesn't bring the
// window's messages to the object. It fails if the handle is invalid, the window has an object
// already or this object has a window: the tie is one to one.
BOOL CWnd::Attach(HWND hwnd) {
  if (!IsWindowHandle(hwnd) || PermanentWnd(hwnd) || m_hWnd) return FALSE;
  SetPermanentWnd(hwnd, this);
  m_hWnd = hwnd;
  return TRUE;
}

// The window lives on and the caller gets its handle. If AfxWndProc is still its procedure,
// messages then find no object and go to the class procedure.
HWND CWnd::Detach() {
  HWND hwnd = m_hWnd;
  if (hwnd && PermanentWnd(hwnd) == this) SetPermanentWnd(hwnd, nullptr);
  m_hWnd = nullptr;
  return hwnd;
}

// Takes over an existing window with its messages. The conditions are those of Attach, and on
// failure nothing has changed.
BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!IsWindowHandle(hwnd) || PermanentWnd(hwnd) || m_hWnd) return FALSE;
  WndInternals::Bind(this, hwnd);
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  return parent && SubclassWindow(::GetDlgItem(parent->m_hWnd, (int)id));
}

HWND CWnd::UnsubclassWindow() {
  // The former procedure goes back while the handle is still known, as Detach clears it.
  if (m_hWnd && m_pfnSuper) SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  return Detach();
}

BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id, void*) {
  // WS_CHILD is forced, which makes CreateEx treat id as a child id.
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param) {
  if (m_hWnd) return FALSE;
  ExpectWindowFor(this);
  // The system uses one argument for both a menu and a child's id. A window without WS_CHILD gets
  // null here, so its id is ignored.
  HMENU menuOrId = (style & WS_CHILD) ? reinterpret_cast<HMENU>((uintptr_t)id) : nullptr;
  HWND hwnd = CreateWindowExW(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                              rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr, menuOrId, nullptr, param);
  // Disarmed after failure too, or the next window created could be bound to this object.
  ExpectWindowFor(nullptr);
  return hwnd != nullptr;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

void CWnd::OnFinalDestroy() {
  // Everything is cleared before PostNcDestroy, because an override may delete the object. Nothing
  // may touch a member after that call.
  if (m_hWnd && PermanentWnd(m_hWnd) == this) SetPermanentWnd(m_hWnd, nullptr);
  m_hWnd = nullptr;
  m_pfnSuper = nullptr;
  m_pCurrentMsg = nullptr;
  PostNcDestroy();
}

LRESULT CWnd::AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = PermanentWnd(hwnd);
  // A window whose object has been detached still arrives here and gets the behaviour of its
  // class.
  if (!wnd) return CallWindowProc(ClassProcedure(hwnd), hwnd, message, wParam, lParam);
  // This message bypasses WindowProc and the message map, so a class that wants to act on it
  // overrides PostNcDestroy.
  if (message == WM_NCDESTROY) {
    // The procedures below this object see the last message too (another module's object).
    if (wnd->m_pfnSuper) CallWindowProc(wnd->m_pfnSuper, hwnd, message, wParam, lParam);
    wnd->OnFinalDestroy();
    return 0;
  }
  if (message == WM_MOUSEMOVE && wnd->m_bToolTips) wnd->FilterToolTipMessage(CPoint(lParam));
  // The tooltip call can run other code that destroys the window or frees the object. The map is
  // asked by handle, so the check doesn't touch an object that may be gone.
  if (PermanentWnd(hwnd) != wnd) return 0;
  MSG msg{hwnd, message, wParam, lParam, 0, POINT{0, 0}};
  // Messages nest: a handler may send another one to the same window. The outer message is saved
  // so that Default still repeats the right one when control returns to its handler.
  const MSG* previous = wnd->m_pCurrentMsg;
  const MSG* previousLast = t_lastMsg;
  wnd->m_pCurrentMsg = &msg;
  t_lastMsg = &msg;
  LRESULT result = wnd->WindowProc(message, wParam, lParam);
  // The message lies on this stack frame, so the thread's pointer must be put back before
  // returning. It isn't part of the object and can be restored even if the object has gone.
  t_lastMsg = previousLast;
  // The object may have gone with its window while the message ran.
  if (PermanentWnd(hwnd) == wnd) wnd->m_pCurrentMsg = previous;
  return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // A FALSE from OnWndMsg means not handled; the result it left is then replaced by the default
  // procedure's.
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  // Commands and notifications leave here, before the map is searched by message number, because
  // their handlers are chosen by code and id.
  if (message == WM_COMMAND) return OnCommand(wParam, lParam);
  if (message == WM_NOTIFY) return OnNotify(wParam, lParam, result);
  AFX_MSGARGS args{message, wParam, lParam, 0, 0, nullptr};
  if (DispatchEntries(message, 0, 0, args)) {
    *result = args.result;
    return TRUE;
  }
  // Without a handler of its own, the owner passes owner-draw messages to the control.
  if (IsOwnerMessage(message)) {
    HWND control = ControlOfMessage(m_hWnd, message, wParam, lParam);
    CWnd* child = FromHandlePermanent(control);
    // Only a control with a permanent object can take the message. The test against this keeps a
    // window from passing a message to itself.
    if (child && child != this && child->OnChildNotify(message, wParam, lParam, result)) return TRUE;
  }
  // Reached only if no map entry took the message. It then still returns FALSE, so the default
  // procedure sees the message as well.
  if (message == WM_INITMENUPOPUP) OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam), HIWORD(lParam));
  return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A bound window goes on to the procedure it had before, which keeps a system control's own
  // behaviour. Without one, the system's default applies.
  if (m_pfnSuper) return CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  // Outside a message there is nothing to repeat, and the result is 0.
  if (!m_pCurrentMsg) return 0;
  return DefWindowProc(m_pCurrentMsg->message, m_pCurrentMsg->wParam, m_pCurrentMsg->lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  HWND control = reinterpret_cast<HWND>(lParam);
  // A command from a menu or an accelerator has no control handle, so it goes straight to
  // OnCmdMsg. For a control, its own object is asked first, and if that handles the command the
  // parent's handlers don't see it.
  CWnd* child = control ? FromHandlePermanent(control) : nullptr;
  LRESULT ignored = 0;
  if (child && child != this && child->OnChildNotify(WM_COMMAND, wParam, lParam, &ignored)) return TRUE;
  return OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header) return FALSE;
  CWnd* child = FromHandlePermanent(header->hwndFrom);
  if (child && child != this && child->OnChildNotify(WM_NOTIFY, 0, lParam, result)) return TRUE;
  // The entry must fit the notification's code and the sender's id, both taken from the header.
  // The header also goes along as the extra argument for the handler.
  AFX_MSGARGS args{WM_NOTIFY, 0, lParam, 0, (UINT)header->idFrom, header};
  if (!DispatchEntries(WM_NOTIFY, header->code, (UINT)header->idFrom, args)) return FALSE;
  *result = args.result;
  return TRUE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return ReflectChildNotify(message, wParam, lParam, result);
}

// Looks in the control's own map for a message its parent received. Adding WM_REFLECT_BASE keeps
// it apart from the same message sent to the control directly. The code comes from the high word
// for a command and from the header for a notification; for other messages it is 0.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  UINT code = 0;
  void* extra = nullptr;
  if (message == WM_COMMAND) code = HIWORD(wParam);
  if (message == WM_NOTIFY) {
    extra = reinterpret_cast<NMHDR*>(lParam);
    code = static_cast<NMHDR*>(extra)->code;
  }
  AFX_MSGARGS args{WM_REFLECT_BASE + message, wParam, lParam, 0, 0, extra};
  if (!DispatchEntries(WM_REFLECT_BASE + message, code, 0, args)) return FALSE;
  if (result) *result = args.result;
  return TRUE;
}

// Sends the message the thread is handling now, not one given by the caller, so it makes sense
// only while a handler runs. A null result means the caller doesn't need the answer.
BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result) {
  CWnd* wnd = FromHandlePermanent(child);
  if (!wnd || !t_lastMsg) return FALSE;
  LRESULT ignored = 0;
  return wnd->OnChildNotify(t_lastMsg->message, t_lastMsg->wParam, t_lastMsg->lParam, result ? result : &ignored);
}

// FALSE means the message was not used up and should be dispatched as usual.
BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

void CWnd::DoDataExchange(CDataExchange*) {}

void CWnd::PostNcDestroy() {}

// TRUE moves values from the controls to the members, FALSE the other way. A field that fails its
// check ends the exchange with a CUserException, which becomes FALSE here; fields exchanged before
// it keep their new values. Other exceptions pass through to the caller.
BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const CUserException&) {
    return FALSE;
  }
  return TRUE;
}

// Messages, timers.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}
LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(::GetDlgItem(m_hWnd, id), message, wParam, lParam);
}
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC callback) { return ::SetTimer(m_hWnd, id, elapseMs, callback); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

// Family.
CWnd* CWnd::GetParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_PARENT)); }
CWnd* CWnd::SetParent(CWnd* newParent) { return FromHandle(::SetParent(m_hWnd, newParent ? newParent->m_hWnd : nullptr)); }
// The system's GetParent gives the parent of a child window but the owner of a popup.
// CWnd::GetParent asks for GA_PARENT instead, which does not report owners.
CWnd* CWnd::GetOwner() const { return FromHandle(::GetParent(m_hWnd)); }
// GA_ROOT climbs the chain of parents and stops short of owners, so a dialog is its own top-level
// window.
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
CWnd* CWnd::GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
CWnd* CWnd::GetNextDlgGroupItem(CWnd* control, BOOL previous) const {
  return FromHandle(::GetNextDlgGroupItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

// Text and dialog items.
void CWnd::SetWindowText(LPCWSTR text) { ::SetWindowTextW(m_hWnd, text); }
int CWnd::GetWindowText(LPWSTR buffer, int size) const { return ::GetWindowTextW(m_hWnd, buffer, size); }
void CWnd::GetWindowText(CString& text) const {
  // The buffer has one more character for the terminating nul, which ReleaseBuffer then cuts off.
  // For "abc" it is 4 long and ends as 3. The cut also covers a reported length that was larger
  // than the text.
  int length = GetWindowTextLength();
  ::GetWindowTextW(m_hWnd, text.GetBufferSetLength(length + 1), length + 1);
  text.ReleaseBuffer();
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
void CWnd::SetDlgItemText(int id, LPCWSTR text) { ::SetDlgItemTextW(m_hWnd, id, text); }
int CWnd::GetDlgItemText(int id, CString& text) const {
  // Emptied first, so a missing item gives an empty text and 0 instead of the caller's old text.
  text.Empty();
  if (HWND item = ::GetDlgItem(m_hWnd, id)) FromHandle(item)->GetWindowText(text);
  return text.GetLength();
}
void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}
void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) { ::CheckRadioButton(m_hWnd, firstId, lastId, checkId); }
// Tries the ids in order, the last included, and returns 0 if no button is checked. The ids must
// therefore be consecutive, or other controls between them are asked too.
int CWnd::GetCheckedRadioButton(int firstId, int lastId) const {
  for (int id = firstId; id <= lastId; ++id) {
    if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
  }
  return 0;
}

// Styles.
DWORD CWnd::GetStyle() const { return (DWORD)GetWindowLongPtr(m_hWnd, GWL_STYLE); }
DWORD CWnd::GetExStyle() const { return (DWORD)GetWindowLongPtr(m_hWnd, GWL_EXSTYLE); }

namespace {

// Bits are removed before others are added, so one named in both ends up set: style 5 with 1
// removed and 2 added becomes 6. If nothing changes it returns FALSE and leaves the window
// untouched.
BOOL ModifyStyleBits(HWND hwnd, int index, DWORD remove, DWORD add, UINT swpFlags) {
  DWORD style = (DWORD)GetWindowLongPtr(hwnd, index);
  DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  SetWindowLongPtr(hwnd, index, changed);
  // The window keeps its place, size and order. The call is there for the caller's extra flags,
  // such as SWP_FRAMECHANGED, which makes a changed border take effect.
  if (swpFlags) ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
  return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) { return ModifyStyleBits(m_hWnd, GWL_STYLE, remove, add, swpFlags); }

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) {
  return ModifyStyleBits(m_hWnd, GWL_EXSTYLE, remove, add, swpFlags);
}

// Show, enable, focus.
BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
void CWnd::SetRedraw(BOOL redraw) { SendMessage(WM_SETREDRAW, redraw, 0); }
void CWnd::SetFont(CFont* font, BOOL redraw) {
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? static_cast<HFONT>(*font) : nullptr), redraw);
}
// Null means no font was set and the control draws with the system font.
CFont* CWnd::GetFont() const {
  HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  return font ? CFont::FromHandle(font) : nullptr;
}
HICON CWnd::SetIcon(HICON icon, BOOL big) {
  return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big, reinterpret_cast<LPARAM>(icon)));
}

// Geometry.
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
// Left and top, then right and bottom, lie next to each other in a RECT, so each pair can be
// converted as a POINT.
void CWnd::ScreenToClient(LPRECT rect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}
void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
void CWnd::ClientToScreen(LPRECT rect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) { ::MoveWindow(m_hWnd, x, y, width, height, repaint); }
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}
// A null insertAfter is HWND_TOP, so the window comes to the top of the order unless flags has
// SWP_NOZORDER.
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
  RECT own{};
  if (!::GetWindowRect(m_hWnd, &own)) return;
  RECT area{};
  HWND around = alternateOwner ? alternateOwner->m_hWnd : ::GetParent(m_hWnd);
  // Centring on a hidden or missing window would put this one at a place that means nothing to the
  // user, so the screen's work area is used.
  if (!around || !::IsWindowVisible(around) || !::GetWindowRect(around, &area)) {
    area = ScreenWorkArea();
  }
  // Half of the space left over goes before the window: 300 wide in an area from 0 to 1000 starts
  // at 350. A window larger than the area gets a negative offset and sticks out on both sides.
  POINT at{area.left + (area.right - area.left - (own.right - own.left)) / 2,
           area.top + (area.bottom - area.top - (own.bottom - own.top)) / 2};
  // Up to here the numbers are screen coordinates, but a child is placed relative to its parent's
  // client area.
  if (GetStyle() & WS_CHILD) ::ScreenToClient(::GetParent(m_hWnd), &at);
  ::SetWindowPos(m_hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const { return ::GetWindowPlacement(m_hWnd, placement); }
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement) { return ::SetWindowPlacement(m_hWnd, placement); }

// Each successful call needs a ReleaseDC on the same window. CClientDC does both through its
// lifetime.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }

int CWnd::ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(m_hWnd, dc->GetSafeHdc()) : 0; }

// Repaint.
void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT rect, HRGN region, UINT flags) { return ::RedrawWindow(m_hWnd, rect, region, flags); }

// Menus and boxes.
CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* menu) { return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr); }
int CWnd::MessageBox(LPCWSTR text, LPCWSTR caption, UINT type) {
  CWinApp* app = AfxGetApp();
  // Without a caption the application's name is the title; with no application object either, the
  // system picks its own.
  return ::MessageBoxW(m_hWnd, text, caption ? caption : (app ? app->m_pszAppName : nullptr), type);
}

// Default handlers: the message goes on to the default procedure.
int CWnd::OnCreate(LPCREATESTRUCT) { return (int)Default(); }
// These handlers drop their arguments because Default repeats the recorded message. An override
// that passes changed values to the base version therefore doesn't alter what the default
// procedure gets.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
UINT CWnd::OnGetDlgCode() { return (UINT)Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return (BOOL)Default(); }

// Owner-draw defaults: the control's object draws, measures, compares and deletes.
BOOL CWnd::ReflectToControl(LRESULT* result) {
  if (!t_lastMsg) return FALSE;
  HWND control = ControlOfMessage(m_hWnd, t_lastMsg->message, t_lastMsg->wParam, t_lastMsg->lParam);
  return control && control != m_hWnd && ReflectLastMsg(control, result);
}
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) {
  if (!ReflectToControl(nullptr)) Default();
}
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) {
  if (!ReflectToControl(nullptr)) Default();
}
int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT) {
  LRESULT result = 0;
  // The control's answer counts if it handled the message; only otherwise does the default
  // procedure give one.
  return ReflectToControl(&result) ? (int)result : (int)Default();
}
void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT) {
  if (!ReflectToControl(nullptr)) Default();
}
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) {
  LRESULT result = 0;
  // The brush travels as the message result, from the control's handler or from the default
  // procedure.
  return reinterpret_cast<HBRUSH>(ReflectToControl(&result) ? result : Default());
}
int CWnd::OnCharToItem(UINT, CListBox*, UINT) {
  // For a list box, -1 means that it should do its usual action for the key, so this is the answer
  // when the control has no handler. Default isn't called.
  LRESULT result = -1;
  return ReflectToControl(&result) ? (int)result : -1;
}

// Command state of a popup about to open: offered to this window's handlers.
void CWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
  // The system menu's commands belong to the system, so their state is left alone.
  if (!popup || sysMenu) return;
  CCmdUI state;
  state.m_pMenu = popup;
  state.m_nIndexMax = (UINT)popup->GetMenuItemCount();
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = popup->GetMenuItemID((int)state.m_nIndex);
    // 0 is a separator and -1 an item that opens a submenu. Neither has a command to update; a
    // submenu gets its own message when it opens.
    if (state.m_nID == 0 || state.m_nID == (UINT)-1) continue;
    // FALSE asks that items without a handler not be disabled for that reason.
    state.DoUpdate(this, FALSE);
  }
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr) { Attach(BeginPaint(m_hWnd, &m_ps)); }

CPaintDC::~CPaintDC() {
  // EndPaint gives the context back, so the handle is taken out first and the base destructor has
  // none left to delete.
  Detach();
  EndPaint(m_hWnd, &m_ps);
}

// A null window gives the context of the whole screen, and the destructor releases it with the
// same null handle.
CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr) { Attach(::GetDC(m_hWnd)); }

// Detach empties the object and returns the handle for the release, so the base class doesn't
// delete a borrowed context.
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

// This context covers the whole window with its frame and title, with the origin at the window's
// corner.
CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr) { Attach(::GetWindowDC(m_hWnd)); }

CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
