// CHOLBNNewReportDlg: "Set Stavel Copy History Log", where the copy history is written: a
// server and a path, typed or chosen among report databases. An empty path asks for no
// log; a path that cannot be built is refused and the dialog stays open.
#pragma once
#include "afxwin.h"
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"

class CHOLBNNewReportDlg : public CDialog {
 public:
  // Preset from the current log's network path (may be empty).
  explicit CHOLBNNewReportDlg(const CKRVString& currentLog, CWnd* parent = nullptr);

  // After OK: the log's network path and 0, or an empty path and MSG_COPY_HISTORY_DISABLED
  // (no log).
  CKRVString m_networkPath;
  KRVSTATUS m_status = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  afx_msg void OnSelect();
  DECLARE_MESSAGE_MAP()

 private:
  CKRVString m_server;
  CKRVString m_path;
};
