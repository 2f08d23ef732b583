/*
 * Shows the issues of the configured database in a list and hands the selected ones to the caller.
 * Opening reads them into m_all and makes the rows from it; Select maps each selected row back to
 * m_all through its item data and copies the issue to m_chosen, which stays readable after the
 * dialog closes.
 */
#include "engine/dialogs/NOLVANIssueDialog.h"

#include "afxdd.h"
#include "core/controls/WaitCursor.h"
#include "core/messages/MessageText.h"
#include "core/string/WideText.h"
#include "engine/dialogs/IssueListView.h"
#include "engine/dialogs/NolvaEngineDialogIds.h"
#include "engine/issues/IssueReader.h"
#include "engine/messages/NolvaEngineMessageIds.h"

BEGIN_MESSAGE_MAP(CNOLVANIssueDialog, CDialog)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_BN_CLICKED(IDC_NOLVA_SELECT, &CNOLVANIssueDialog::OnSelect)
END_MESSAGE_MAP()

CNOLVANIssueDialog::CNOLVANIssueDialog(std::shared_ptr<const CNOLVAConfigInfo> configuration, CWnd* parent)
    : CDialog(IDD_NOLVA_ISSUES, parent),
      m_configuration(std::move(configuration)),
      m_layout(IDC_NOLVA_LIST_CAPTION, IDC_NOLVA_LIST_GROUP, IDC_NOLVA_SELECT, IDCANCEL) {
  LoadMessageString(MSG_NOLVA_ISSUE_LIST_CAPTION, &m_caption);
}

void CNOLVANIssueDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_NOLVA_LIST, m_list);
}

BOOL CNOLVANIssueDialog::OnInitDialog() {
  CICPLWindowsWaitCursor wait;
  CDialog::OnInitDialog();
  // The columns must exist before LoadIssues adds rows, and the base call above must have attached
  // m_list.
  SetUpIssueColumns(m_list);
  LoadIssues();
  SetDlgItemText(IDC_NOLVA_LIST_CAPTION, ToWideString(m_caption).c_str());
  CRect client;
  GetClientRect(&client);
  m_layout.Apply(*this, m_list, client.Width(), client.Height());
  return TRUE;
}

void CNOLVANIssueDialog::LoadIssues() {
  if (!m_configuration || m_configuration->issueDatabasePath.IsEmpty()) return;
  CKRVString display;
  // On failure the list stays empty and the caption keeps only its loaded text; the reader has
  // already reported the error.
  if (LoadIssuesFromDatabase(*m_configuration, &display, &m_all) != NOERROR) return;
  m_caption.Append(display);
  ShowIssues(m_list, m_all);
}

void CNOLVANIssueDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Sizes that arrive before m_list is attached do nothing, since Apply returns for a list without
  // a window.
  m_layout.Apply(*this, m_list, cx, cy);
}

void CNOLVANIssueDialog::OnGetMinMaxInfo(MINMAXINFO* info) { CListDialogLayout::LimitTracking(info); }

void CNOLVANIssueDialog::OnSelect() {
  for (int row : SelectedRows(m_list)) {
    // The item data is an index into m_all, so m_all must not be reordered or shortened while the
    // rows stand.
    const DWORD_PTR index = m_list.GetItemData(row);
    if (index < m_all.size()) m_chosen.push_back(m_all[index]);
  }
  EndDialog(IDOK);
}
