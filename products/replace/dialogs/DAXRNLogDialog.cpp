// The "Output" page.
#include "dialogs/DAXRNLogDialog.h"

#include "compare/dialogs/DIFFOpenReportDialog.h"
#include "core/messages/MessageText.h"
#include "core/opendb/DataExchange.h"
#include "messages/DaxrMessageIds.h"

namespace {

// The controls that follow the report check box.
constexpr int REPORT_CONTROLS[] = {IDC_DAXR_REPORT_SERVER, IDC_DAXR_REPORT_PATH, IDC_DAXR_REPORT_TITLE,
                                   IDC_DAXR_REPORT_PER_ELEMENT};

}  // namespace

BEGIN_MESSAGE_MAP(CDAXRNLogDialog, CKRVDialogEx)
  ON_BN_CLICKED(IDC_DAXR_REPORT_ON, &CDAXRNLogDialog::OnReportOn)
  ON_BN_CLICKED(IDC_DAXR_REPORT_SELECT, &CDAXRNLogDialog::OnSelectDatabase)
  ON_COMMAND(IDC_PAGE_HELP, &CKRVHelpDialog::OnHelp)
END_MESSAGE_MAP()

CDAXRNLogDialog::CDAXRNLogDialog() : CKRVDialogEx(IDD_DAXR_OUTPUT_PAGE, nullptr, "pendax/results") {
  m_caption = CKRVString("Output");
  m_tabLabel = CKRVString("Output");
}

BOOL CDAXRNLogDialog::CreateChild(CWnd* parent) { return Create(IDD_DAXR_OUTPUT_PAGE, parent); }

BOOL CDAXRNLogDialog::OnInitDialog() {
  CKRVDialogEx::OnInitDialog();
  UpdateReportControls();
  // FALSE tells the dialog manager not to set the focus to the default control.
  return FALSE;
}

// One list of exchanges serves both directions: UpdateData(TRUE) fills the members from the
// controls, UpdateData(FALSE) the controls from the members.
void CDAXRNLogDialog::DoDataExchange(CDataExchange* exchange) {
  CKRVDialogEx::DoDataExchange(exchange);
  DDX_Check(exchange, IDC_DAXR_REPORT_ON, m_reportOn);
  DDXTextString(exchange, IDC_DAXR_REPORT_TITLE, &m_title);
  DDX_Check(exchange, IDC_DAXR_REPORT_PER_ELEMENT, m_responsePerElement);
  DDXTextString(exchange, IDC_DAXR_REPORT_SERVER, &m_server);
  DDXTextString(exchange, IDC_DAXR_REPORT_PATH, &m_path);
}

void CDAXRNLogDialog::UpdateReportControls() {
  // Brings m_reportOn up to date with the check box before it decides about the controls.
  UpdateData(TRUE);
  for (int id : REPORT_CONTROLS)
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(m_reportOn != 0);
}

void CDAXRNLogDialog::OnReportOn() { UpdateReportControls(); }

void CDAXRNLogDialog::OnSelectDatabase() {
  // Saves what was typed so far, for example the title; the UpdateData(FALSE) at the end writes
  // every exchanged member back and would otherwise restore old values.
  UpdateData(TRUE);
  CDIFFOpenReportDialog chooser;
  LoadMessageString(MSG_DAXR_SELECT_REPORT_DB, &chooser.Title);
  // Cancelling keeps the server and path that were entered before.
  if (!chooser.DoModal()) return;
  m_server = chooser.Server;
  m_path = chooser.File;
  UpdateData(FALSE);
}
