// CPropertyPage: a page of a property sheet and its answers to the sheet's questions.
#include "afxpropsheet.h"

// Supplies the answers a sheet asks a page for, as defaults a derived page can override. Leaving
// the page validates through UpdateData, and applying or resetting goes on to OnOK or OnCancel.
// These do nothing here, because CDialog's versions would call EndDialog on the page.
IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId), m_nIDCaption(captionId) {}

BOOL CPropertyPage::OnSetActive() { return TRUE; }
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
void CPropertyPage::OnReset() { OnCancel(); }
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

void CPropertyPage::SetModified(BOOL changed) {
  m_bModified = changed;
  if (CWnd* apply = GetParent() ? GetParent()->GetDlgItem(ID_APPLY_NOW) : nullptr) apply->EnableWindow(changed);
}

CString CPropertyPage::GetTitle() const {
  CString title;
  if (m_nIDCaption && title.LoadString(m_nIDCaption)) return title;
  const DLGTEMPLATEDEF* dialogTemplate = AfxFindDialogTemplate(m_nIDTemplate);
  return CString(dialogTemplate ? dialogTemplate->caption : nullptr);
}

BOOL CPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  // OK and Cancel commands reaching a page without such a button belong to the sheet; a page that
  // has the control keeps them.
  if ((id == IDOK || id == IDCANCEL) && !GetDlgItem((int)id) && GetParent()) {
    GetParent()->SendMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}
