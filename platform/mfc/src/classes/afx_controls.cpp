// Control classes: thin members over the control messages, plus the owner callbacks
// that reach the control's object through reflection.
#include "afxcmn.h"
#include "listbox_model.h"

// Gives the standard controls typed members, nearly all of which pack their arguments into one
// window message and cast the reply. In the other direction, owner messages arrive at
// OnChildNotify, which turns them into virtual calls such as DrawItem and passes what it doesn't
// know to CWnd. CListBox alone sends through its own Send, which picks between the real window and
// a ListBoxModel kept in the object. In that second case SelfOwner carries the model's compare and
// delete requests straight back to the same virtual members.
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

namespace {

// The owner messages every owner-drawn control takes through reflection.
template <class Control>
BOOL TakeOwnerMessage(Control& control, UINT message, LPARAM lParam, LRESULT* result) {
  // TRUE means the message was taken and the caller should stop there. Only the comparison writes
  // to *result, since its answer decides the sort order; the other three leave it as it was. Being
  // a template, it serves any control class that has these four members.
  switch (message) {
    case WM_DRAWITEM: control.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); return TRUE;
    case WM_MEASUREITEM: control.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); return TRUE;
    case WM_COMPAREITEM: *result = control.CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam)); return TRUE;
    case WM_DELETEITEM: control.DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam)); return TRUE;
    default: return FALSE;
  }
}

}  // namespace

// Button.
BOOL CButton::Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(u"BUTTON", caption, style, rect, parent, id);
}
int CButton::GetCheck() const { return (int)SendMessage(BM_GETCHECK); }
void CButton::SetCheck(int check) { SendMessage(BM_SETCHECK, check); }
UINT CButton::GetState() const { return (UINT)SendMessage(BM_GETSTATE); }
void CButton::SetState(BOOL highlight) { SendMessage(BM_SETSTATE, highlight); }
// The low 16 bits of a window style belong to the control class; the high bits are the general WS_
// flags and are masked off.
UINT CButton::GetButtonStyle() const { return GetStyle() & 0xFFFF; }
void CButton::SetButtonStyle(UINT style, BOOL redraw) { SendMessage(BM_SETSTYLE, style, redraw); }
// The default paints nothing, so an owner-drawn button needs a class that overrides this.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Drawing is the only owner message handled for a button, so the others go to the base class.
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  return TRUE;
}

// Static.
BOOL CStatic::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(u"STATIC", text, style, rect, parent, id);
}
// The reply is the icon shown before, which lets the caller restore or release it.
HICON CStatic::SetIcon(HICON icon) { return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon))); }
HICON CStatic::GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }
void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  return TRUE;
}

// Edit.
BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(u"EDIT", nullptr, style, rect, parent, id);
}
void CEdit::SetSel(int start, int end, BOOL noScroll) {
  // A range of 0 to -1 selects all the text, and a start of -1 removes the selection.
  SendMessage(EM_SETSEL, (WPARAM)start, end);
  // EM_SETSEL doesn't scroll by itself, so the caret could be left out of view without this second
  // message.
  if (!noScroll) SendMessage(EM_SCROLLCARET);
}
void CEdit::GetSel(int& start, int& end) const {
  // The positions come back through pointers because the packed reply has only 16 bits for each,
  // too few for a position such as 70000.
  DWORD s = 0, e = 0;
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  start = (int)s;
  end = (int)e;
}
// The text goes in at the caret when nothing is selected. With canUndo false the user can't undo
// the change.
void CEdit::ReplaceSel(LPCWSTR text, BOOL canUndo) { SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text)); }
void CEdit::LimitText(int max) { SendMessage(EM_LIMITTEXT, max); }
// Sends the same message as LimitText. The limit applies to typing and doesn't shorten text
// already there.
void CEdit::SetLimitText(UINT max) { SendMessage(EM_LIMITTEXT, max); }
UINT CEdit::GetLimitText() const { return (UINT)SendMessage(EM_GETLIMITTEXT); }
BOOL CEdit::SetReadOnly(BOOL readOnly) { return (BOOL)SendMessage(EM_SETREADONLY, readOnly); }
int CEdit::GetLineCount() const { return (int)SendMessage(EM_GETLINECOUNT); }
// A line of -1 stands for the line holding the caret. The reply is -1 when the line number is past
// the end.
int CEdit::LineIndex(int line) const { return (int)SendMessage(EM_LINEINDEX, (WPARAM)line); }
int CEdit::LineLength(int charIndex) const { return (int)SendMessage(EM_LINELENGTH, (WPARAM)charIndex); }
int CEdit::LineFromChar(int charIndex) const { return (int)SendMessage(EM_LINEFROMCHAR, (WPARAM)charIndex); }
BOOL CEdit::GetModify() const { return (BOOL)SendMessage(EM_GETMODIFY); }
void CEdit::SetModify(BOOL modified) { SendMessage(EM_SETMODIFY, modified); }
void CEdit::Copy() { SendMessage(WM_COPY); }

// Combo box.
BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(u"COMBOBOX", nullptr, style, rect, parent, id);
}
// Returns the index the text landed at, which in a sorted combo box need not be the last, or a
// negative value on failure.
int CComboBox::AddString(LPCWSTR text) { return (int)SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
int CComboBox::InsertString(int index, LPCWSTR text) {
  // An index of -1 appends. Unlike AddString, this puts the text where it is told even if the
  // combo box is sorted.
  return (int)SendMessage(CB_INSERTSTRING, (WPARAM)index, reinterpret_cast<LPARAM>(text));
}
int CComboBox::DeleteString(UINT index) { return (int)SendMessage(CB_DELETESTRING, index); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
int CComboBox::GetCount() const { return (int)SendMessage(CB_GETCOUNT); }
int CComboBox::GetCurSel() const { return (int)SendMessage(CB_GETCURSEL); }
int CComboBox::SetCurSel(int index) { return (int)SendMessage(CB_SETCURSEL, (WPARAM)index); }
int CComboBox::GetLBText(int index, LPWSTR buffer) const {
  // Nothing here limits the copy, so the buffer must hold GetLBTextLen(index) + 1 units.
  return (int)SendMessage(CB_GETLBTEXT, (WPARAM)index, reinterpret_cast<LPARAM>(buffer));
}
void CComboBox::GetLBText(int index, CString& text) const {
  int length = GetLBTextLen(index);
  // A bad index gives CB_ERR, which is -1; without this test it would be used as a buffer size.
  if (length < 0) {
    text.Empty();
    return;
  }
  // The extra unit takes the terminating null: for "Green" the length is 5 and the buffer 6.
  // ReleaseBuffer then finds the null and sets the length back to 5.
  GetLBText(index, text.GetBufferSetLength(length + 1));
  text.ReleaseBuffer();
}
int CComboBox::GetLBTextLen(int index) const { return (int)SendMessage(CB_GETLBTEXTLEN, (WPARAM)index); }
int CComboBox::FindString(int startAfter, LPCWSTR text) const {
  // Matches the start of an item, ignoring case. The search begins after startAfter and wraps
  // round, so -1 searches from the top.
  return (int)SendMessage(CB_FINDSTRING, (WPARAM)startAfter, reinterpret_cast<LPARAM>(text));
}
int CComboBox::FindStringExact(int startAfter, LPCWSTR text) const {
  return (int)SendMessage(CB_FINDSTRINGEXACT, (WPARAM)startAfter, reinterpret_cast<LPARAM>(text));
}
int CComboBox::SelectString(int startAfter, LPCWSTR text) {
  // Searches as FindString does, but also selects the item it finds; on a miss the selection stays
  // as it was.
  return (int)SendMessage(CB_SELECTSTRING, (WPARAM)startAfter, reinterpret_cast<LPARAM>(text));
}
DWORD_PTR CComboBox::GetItemData(int index) const { return (DWORD_PTR)SendMessage(CB_GETITEMDATA, (WPARAM)index); }
int CComboBox::SetItemData(int index, DWORD_PTR data) { return (int)SendMessage(CB_SETITEMDATA, (WPARAM)index, (LPARAM)data); }
// Both positions share one parameter, 16 bits each. An end of -1 selects through to the end of the
// text.
BOOL CComboBox::SetEditSel(int start, int end) { return (BOOL)SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(start, end)); }
DWORD CComboBox::GetEditSel() const { return (DWORD)SendMessage(CB_GETEDITSEL); }
BOOL CComboBox::LimitText(int max) { return (BOOL)SendMessage(CB_LIMITTEXT, (WPARAM)max); }
void CComboBox::ShowDropDown(BOOL show) { SendMessage(CB_SHOWDROPDOWN, show); }
BOOL CComboBox::GetDroppedState() const { return (BOOL)SendMessage(CB_GETDROPPEDSTATE); }
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// Zero calls all items equal, so a sorted owner-drawn combo box without strings needs an override
// to get a real order.
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The owner messages are tried first; the base class is called only if none of them matched.
  return TakeOwnerMessage(*this, message, lParam, result) || CWnd::OnChildNotify(message, wParam, lParam, result);
}

// List box. Without a window the messages go to the object's own model, and the
// owner callbacks come straight back to the object.
namespace {

// Connects the model to the list object it lives in. It holds just a reference, so it is cheap to
// build on the stack for one call and must not outlive the list.
class SelfOwner : public ListBoxOwner {
 public:
  explicit SelfOwner(CListBox& listBox) : m_listBox(listBox) {}
  int CompareItems(COMPAREITEMSTRUCT& compare) override { return m_listBox.CompareItem(&compare); }
  void DeleteItem(DELETEITEMSTRUCT& item) override { m_listBox.DeleteItem(&item); }

 private:
  CListBox& m_listBox;
};

}  // namespace

CListBox::CListBox() = default;

CListBox::~CListBox() {
  // A list that never worked without a window has no model, and so nothing to clear. Resetting
  // through Handle, instead of just dropping the model, gives it an owner to call while the items
  // go.
  if (m_detached) {
    SelfOwner owner(*this);
    m_detached->Handle(LB_RESETCONTENT, 0, 0, owner);
  }
}

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(u"LISTBOX", nullptr, style, rect, parent, id);
}

void CListBox::SetModelStyle(DWORD style) {
  // Created on demand so that the style can be set before the first message. Only the model's
  // style changes here, not that of a window.
  if (!m_detached) m_detached = std::make_unique<ListBoxModel>();
  m_detached->style = style;
}

LRESULT CListBox::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
  // The window wins whenever there is one. The choice is made on every call, so messages sent
  // before and after m_hWnd is set reach different stores.
  if (m_hWnd) return ::SendMessage(m_hWnd, message, wParam, lParam);
  // The model is created on first use, and that first use may be a const getter such as GetCount,
  // hence the cast.
  auto* self = const_cast<CListBox*>(this);
  if (!self->m_detached) self->m_detached = std::make_unique<ListBoxModel>();
  SelfOwner owner(*self);
  return self->m_detached->Handle(message, wParam, lParam, owner);
}

int CListBox::AddString(LPCWSTR text) { return (int)Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
int CListBox::InsertString(int index, LPCWSTR text) { return (int)Send(LB_INSERTSTRING, (WPARAM)index, reinterpret_cast<LPARAM>(text)); }
// The reply is the number of items left, or LB_ERR for a bad index.
int CListBox::DeleteString(UINT index) { return (int)Send(LB_DELETESTRING, index); }
void CListBox::ResetContent() { Send(LB_RESETCONTENT); }
int CListBox::GetCount() const { return (int)Send(LB_GETCOUNT); }
int CListBox::GetText(int index, LPWSTR buffer) const { return (int)Send(LB_GETTEXT, (WPARAM)index, reinterpret_cast<LPARAM>(buffer)); }
void CListBox::GetText(int index, CString& text) const {
  // The length is needed twice, first to size the buffer and then to fix the final length. For
  // "Fig" it is 3, so with 8-byte pointers the buffer gets the larger of 4 and 8 units.
  int length = GetTextLen(index);
  if (length < 0) {
    text.Empty();
    return;
  }
  // Room for item data too, when the list keeps no strings.
  GetText(index, text.GetBufferSetLength(std::max<int>(length + 1, sizeof(ULONG_PTR))));
  // The length is passed explicitly because copied item data need not end in a null that
  // ReleaseBuffer could find.
  text.ReleaseBuffer(length);
}
int CListBox::GetTextLen(int index) const { return (int)Send(LB_GETTEXTLEN, (WPARAM)index); }
int CListBox::FindString(int startAfter, LPCWSTR text) const {
  return (int)Send(LB_FINDSTRING, (WPARAM)startAfter, reinterpret_cast<LPARAM>(text));
}
int CListBox::FindStringExact(int startAfter, LPCWSTR text) const {
  return (int)Send(LB_FINDSTRINGEXACT, (WPARAM)startAfter, reinterpret_cast<LPARAM>(text));
}
int CListBox::SelectString(int startAfter, LPCWSTR text) {
  return (int)Send(LB_SELECTSTRING, (WPARAM)startAfter, reinterpret_cast<LPARAM>(text));
}
// A failure is LB_ERR cast to an unsigned type, so it looks the same as stored data of that value.
DWORD_PTR CListBox::GetItemData(int index) const { return (DWORD_PTR)Send(LB_GETITEMDATA, (WPARAM)index); }
int CListBox::SetItemData(int index, DWORD_PTR data) { return (int)Send(LB_SETITEMDATA, (WPARAM)index, (LPARAM)data); }
// Gives -1 when nothing is selected, so callers test for a negative value before using it as an
// index.
int CListBox::GetCurSel() const { return (int)Send(LB_GETCURSEL); }
int CListBox::SetCurSel(int index) { return (int)Send(LB_SETCURSEL, (WPARAM)index); }
int CListBox::GetSel(int index) const { return (int)Send(LB_GETSEL, (WPARAM)index); }
// This message takes its arguments the other way round from its neighbours: the flag comes first
// and the index second. It applies to multiple-selection lists, where an index of -1 means all
// items.
int CListBox::SetSel(int index, BOOL select) { return (int)Send(LB_SETSEL, select, index); }
int CListBox::GetSelCount() const { return (int)Send(LB_GETSELCOUNT); }
int CListBox::GetSelItems(int max, LPINT items) const { return (int)Send(LB_GETSELITEMS, (WPARAM)max, reinterpret_cast<LPARAM>(items)); }
int CListBox::GetTopIndex() const { return (int)Send(LB_GETTOPINDEX); }
int CListBox::SetTopIndex(int index) { return (int)Send(LB_SETTOPINDEX, (WPARAM)index); }
int CListBox::GetCaretIndex() const { return (int)Send(LB_GETCARETINDEX); }
int CListBox::SetCaretIndex(int index, BOOL scroll) { return (int)Send(LB_SETCARETINDEX, (WPARAM)index, !scroll); }
int CListBox::GetItemRect(int index, LPRECT rect) const { return (int)Send(LB_GETITEMRECT, (WPARAM)index, reinterpret_cast<LPARAM>(rect)); }
UINT CListBox::ItemFromPoint(CPoint point, BOOL& outside) const {
  LRESULT hit = Send(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
  // The reply packs two answers: a hit of 0x00010003 means item 3 is the nearest, but the point
  // lies outside the list.
  outside = HIWORD(hit);
  return LOWORD(hit);
}
// The index matters only for lists with variable row heights; for others it should be 0.
int CListBox::SetItemHeight(int index, UINT height) { return (int)Send(LB_SETITEMHEIGHT, (WPARAM)index, height); }
int CListBox::GetItemHeight(int index) const { return (int)Send(LB_GETITEMHEIGHT, (WPARAM)index); }
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}
// Returning -1 asks the list to handle the key in its usual way; an override can return -2 to say
// it has done all the work, or an index to act on.
int CListBox::CharToItem(UINT, UINT) { return -1; }
int CListBox::VKeyToItem(UINT, UINT) { return -1; }
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The two keyboard messages below aren't in the shared helper because they belong to list boxes
  // alone. Both carry the key in the low word and the caret position in the high word.
  if (TakeOwnerMessage(*this, message, lParam, result)) return TRUE;
  switch (message) {
    case WM_CHARTOITEM: *result = CharToItem(LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_VKEYTOITEM: *result = VKeyToItem(LOWORD(wParam), HIWORD(wParam)); return TRUE;
    default: return CWnd::OnChildNotify(message, wParam, lParam, result);
  }
}

// Progress bar.
BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(PROGRESS_CLASSW, nullptr, style, rect, parent, id);
}
// Both limits are packed into 16 bits each, so a range up to 100000 needs SetRange32.
void CProgressCtrl::SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
void CProgressCtrl::SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, (WPARAM)lower, upper); }
void CProgressCtrl::GetRange(int& lower, int& upper) const {
  // Zeroed first, so both limits read as 0 if the message isn't answered. The limits are taken
  // from the structure, since the reply itself carries only one of them.
  PBRANGE range{};
  SendMessage(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
  lower = range.iLow;
  upper = range.iHigh;
}
int CProgressCtrl::GetPos() const { return (int)SendMessage(PBM_GETPOS); }
// Returns the position before the change, as OffsetPos and StepIt do.
int CProgressCtrl::SetPos(int pos) { return (int)SendMessage(PBM_SETPOS, (WPARAM)pos); }
int CProgressCtrl::OffsetPos(int delta) { return (int)SendMessage(PBM_DELTAPOS, (WPARAM)delta); }
int CProgressCtrl::SetStep(int step) { return (int)SendMessage(PBM_SETSTEP, (WPARAM)step); }
// Moves by the amount given to SetStep, and starts again from the lower limit after passing the
// upper one.
int CProgressCtrl::StepIt() { return (int)SendMessage(PBM_STEPIT); }
