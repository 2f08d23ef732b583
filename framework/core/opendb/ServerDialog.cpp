// The server list dialog: filled in list order, the first name chosen at the start, a
// double click confirms.
#include "core/opendb/ServerDialog.h"

#include "core/string/WideText.h"

BEGIN_MESSAGE_MAP(CINAPNServerDialog, CDialog)
  ON_LBN_DBLCLK(IDC_KRV_SERVER_LIST, &CINAPNServerDialog::OnServerDoubleClick)
END_MESSAGE_MAP()

CINAPNServerDialog::CINAPNServerDialog(const std::vector<CKRVString>* servers, CWnd* parent)
    : CDialog(IDD_KRV_CHOOSE_SERVER, parent), m_servers(servers) {}

BOOL CINAPNServerDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CWnd* list = GetDlgItem(IDC_KRV_SERVER_LIST);
  list->SendMessage(LB_RESETCONTENT);
  for (const CKRVString& server : *m_servers)
    list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWideString(server).c_str()));
  list->SendMessage(LB_SETCURSEL, 0);
  return TRUE;
}

void CINAPNServerDialog::DoDataExchange(CDataExchange* dx) { DDX_LBString(dx, IDC_KRV_SERVER_LIST, m_chosenName); }

void CINAPNServerDialog::OnServerDoubleClick() { PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED)); }
