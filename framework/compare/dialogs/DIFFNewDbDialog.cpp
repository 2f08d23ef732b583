// The new database dialog: OK only with a title that is there and fits.
#include "compare/dialogs/DIFFNewDbDialog.h"

#include "compare/dialogs/CompareDialogIds.h"
#include "compare/dialogs/DialogMessages.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/opendb/DataExchange.h"

CDIFFNewDbDialog::CDIFFNewDbDialog(const CKRVString& title, uint16_t maxTitleBytes, CWnd* parent)
    : CDialog(IDD_DIFF_NEW_DATABASE, parent), m_title(title), m_maxTitleBytes(maxTitleBytes) {}

void CDIFFNewDbDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDXTextString(dx, IDC_DIFF_DATABASE_TITLE, &m_title);
}

void CDIFFNewDbDialog::OnOK() {
  UpdateData(TRUE);
  if (m_title.GetLength() == 0) {
    ShowMessageText(MSG_NO_DATABASE_TITLE);
    GetDlgItem(IDC_DIFF_DATABASE_TITLE)->SetFocus();
    return;
  }
  if (m_title.GetLength() > m_maxTitleBytes) {
    ShowMessageText(MSG_DATABASE_TITLE_TOO_LONG);
    return;
  }
  EndDialog(IDOK);
}
