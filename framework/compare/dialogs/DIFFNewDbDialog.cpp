// The new database dialog: OK only with a title that is there and fits.
#include "compare/dialogs/DIFFNewDbDialog.h"

#include "compare/dialogs/CompareDialogIds.h"
#include "compare/dialogs/DialogMessages.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/opendb/DataExchange.h"

// Asks for a database title and stays open until the title passes both checks in OnOK or the user
// cancels. The form supplies the template, the edit control and the empty-title message; the
// shorter constructor delegates with this one.
const NewDbDialogForm COMPARE_NEW_DB_FORM = {IDD_DIFF_NEW_DATABASE, IDC_DIFF_DATABASE_TITLE, MSG_NO_DATABASE_TITLE};

CDIFFNewDbDialog::CDIFFNewDbDialog(const CKRVString& title, uint16_t maxTitleBytes, CWnd* parent)
    : CDIFFNewDbDialog(COMPARE_NEW_DB_FORM, title, maxTitleBytes, parent) {}

CDIFFNewDbDialog::CDIFFNewDbDialog(const NewDbDialogForm& form, const CKRVString& title, uint16_t maxTitleBytes,
                                   CWnd* parent)
    : CDialog(form.templateId, parent), m_title(title), m_form(form), m_maxTitleBytes(maxTitleBytes) {}

void CDIFFNewDbDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDXTextString(dx, m_form.titleEdit, &m_title);
}

void CDIFFNewDbDialog::OnOK() {
  // Copies the edit's text into m_title, which the checks below judge and the caller reads after
  // OK.
  UpdateData(TRUE);
  if (m_title.GetLength() == 0) {
    ShowMessageText(m_form.emptyTitleMessage);
    GetDlgItem(m_form.titleEdit)->SetFocus();
    return;
  }
  // A title of exactly m_maxTitleBytes passes; a longer one leaves the dialog open with its text
  // kept.
  if (m_title.GetLength() > m_maxTitleBytes) {
    ShowMessageText(MSG_DATABASE_TITLE_TOO_LONG);
    return;
  }
  EndDialog(IDOK);
}
