// "Choose Other Server": a list of server names to pick one from.
#pragma once
#include <vector>

#include "afxwin.h"
#include "core/string/KRVString.h"

// The dialog template and its list of servers.
enum : UINT { IDD_KRV_CHOOSE_SERVER = 514, IDC_KRV_SERVER_LIST = 1811 };

class CINAPNServerDialog : public CDialog {
 public:
  // The names are the caller's and must outlive the dialog.
  CINAPNServerDialog(const std::vector<CKRVString>* servers, CWnd* parent);

  // After IDOK: the name chosen.
  CString m_chosenName;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  afx_msg void OnServerDoubleClick();
  DECLARE_MESSAGE_MAP()

 private:
  const std::vector<CKRVString>* m_servers;
};
