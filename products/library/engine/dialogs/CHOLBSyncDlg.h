// CHOLBSyncDlg: "Sync Options", the template server and what a synchronisation copies
// besides the design. "ACL" and "ACL Roles only" exclude each other; without a database
// that inherits from a template the switches are disabled.
#pragma once
#include "afxwin.h"
#include "engine/sync/DesignSync.h"

class CHOLBSyncDlg : public CDialog {
 public:
  // `hasTemplates`: whether a chosen database inherits from a template.
  explicit CHOLBSyncDlg(bool hasTemplates, CWnd* parent = nullptr);

  // After OK: the server (never empty) and the switches.
  HolbSyncChoices m_choices;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  afx_msg void OnAcl();
  afx_msg void OnRolesOnly();
  DECLARE_MESSAGE_MAP()

 private:
  bool m_hasTemplates;
  CComboBox m_servers;
};
