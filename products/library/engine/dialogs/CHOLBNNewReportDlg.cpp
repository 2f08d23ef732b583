/*
 * Lets the user type or choose a server and a path and turns them into one network path. The two
 * fields travel between members and controls through DoDataExchange, and OnOK leaves the outcome
 * in `m_networkPath` and `m_status` for the caller.
 */
#include "engine/dialogs/CHOLBNNewReportDlg.h"

#include "compare/dialogs/DIFFOpenReportDialog.h"
#include "compare/dialogs/DialogMessages.h"
#include "core/databases/DbPaths.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/opendb/DataExchange.h"
#include "engine/dialogs/HolbDialogIds.h"
#include "engine/messages/HolbMessageIds.h"
#include "rivov/rivov.h"

CHOLBNNewReportDlg::CHOLBNNewReportDlg(const CKRVString& currentLog, CWnd* parent)
    : CDialog(IDD_HOLB_HISTORY_LOG, parent) {
  if (!currentLog.IsEmpty()) SplitNetPath(currentLog, &m_server, &m_path);
}

BEGIN_MESSAGE_MAP(CHOLBNNewReportDlg, CDialog)
  ON_BN_CLICKED(IDC_HOLB_LOG_SELECT, &CHOLBNNewReportDlg::OnSelect)
END_MESSAGE_MAP()

void CHOLBNNewReportDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDXTextString(dx, IDC_HOLB_LOG_SERVER, &m_server);
  DDXTextString(dx, IDC_HOLB_LOG_PATH, &m_path);
}

void CHOLBNNewReportDlg::OnSelect() {
  UpdateData(TRUE);
  CDIFFOpenReportDialog chooser;
  LoadMessageString(MSG_HOLB_SELECT_REPORT_DATABASE, &chooser.Title);
  if (!chooser.DoModal()) return;
  m_server = chooser.Server;
  m_path = chooser.File;
  // Puts the choice into the controls. Without this, the UpdateData(TRUE) in OnOK would read the
  // old texts back over it.
  UpdateData(FALSE);
}

void CHOLBNNewReportDlg::OnOK() {
  UpdateData(TRUE);
  // Cleared on each attempt, so a refused path leaves no earlier result behind.
  m_networkPath = CKRVString();
  if (m_path.IsEmpty()) {
    // Closes with IDOK as well, so the caller tells "no log" from a real path by `m_status`.
    m_status = MSG_COPY_HISTORY_DISABLED;
    EndDialog(IDOK);
    return;
  }
  char path[DB_PATH_SIZE] = {};
  if (PathBuildNetwork(nullptr, m_server, m_path, path, sizeof path) != NOERROR) {
    ShowMessageText(MSG_HOLB_PATH_NOT_BUILT);
    return;
  }
  m_status = NOERROR;
  m_networkPath = CKRVString(path);
  EndDialog(IDOK);
}
