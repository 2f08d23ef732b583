// The new analysis database's dialog: title, template and the title's limit.
#include "dialogs/DBQORDNNewFileDialog.h"

#include "core/databases/DbDisplayPath.h"
#include "core/opendb/DataExchange.h"
#include "dialogs/DatabaseTitleLimit.h"
#include "dialogs/QordChoosers.h"
#include "dialogs/QordDialogIds.h"
#include "rivov/db.h"
#include "rivov/templates.h"

BEGIN_MESSAGE_MAP(CDBQORDNNewFileDialog, CDialog)
  ON_BN_CLICKED(IDC_QORD_SELECT_TEMPLATE, &CDBQORDNNewFileDialog::OnSelectTemplate)
END_MESSAGE_MAP()

CDBQORDNNewFileDialog::CDBQORDNNewFileDialog(const CKRVString& title, const CKRVString& templatePath,
                                             uint16_t titleLimit, CWnd* parent)
    : CDialog(IDD_QORD_NEW_FILE, parent), m_title(title), m_templatePath(templatePath), m_titleLimit(titleLimit) {}

BOOL CDBQORDNNewFileDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // The edit's limit only stops typing and counts characters. A title set by the program is not
  // cut, and one with multi-byte characters can still be too long, so OnOK checks the length
  // again.
  static_cast<CEdit*>(GetDlgItem(IDC_QORD_TITLE))->LimitText(m_titleLimit);
  // ShowTemplate fills only the member; the exchange after it brings the text to the control.
  ShowTemplate();
  UpdateData(FALSE);
  return TRUE;
}

void CDBQORDNNewFileDialog::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDXTextString(exchange, IDC_QORD_TITLE, &m_title);
  DDXTextString(exchange, IDC_QORD_TEMPLATE_TEXT, &m_templateText);
}

void CDBQORDNNewFileDialog::ShowTemplate() {
  // The bare path goes in first, so either early return below leaves it as the text shown.
  m_templateText = m_templatePath;
  char found[DB_PATH_SIZE] = {};
  DBHANDLE db = NULLHANDLE;
  if (DbTemplateFind(m_templatePath.GetText(), found, sizeof found) != NOERROR) return;
  if (DbOpenByPath(found, &db) != NOERROR) return;
  GetDbDisplayPath(db, DB_DISPLAY_WITH_FILE, &m_templateText);
  DbClose(db);
}

void CDBQORDNNewFileDialog::OnSelectTemplate() {
  // Keeps the title typed so far, which the closing UpdateData(FALSE) would otherwise overwrite
  // with the old one.
  UpdateData(TRUE);
  CDBQORDNOpenTemplateDialog chooser;
  if (!chooser.DoModal()) return;
  m_templatePath = chooser.File;
  ShowTemplate();
  UpdateData(FALSE);
}

void CDBQORDNNewFileDialog::OnOK() {
  // A failed exchange or a title over the limit leaves the dialog open; TitleFitsLimit has by then
  // told the user and moved the focus.
  if (!UpdateData(TRUE) || !TitleFitsLimit(this, m_title, m_titleLimit)) return;
  EndDialog(IDOK);
}
