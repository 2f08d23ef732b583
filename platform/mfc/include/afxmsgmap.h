// Message maps: the tables that route window messages, commands and notifications to
// member functions, the command target that walks them, and the ON_* entry macros.
#pragma once
#include "afx.h"
#include "winuser.h"

// Turns tables written with macros into calls of member functions. BEGIN_MESSAGE_MAP opens a
// static array for one class, the ON_ macros add rows of message, code, id range and thunk, and
// END_MESSAGE_MAP closes the array and links it to the base class's map. For dispatch, an
// AFX_MSGARGS travels to the thunk of a matching row, which unpacks the parameters, calls the
// handler on the derived object and may leave a result in the same record. Derived maps come
// before base maps and rows count in written order, so both decide which handler runs.
class CCmdUI;

// What a handler thunk receives: the message, its parameters, the result slot and the
// extra record (CCmdUI* for command updates, NMHDR* for notifications).
struct AFX_MSGARGS {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // Written by the AFX_MSG_RESULT_ thunks and, through a pointer, by notification handlers. Other
  // thunks leave it alone, so the dispatching code must give it a start value.
  LRESULT result;
  // The id that actually arrived, which range handlers need because their row holds only the
  // bounds.
  UINT id;
  // Untyped, and the thunks cast it back unchecked: a CCmdUI* must be stored for command updates
  // and an NMHDR* for notifications.
  void* extra;
};

// A handler thunk: calls the member function; FALSE means "not handled, keep routing".
class CCmdTarget;
// A plain function pointer, so the lambdas in the ON_ macros may not capture anything; whatever a
// handler needs has to travel in AFX_MSGARGS.
typedef BOOL (*AFX_PMSG)(CCmdTarget*, AFX_MSGARGS&);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;
  // Stays 0 for plain window messages, which have no notification code.
  UINT nCode;
  UINT nID;
  // Inclusive upper bound: macros for a single id store the same value here as in nID.
  UINT nLastID;
  AFX_PMSG pfn;
};

struct AFX_MSGMAP {
  // A function rather than a pointer to the map, so a map can name its base without depending on
  // the order in which static objects are initialised.
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  // No length is stored; the row with a null pfn written by END_MESSAGE_MAP marks the end.
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Command codes carried in OnCmdMsg; reflected messages are offset by WM_REFLECT_BASE.
#define CN_COMMAND 0
// The cast gives 0xFFFFFFFF, which is what -1 in OnCmdMsg's int nCode becomes when converted to
// UINT.
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
// Keeps reflected messages apart from direct ones: WM_NOTIFY, 0x004E, becomes 0xBC4E, so a
// control's own row cannot match a notification coming from one of its children.
#define WM_REFLECT_BASE 0xBC00

// A command target owns a message map and dispatches commands through it.
class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  // Virtual, so a search started in base class code still begins with the map of the object's real
  // class.
  virtual const AFX_MSGMAP* GetMessageMap() const;
  static const AFX_MSGMAP* GetThisMessageMap();
  // Routes a command (nCode CN_COMMAND) or a command update (CN_UPDATE_COMMAND_UI with
  // extra = CCmdUI*) to the first matching map entry.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* extra, void* handlerInfo);
  // Finds the first entry for message/code/id in this object's maps, base maps last.
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, UINT code, UINT id) const;
  // Calls the entries that match, in map order, until one handles the message.
  BOOL DispatchEntries(UINT message, UINT code, UINT id, AFX_MSGARGS& args);
};

#define afx_msg

// Leaves the access level at protected for whatever is declared after it, and already ends in a
// semicolon. The static function can be protected because derived maps still may take its address.
#define DECLARE_MESSAGE_MAP()                          \
 protected:                                            \
  static const AFX_MSGMAP* GetThisMessageMap();        \
  const AFX_MSGMAP* GetMessageMap() const override;

// The ThisClass and TheBaseClass aliases exist only inside this function; the ON_ macros rely on
// ThisClass, so they compile only between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP. The rows bring
// their own trailing commas.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                   \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                              \
    using ThisClass [[maybe_unused]] = theClass;                                 \
    using TheBaseClass = baseClass;                                              \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                        \
  {0, 0, 0, 0, nullptr}};                                                        \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                          \
  }

// Building blocks: an entry whose thunk runs `call` on the derived object `p`.
#define AFX_MSG_ENTRY_(msg, code, nId, nLastId, call) \
  {(UINT)(msg), (UINT)(code), (UINT)(nId), (UINT)(nLastId), [](CCmdTarget* t, AFX_MSGARGS& a) -> BOOL { ThisClass* p = static_cast<ThisClass*>(t); (void)a; call; return TRUE; }},
// For handlers whose return value answers the message. The thunk still reports the message as
// handled whatever that value is, so returning 0 or FALSE does not continue the routing.
#define AFX_MSG_RESULT_(msg, call) AFX_MSG_ENTRY_(msg, 0, 0, 0, a.result = (LRESULT)(call))

// Commands, command ranges, command updates and control notifications.
#define ON_COMMAND(nId, fn) AFX_MSG_ENTRY_(WM_COMMAND, CN_COMMAND, nId, nId, (p->*(fn))())
// With bounds 100 and 109, command 104 calls fn(104), so one handler can serve the whole range.
#define ON_COMMAND_RANGE(nId, nLastId, fn) AFX_MSG_ENTRY_(WM_COMMAND, CN_COMMAND, nId, nLastId, (p->*(fn))(a.id))
#define ON_UPDATE_COMMAND_UI(nId, fn) AFX_MSG_ENTRY_(WM_COMMAND, CN_UPDATE_COMMAND_UI, nId, nId, (p->*(fn))(static_cast<CCmdUI*>(a.extra)))
#define ON_UPDATE_COMMAND_UI_RANGE(nId, nLastId, fn) AFX_MSG_ENTRY_(WM_COMMAND, CN_UPDATE_COMMAND_UI, nId, nLastId, (p->*(fn))(static_cast<CCmdUI*>(a.extra)))
#define ON_CONTROL(code, nId, fn) AFX_MSG_ENTRY_(WM_COMMAND, code, nId, nId, (p->*(fn))())
#define ON_CONTROL_RANGE(code, nId, nLastId, fn) AFX_MSG_ENTRY_(WM_COMMAND, code, nId, nLastId, (p->*(fn))(a.id))
// BN_CLICKED is 0, the same as CN_COMMAND, so this row equals an ON_COMMAND row for the same id;
// if a map has both, the earlier one takes the click.
#define ON_BN_CLICKED(nId, fn) ON_CONTROL(BN_CLICKED, nId, fn)
#define ON_BN_DOUBLECLICKED(nId, fn) ON_CONTROL(BN_DOUBLECLICKED, nId, fn)
#define ON_EN_CHANGE(nId, fn) ON_CONTROL(EN_CHANGE, nId, fn)
#define ON_EN_SETFOCUS(nId, fn) ON_CONTROL(EN_SETFOCUS, nId, fn)
#define ON_EN_KILLFOCUS(nId, fn) ON_CONTROL(EN_KILLFOCUS, nId, fn)
#define ON_CBN_SELCHANGE(nId, fn) ON_CONTROL(CBN_SELCHANGE, nId, fn)
#define ON_CBN_EDITCHANGE(nId, fn) ON_CONTROL(CBN_EDITCHANGE, nId, fn)
#define ON_CBN_DROPDOWN(nId, fn) ON_CONTROL(CBN_DROPDOWN, nId, fn)
#define ON_CBN_CLOSEUP(nId, fn) ON_CONTROL(CBN_CLOSEUP, nId, fn)
#define ON_CBN_SELENDOK(nId, fn) ON_CONTROL(CBN_SELENDOK, nId, fn)
#define ON_CBN_KILLFOCUS(nId, fn) ON_CONTROL(CBN_KILLFOCUS, nId, fn)
// LBN_SELCHANGE and CBN_SELCHANGE are both 1, so only the control id separates list box rows from
// combo box rows.
#define ON_LBN_SELCHANGE(nId, fn) ON_CONTROL(LBN_SELCHANGE, nId, fn)
#define ON_LBN_DBLCLK(nId, fn) ON_CONTROL(LBN_DBLCLK, nId, fn)
#define ON_STN_CLICKED(nId, fn) ON_CONTROL(STN_CLICKED, nId, fn)
// The cast to UINT in the row lets negative notification codes be stored: -2 becomes 0xFFFFFFFE.
#define ON_NOTIFY(code, nId, fn) AFX_MSG_ENTRY_(WM_NOTIFY, code, nId, nId, (p->*(fn))(static_cast<NMHDR*>(a.extra), &a.result))
#define ON_NOTIFY_RANGE(code, nId, nLastId, fn) AFX_MSG_ENTRY_(WM_NOTIFY, code, nId, nLastId, (p->*(fn))(a.id, static_cast<NMHDR*>(a.extra), &a.result))
// Skips AFX_MSG_ENTRY_ because its fixed TRUE would hide the handler's answer; here a FALSE from
// the handler lets later matching rows and base maps have the notification.
#define ON_NOTIFY_EX(code, nId, fn) \
  {(UINT)WM_NOTIFY, (UINT)(code), (UINT)(nId), (UINT)(nId), [](CCmdTarget* t, AFX_MSGARGS& a) -> BOOL { return (static_cast<ThisClass*>(t)->*(fn))(a.id, static_cast<NMHDR*>(a.extra), &a.result); }},

// Messages reflected back to the control that sent them.
#define ON_CONTROL_REFLECT(code, fn) AFX_MSG_ENTRY_(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, (p->*(fn))())
// The ids are 0 in reflected rows, since the control is handling its own message and needs no id
// to find the sender.
#define ON_WM_CTLCOLOR_REFLECT() AFX_MSG_ENTRY_(WM_REFLECT_BASE + WM_CTLCOLORSTATIC, 0, 0, 0, a.result = (LRESULT)p->CtlColor(CDC::FromHandle((HDC)a.wParam), CTLCOLOR_STATIC))
#define ON_NOTIFY_REFLECT(code, fn) AFX_MSG_ENTRY_(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, (p->*(fn))(static_cast<NMHDR*>(a.extra), &a.result))

// Any message to a handler LRESULT fn(WPARAM, LPARAM).
#define ON_MESSAGE(msg, fn) AFX_MSG_RESULT_(msg, (p->*(fn))(a.wParam, a.lParam))

// Window messages with their cracked parameters.
#define ON_WM_CREATE() AFX_MSG_RESULT_(WM_CREATE, p->OnCreate(reinterpret_cast<LPCREATESTRUCT>(a.lParam)))
#define ON_WM_DESTROY() AFX_MSG_ENTRY_(WM_DESTROY, 0, 0, 0, p->OnDestroy())
#define ON_WM_SIZE() AFX_MSG_ENTRY_(WM_SIZE, 0, 0, 0, p->OnSize((UINT)a.wParam, (SHORT)LOWORD(a.lParam), (SHORT)HIWORD(a.lParam)))
// The SHORT casts keep the sign of coordinates: a low word of 0xFFF6 arrives as -10, not 65526.
#define ON_WM_MOVE() AFX_MSG_ENTRY_(WM_MOVE, 0, 0, 0, p->OnMove((SHORT)LOWORD(a.lParam), (SHORT)HIWORD(a.lParam)))
#define ON_WM_ACTIVATE() AFX_MSG_ENTRY_(WM_ACTIVATE, 0, 0, 0, p->OnActivate(LOWORD(a.wParam), CWnd::FromHandle((HWND)a.lParam), (BOOL)HIWORD(a.wParam)))
#define ON_WM_ENABLE() AFX_MSG_ENTRY_(WM_ENABLE, 0, 0, 0, p->OnEnable((BOOL)a.wParam))
#define ON_WM_PAINT() AFX_MSG_ENTRY_(WM_PAINT, 0, 0, 0, p->OnPaint())
#define ON_WM_ERASEBKGND() AFX_MSG_RESULT_(WM_ERASEBKGND, p->OnEraseBkgnd(CDC::FromHandle((HDC)a.wParam)))
#define ON_WM_CLOSE() AFX_MSG_ENTRY_(WM_CLOSE, 0, 0, 0, p->OnClose())
#define ON_WM_SHOWWINDOW() AFX_MSG_ENTRY_(WM_SHOWWINDOW, 0, 0, 0, p->OnShowWindow((BOOL)a.wParam, (UINT)a.lParam))
#define ON_WM_SETFOCUS() AFX_MSG_ENTRY_(WM_SETFOCUS, 0, 0, 0, p->OnSetFocus(CWnd::FromHandle((HWND)a.wParam)))
#define ON_WM_KILLFOCUS() AFX_MSG_ENTRY_(WM_KILLFOCUS, 0, 0, 0, p->OnKillFocus(CWnd::FromHandle((HWND)a.wParam)))
#define ON_WM_GETMINMAXINFO() AFX_MSG_ENTRY_(WM_GETMINMAXINFO, 0, 0, 0, p->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(a.lParam)))
#define ON_WM_DRAWITEM() AFX_MSG_ENTRY_(WM_DRAWITEM, 0, 0, 0, p->OnDrawItem((int)a.wParam, reinterpret_cast<LPDRAWITEMSTRUCT>(a.lParam)))
#define ON_WM_MEASUREITEM() AFX_MSG_ENTRY_(WM_MEASUREITEM, 0, 0, 0, p->OnMeasureItem((int)a.wParam, reinterpret_cast<LPMEASUREITEMSTRUCT>(a.lParam)))
#define ON_WM_COMPAREITEM() AFX_MSG_RESULT_(WM_COMPAREITEM, p->OnCompareItem((int)a.wParam, reinterpret_cast<LPCOMPAREITEMSTRUCT>(a.lParam)))
#define ON_WM_DELETEITEM() AFX_MSG_ENTRY_(WM_DELETEITEM, 0, 0, 0, p->OnDeleteItem((int)a.wParam, reinterpret_cast<LPDELETEITEMSTRUCT>(a.lParam)))
#define ON_WM_CHARTOITEM() AFX_MSG_RESULT_(WM_CHARTOITEM, p->OnCharToItem(LOWORD(a.wParam), (CListBox*)CWnd::FromHandle((HWND)a.lParam), HIWORD(a.wParam)))
// Splits lParam into repeat count and flags: 0x01480001 gives repeat 1 and flags 0x0148.
#define ON_WM_KEYDOWN() AFX_MSG_ENTRY_(WM_KEYDOWN, 0, 0, 0, p->OnKeyDown((UINT)a.wParam, LOWORD(a.lParam), HIWORD(a.lParam)))
#define ON_WM_KEYUP() AFX_MSG_ENTRY_(WM_KEYUP, 0, 0, 0, p->OnKeyUp((UINT)a.wParam, LOWORD(a.lParam), HIWORD(a.lParam)))
#define ON_WM_CHAR() AFX_MSG_ENTRY_(WM_CHAR, 0, 0, 0, p->OnChar((UINT)a.wParam, LOWORD(a.lParam), HIWORD(a.lParam)))
// The row matches WM_CTLCOLORSTATIC and the kind passed is constant, so a handler must tell
// controls apart by its window argument.
#define ON_WM_CTLCOLOR() AFX_MSG_RESULT_(WM_CTLCOLORSTATIC, p->OnCtlColor(CDC::FromHandle((HDC)a.wParam), CWnd::FromHandle((HWND)a.lParam), CTLCOLOR_STATIC))
#define ON_WM_GETDLGCODE() AFX_MSG_RESULT_(WM_GETDLGCODE, p->OnGetDlgCode())
#define ON_WM_TIMER() AFX_MSG_ENTRY_(WM_TIMER, 0, 0, 0, p->OnTimer((UINT_PTR)a.wParam))
#define ON_WM_SYSCOMMAND() AFX_MSG_ENTRY_(WM_SYSCOMMAND, 0, 0, 0, p->OnSysCommand((UINT)a.wParam, a.lParam))
#define ON_WM_INITMENUPOPUP() AFX_MSG_ENTRY_(WM_INITMENUPOPUP, 0, 0, 0, p->OnInitMenuPopup(CMenu::FromHandle((HMENU)a.wParam), LOWORD(a.lParam), (BOOL)HIWORD(a.lParam)))
#define ON_WM_CONTEXTMENU() AFX_MSG_ENTRY_(WM_CONTEXTMENU, 0, 0, 0, p->OnContextMenu(CWnd::FromHandle((HWND)a.wParam), CPoint(a.lParam)))
#define ON_WM_NCHITTEST() AFX_MSG_RESULT_(WM_NCHITTEST, p->OnNcHitTest(CPoint(a.lParam)))
#define ON_WM_SETCURSOR() AFX_MSG_RESULT_(WM_SETCURSOR, p->OnSetCursor(CWnd::FromHandle((HWND)a.wParam), LOWORD(a.lParam), HIWORD(a.lParam)))
#define ON_WM_MOUSEMOVE() AFX_MSG_ENTRY_(WM_MOUSEMOVE, 0, 0, 0, p->OnMouseMove((UINT)a.wParam, CPoint(a.lParam)))
#define ON_WM_LBUTTONDOWN() AFX_MSG_ENTRY_(WM_LBUTTONDOWN, 0, 0, 0, p->OnLButtonDown((UINT)a.wParam, CPoint(a.lParam)))
#define ON_WM_LBUTTONUP() AFX_MSG_ENTRY_(WM_LBUTTONUP, 0, 0, 0, p->OnLButtonUp((UINT)a.wParam, CPoint(a.lParam)))
#define ON_WM_LBUTTONDBLCLK() AFX_MSG_ENTRY_(WM_LBUTTONDBLCLK, 0, 0, 0, p->OnLButtonDblClk((UINT)a.wParam, CPoint(a.lParam)))
#define ON_WM_RBUTTONDOWN() AFX_MSG_ENTRY_(WM_RBUTTONDOWN, 0, 0, 0, p->OnRButtonDown((UINT)a.wParam, CPoint(a.lParam)))
#define ON_WM_RBUTTONUP() AFX_MSG_ENTRY_(WM_RBUTTONUP, 0, 0, 0, p->OnRButtonUp((UINT)a.wParam, CPoint(a.lParam)))
// The wheel delta is signed: a high word of 0xFF88 arrives as -120, while the low word carries the
// key flags.
#define ON_WM_MOUSEWHEEL() AFX_MSG_RESULT_(WM_MOUSEWHEEL, p->OnMouseWheel(LOWORD(a.wParam), (SHORT)HIWORD(a.wParam), CPoint(a.lParam)))
