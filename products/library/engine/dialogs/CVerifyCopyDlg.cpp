/*
 * Shows the clashing element and turns the pressed button into one CLASH_* value. The three button
 * handlers pass their pair of values to Choose, which picks one by the check box, stores it in
 * m_choice and ends the dialog with IDOK. AskClashWithDialog reads m_choice only after IDOK, so
 * leaving the dialog by Cancel yields 0.
 */
#include "engine/dialogs/CVerifyCopyDlg.h"

#include "core/string/WideText.h"
#include "engine/copy/CopyOptions.h"
#include "engine/dialogs/HolbDialogIds.h"

CVerifyCopyDlg::CVerifyCopyDlg(const CKRVString& element, bool severalElements, CWnd* parent)
    : CDialog(IDD_HOLB_NAME_CLASH, parent), m_element(element), m_several(severalElements) {}

BEGIN_MESSAGE_MAP(CVerifyCopyDlg, CDialog)
  ON_BN_CLICKED(IDC_HOLB_CLASH_ADD, &CVerifyCopyDlg::OnAdd)
  ON_BN_CLICKED(IDC_HOLB_CLASH_REPLACE, &CVerifyCopyDlg::OnReplace)
  ON_BN_CLICKED(IDC_HOLB_CLASH_SKIP, &CVerifyCopyDlg::OnSkip)
END_MESSAGE_MAP()

BOOL CVerifyCopyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_HOLB_CLASH_ELEMENT, ToWideString(m_element).c_str());
  if (!m_several) HideApplyToAll();
  return TRUE;
}

// The dialog ends where the check box began; Skip goes with it.
void CVerifyCopyDlg::HideApplyToAll() {
  CWnd* box = GetDlgItem(IDC_HOLB_CLASH_ALL);
  box->ShowWindow(SW_HIDE);
  GetDlgItem(IDC_HOLB_CLASH_SKIP)->EnableWindow(FALSE);
  RECT boxRect{}, window{}, client{};
  box->GetWindowRect(&boxRect);
  ScreenToClient(&boxRect);
  GetWindowRect(&window);
  GetClientRect(&client);
  // The height outside the client area. With a window 230 high, a client area 200 high and the box
  // at 120, frame is 30 and the new height 150, which leaves a client area of 120.
  const int frame = (window.bottom - window.top) - (client.bottom - client.top);
  SetWindowPos(nullptr, 0, 0, window.right - window.left, boxRect.top + frame, SWP_NOMOVE | SWP_NOZORDER);
}

void CVerifyCopyDlg::Choose(uint32_t one, uint32_t all) {
  m_choice = IsDlgButtonChecked(IDC_HOLB_CLASH_ALL) ? all : one;
  EndDialog(IDOK);
}

void CVerifyCopyDlg::OnAdd() { Choose(CLASH_ADD, CLASH_ADD_ALL); }
void CVerifyCopyDlg::OnReplace() { Choose(CLASH_REPLACE, CLASH_REPLACE_ALL); }
void CVerifyCopyDlg::OnSkip() { Choose(CLASH_SKIP, CLASH_SKIP_ALL); }

uint32_t AskClashWithDialog(const CKRVString& element, bool offerAll) {
  CVerifyCopyDlg dialog(element, offerAll);
  return dialog.DoModal() == IDOK ? dialog.m_choice : 0;
}
