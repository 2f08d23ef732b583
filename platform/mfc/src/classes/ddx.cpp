// Dialog data exchange and validation.
#include <string>

#include "afxwin.h"

namespace {

// Texts of the validation boxes.
constexpr char16_t kEnterInteger[] = u"Please enter an integer.";
constexpr char16_t kEnterUnsigned[] = u"Please enter a positive integer.";

// Does not return: Fail throws once the box is closed, so callers need no return after it.
void FailWith(CDataExchange* dx, const CString& message) {
  AfxMessageBox(message, MB_ICONEXCLAMATION);
  dx->Fail();
}

HWND Control(CDataExchange* dx, int id) { return dx->PrepareCtrl(id); }

CString WindowText(HWND hwnd) {
  CString text;
  CWnd::FromHandle(hwnd)->GetWindowText(text);
  return text;
}

// Parses a whole decimal number (surrounding blanks allowed) into `value`.
bool ParseNumber(const CString& text, bool allowSign, long long& value) {
  // Trims a copy, so the caller's text keeps its blanks.
  std::string digits = CString(text).Trim().ToUtf8();
  if (digits.empty()) return false;
  size_t used = 0;
  try {
    // Throws on text without a leading number and on values beyond long long; both count as a
    // failed parse.
    value = std::stoll(digits, &used, 10);
  } catch (...) {
    return false;
  }
  // Refuses trailing characters: "12a" uses 2 of 3 characters, so it is no number.
  if (used != digits.size()) return false;
  return allowSign || digits[0] != '-';
}

// Every number type passes through long long, so the limits are tested before narrowing. For a
// UINT, 4294967295 is accepted, while 4294967296 parses but is refused. Each caller must give
// limits that fit T.
template <class T>
void ExchangeNumber(CDataExchange* dx, int id, T& value, bool allowSign, long long low, long long high) {
  HWND control = dx->PrepareEditCtrl(id);
  if (!dx->m_bSaveAndValidate) {
    SetWindowTextW(control, CString::FromInt((long long)value));
    return;
  }
  long long parsed = 0;
  // Empty text fails here too, so a number field cannot be left blank on saving.
  if (!ParseNumber(WindowText(control), allowSign, parsed) || parsed < low || parsed > high) {
    FailWith(dx, allowSign ? kEnterInteger : kEnterUnsigned);
  }
  // Reached only with a number in range; after a failure the member keeps its old value.
  value = (T)parsed;
}

// The buttons of a radio group: the control with the id, then the following buttons
// up to the next WS_GROUP.
std::vector<HWND> RadioGroup(HWND first) {
  std::vector<HWND> group;
  for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
    // The first button normally carries WS_GROUP itself, so only a later one ends the group.
    if (h != first && (GetWindowLongPtr(h, GWL_STYLE) & WS_GROUP)) break;
    // The button kind is a value in the low style bits, not a flag, so it is masked out and
    // compared whole.
    DWORD kind = (DWORD)GetWindowLongPtr(h, GWL_STYLE) & BS_TYPEMASK;
    if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) group.push_back(h);
  }
  return group;
}

}  // namespace

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

// Callers get a control that exists, because a missing id throws. The id is remembered for Fail
// and DDV_MaxChars, which act on the control prepared last; a validation must therefore directly
// follow the exchange of its own field.
HWND CDataExchange::PrepareCtrl(int id) {
  HWND control = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), id);
  m_idLastControl = (UINT)id;
  m_bEditLastControl = FALSE;
  if (!control) throw CUserException();
  return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND control = PrepareCtrl(id);
  // Set after PrepareCtrl, which clears it.
  m_bEditLastControl = TRUE;
  return control;
}

// Ends the exchange by exception in both directions. Only on saving does the focus go back to the
// control prepared last.
void CDataExchange::Fail() {
  if (m_bSaveAndValidate) {
    HWND control = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), (int)m_idLastControl);
    if (control) {
      ::SetFocus(control);
      // The range 0 to -1 selects the whole text, so typing replaces the refused entry.
      if (m_bEditLastControl) ::SendMessage(control, EM_SETSEL, 0, -1);
    }
  }
  throw CUserException();
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) value = WindowText(control);
  else SetWindowTextW(control, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) { ExchangeNumber(dx, id, value, true, INT32_MIN, INT32_MAX); }
void DDX_Text(CDataExchange* dx, int id, UINT& value) { ExchangeNumber(dx, id, value, false, 0, UINT32_MAX); }
// Kept to the 32-bit range even where long is wider.
void DDX_Text(CDataExchange* dx, int id, long& value) { ExchangeNumber(dx, id, value, true, INT32_MIN, INT32_MAX); }

// The value is the button's check state, so a three-state box can also give 2 (BST_INDETERMINATE).
void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND control = Control(dx, id);
  if (dx->m_bSaveAndValidate) value = (int)SendMessage(control, BM_GETCHECK, 0, 0);
  else SendMessage(control, BM_SETCHECK, (WPARAM)value, 0);
}

// The value is the position among the group's radio buttons, not a control id: with the second of
// three checked it is 1. On saving, -1 means none is checked; on loading, -1 matches no position
// and clears them all.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
  std::vector<HWND> group = RadioGroup(Control(dx, id));
  if (dx->m_bSaveAndValidate) value = -1;
  for (size_t i = 0; i < group.size(); ++i) {
    if (dx->m_bSaveAndValidate) {
      if (SendMessage(group[i], BM_GETCHECK, 0, 0) == BST_CHECKED) value = (int)i;
    } else {
      // Each button is set explicitly, because BM_SETCHECK does not clear the others in the group.
      SendMessage(group[i], BM_SETCHECK, (int)i == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }
}

void DDX_CBString(CDataExchange* dx, int id, CString& value) {
  HWND control = Control(dx, id);
  if (dx->m_bSaveAndValidate) {
    value = WindowText(control);
    return;
  }
  // The first entry that begins with the text is selected; otherwise the edit shows it.
  if (SendMessage(control, CB_SELECTSTRING, (WPARAM)-1, reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR) {
    SetWindowTextW(control, value);
  }
}

void DDX_CBStringExact(CDataExchange* dx, int id, CString& value) {
  HWND control = Control(dx, id);
  if (dx->m_bSaveAndValidate) {
    value = WindowText(control);
    return;
  }
  // Matches the entire entry, without regard to case, where DDX_CBString accepts a beginning. The
  // search does not select, so the index found is set in a second step.
  LRESULT found = SendMessage(control, CB_FINDSTRINGEXACT, (WPARAM)-1, reinterpret_cast<LPARAM>(value.GetString()));
  if (found == CB_ERR) SetWindowTextW(control, value);
  else SendMessage(control, CB_SETCURSEL, (WPARAM)found, 0);
}

// The index is -1 when nothing is selected, and loading -1 clears the selection.
void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  HWND control = Control(dx, id);
  if (dx->m_bSaveAndValidate) index = (int)SendMessage(control, CB_GETCURSEL, 0, 0);
  else SendMessage(control, CB_SETCURSEL, (WPARAM)index, 0);
}

void DDX_LBString(CDataExchange* dx, int id, CString& value) {
  HWND control = Control(dx, id);
  if (!dx->m_bSaveAndValidate) {
    // Selects the first entry that begins with the text. A list box has no edit part to show other
    // text, so without a match the selection stays as it was.
    SendMessage(control, LB_SELECTSTRING, (WPARAM)-1, reinterpret_cast<LPARAM>(value.GetString()));
    return;
  }
  int index = (int)SendMessage(control, LB_GETCURSEL, 0, 0);
  value.Empty();
  // LB_ERR is negative: with no selection the value stays empty.
  if (index < 0) return;
  int length = (int)SendMessage(control, LB_GETTEXTLEN, (WPARAM)index, 0);
  // LB_GETTEXTLEN leaves out the terminating NUL, so one more unit is reserved: "Blue" needs 5.
  // ReleaseBuffer then sets the length back to 4.
  SendMessage(control, LB_GETTEXT, (WPARAM)index, reinterpret_cast<LPARAM>(value.GetBufferSetLength(length + 1)));
  value.ReleaseBuffer();
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  HWND control = Control(dx, id);
  if (dx->m_bSaveAndValidate) index = (int)SendMessage(control, LB_GETCURSEL, 0, 0);
  else SendMessage(control, LB_SETCURSEL, (WPARAM)index, 0);
}

// Attaches the object once; later exchanges find a window handle and leave it alone.
void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  if (control.GetSafeHwnd()) return;
  if (!control.SubclassWindow(Control(dx, id))) dx->Fail();
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
  if (!dx->m_bSaveAndValidate) {
    // On loading, the edit control itself is told to stop typing at the limit. The id is 0 until a
    // control has been prepared.
    if (dx->m_idLastControl) SendMessage(::GetDlgItem(dx->m_pDlgWnd->GetSafeHwnd(), (int)dx->m_idLastControl), EM_LIMITTEXT, maxChars, 0);
    return;
  }
  // A text of exactly maxChars passes.
  if (value.GetLength() > maxChars) {
    FailWith(dx, CString(u"Please enter no more than ") + CString::FromInt(maxChars) + u" characters.");
  }
}

// Both bounds are allowed values. Nothing is checked on loading, so a member out of range is still
// shown and is refused only when saved.
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) {
  if (dx->m_bSaveAndValidate && (value < minValue || value > maxValue)) {
    FailWith(dx, CString(u"Please enter an integer between ") + CString::FromInt(minValue) + u" and " + CString::FromInt(maxValue) + u".");
  }
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue) {
  if (dx->m_bSaveAndValidate && (value < minValue || value > maxValue)) {
    FailWith(dx, CString(u"Please enter a number between ") + CString::FromInt(minValue) + u" and " + CString::FromInt(maxValue) + u".");
  }
}
