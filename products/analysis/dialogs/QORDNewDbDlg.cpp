// The new audit output database's title dialog.
#include "dialogs/QORDNewDbDlg.h"

#include "core/opendb/DataExchange.h"
#include "dialogs/DatabaseTitleLimit.h"
#include "dialogs/QordDialogIds.h"
#include "dialogs/QordMessageBox.h"
#include "setup/QordSetupMessageIds.h"

CQORDNewDbDlg::CQORDNewDbDlg(uint16_t titleLimit, CWnd* parent)
    : CDialog(IDD_QORD_NEW_AUDIT_DB, parent), m_titleLimit(titleLimit) {}

BOOL CQORDNewDbDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Stops typing at the limit, in characters; OnOK still compares the title's stored length.
  static_cast<CEdit*>(GetDlgItem(IDC_QORD_TITLE))->LimitText(m_titleLimit);
  return TRUE;
}

void CQORDNewDbDlg::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDXTextString(exchange, IDC_QORD_TITLE, &m_title);
}

void CQORDNewDbDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // Tested apart from the limit, because an empty title has length 0 and would pass
  // TitleFitsLimit.
  if (m_title.IsEmpty()) {
    ShowQordMessage(MSG_QORD_ENTER_TITLE);
    GetDlgItem(IDC_QORD_TITLE)->SetFocus();
    return;
  }
  // On a refusal TitleFitsLimit shows the message and sets the focus itself, so the dialog simply
  // stays open.
  if (TitleFitsLimit(this, m_title, m_titleLimit)) EndDialog(IDOK);
}
