/*
 * Runs one in-place edit, from filling the choices to reporting the result. Enter, Escape, closing
 * the list and picking the chooser entry lead to EndEdit, which moves the focus to the list; the
 * loss of focus then calls Finish, which notifies the list's parent and destroys the window, and
 * with it the object. m_busy holds this back while the chooser is open, and m_cancelled makes
 * Finish send no text.
 */
#include "nolva/dialogs/COpenDlgComboBox.h"

#include <strings.h>

#include "core/messages/MessageText.h"
#include "core/string/WideText.h"
#include "nolva/dialogs/NolvaDatabaseChoosers.h"
#include "nolva/messages/NolvaMessageIds.h"

namespace {

// The fixed choices, in order; the last runs the database chooser.
constexpr KRVSTATUS CHOICES[] = {MSG_NOLVA_PROMPT_FOR_CONFIG, MSG_NOLVA_LOCATION_OFF, MSG_NOLVA_SELECT_CONFIG_DB};

// The high bit of the key state tells that the key is down.
bool IsCtrlDown() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

}  // namespace

BEGIN_MESSAGE_MAP(COpenDlgComboBox, CComboBox)
  ON_WM_KILLFOCUS()
  ON_WM_KEYDOWN()
  ON_CONTROL_REFLECT(CBN_SELCHANGE, &COpenDlgComboBox::OnSelChange)
  ON_CONTROL_REFLECT(CBN_CLOSEUP, &COpenDlgComboBox::OnCloseUp)
END_MESSAGE_MAP()

void COpenDlgComboBox::Fill(const CKRVString& current) {
  for (KRVSTATUS id : CHOICES) {
    CKRVString text;
    LoadMessageString(id, &text);
    AddString(ToWideString(text).c_str());
  }
  const std::u16string own = ToWideString(current);
  if (FindString(-1, own.c_str()) == CB_ERR) {
    // The row's own text goes in front, so the three fixed choices move to positions 1 to 3 and
    // the chooser entry stays last.
    InsertString(0, own.c_str());
    SetCurSel(0);
  }
}

BOOL COpenDlgComboBox::PreTranslateMessage(MSG* msg) {
  // The keys that end the edit or edit the text stay with the combo box, not the dialog.
  if (msg->message == WM_KEYDOWN &&
      (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE || msg->wParam == VK_DELETE || IsCtrlDown())) {
    SendMessage(msg->message, msg->wParam, msg->lParam);
    return TRUE;
  }
  return CComboBox::PreTranslateMessage(msg);
}

void COpenDlgComboBox::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // Must be set before EndEdit, since Finish reads it. After EndEdit the object may be gone, so
  // the base handler is not called for these keys.
  if (key == VK_ESCAPE) m_cancelled = true;
  if (key == VK_ESCAPE || key == VK_RETURN) {
    EndEdit();
    return;
  }
  CComboBox::OnKeyDown(key, repeat, flags);
}

void COpenDlgComboBox::OnSelChange() {
  // The chooser entry is recognised by being last, so new choices must go before it.
  const int last = GetCount() - 1;
  if (GetCurSel() != last) return;
  // The modal chooser takes the focus; without the flag, OnKillFocus would destroy this box while
  // its own handler is still running.
  m_busy = true;
  CNOLVAOpenConfigDialog chooser;
  const bool chosen = chooser.DoModal();
  m_busy = false;
  if (chosen) {
    CKRVString path;
    chooser.GetPath(&path);
    // The chosen path takes the place of the first entry and is selected, because Finish reads the
    // window text.
    DeleteString(0);
    InsertString(0, ToWideString(path).c_str());
    SetCurSel(0);
  }
  EndEdit();
}

void COpenDlgComboBox::OnCloseUp() {
  if (!m_busy) EndEdit();
}

void COpenDlgComboBox::EndEdit() {
  // Without the focus (a chooser took it) the combo box hears no loss of it: it ends here.
  const bool focused = GetFocus() == this;
  // Moving the focus delivers the kill-focus message at once, so Finish may already have deleted
  // this object when SetFocus returns. That is why the focus was tested beforehand, and only a
  // local is used afterwards to decide on Finish.
  if (CWnd* list = GetParent()) list->SetFocus();
  if (!focused) Finish();
}

void COpenDlgComboBox::OnKillFocus(CWnd* next) {
  // The base handler runs first, as Finish may delete the object.
  CComboBox::OnKillFocus(next);
  if (!m_busy) Finish();
}

void COpenDlgComboBox::Finish() {
  CWnd* list = GetParent();
  CWnd* owner = list ? list->GetParent() : nullptr;
  if (owner) {
    CString text;
    GetWindowText(text);
    // pszText is a non-const pointer, so it gets a writable copy, which lives until SendMessage
    // returns.
    std::u16string edited(text.GetString());
    NMLVDISPINFOW info{};
    // The list is named as the sender, so the parent treats this as the list's own label edit and
    // can reflect it there.
    info.hdr.hwndFrom = list->GetSafeHwnd();
    info.hdr.idFrom = static_cast<UINT_PTR>(list->GetDlgCtrlID());
    info.hdr.code = LVN_ENDLABELEDITW;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = m_row;
    info.item.iSubItem = m_column;
    info.item.pszText = m_cancelled ? nullptr : edited.data();
    owner->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
  }
  // Has to be the last step: PostNcDestroy deletes the object, so no member may be touched after
  // it.
  DestroyWindow();
}
