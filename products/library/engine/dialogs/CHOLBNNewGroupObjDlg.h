// CHOLBNNewGroupObjDlg: "Create New Group Object", the name of a group object about to be
// made from the Database pane's selection; OK only with a name.
#pragma once
#include "afxwin.h"
#include "core/string/KRVString.h"

class CHOLBNNewGroupObjDlg : public CDialog {
 public:
  explicit CHOLBNNewGroupObjDlg(CWnd* parent = nullptr);

  // After OK: the name entered.
  CKRVString m_name;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
};
