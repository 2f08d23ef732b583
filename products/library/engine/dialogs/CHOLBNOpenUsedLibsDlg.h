// CHOLBNOpenUsedLibsDlg: asks for the server whose databases a library-manager command
// searches ("Local" for this machine's data directory), under the caller's caption.
#pragma once
#include "afxwin.h"
#include "core/string/KRVString.h"

class CHOLBNOpenUsedLibsDlg : public CDialog {
 public:
  explicit CHOLBNOpenUsedLibsDlg(const CKRVString& caption, CWnd* parent = nullptr);

  // After OK: the server chosen or typed, never empty.
  CKRVString m_server;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CKRVString m_caption;
  CComboBox m_servers;
};
