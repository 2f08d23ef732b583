// CNOLVANReportDialog: "Create Nolva! Report", the title and the report database of the
// check-out report.
#pragma once
#include "afxwin.h"
#include "nolva/dialogs/ReportDatabaseTarget.h"

class CNOLVANReportDialog : public CDialog {
 public:
  CNOLVANReportDialog(const CKRVString& title, const CKRVString& server, const CKRVString& file,
                      CWnd* parent = nullptr);

  // After OK: the title, the database (server, file and network path) and whether the
  // dialog made it.
  CKRVString m_title;
  CReportDatabaseTarget m_target;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  afx_msg void OnSelect();
  DECLARE_MESSAGE_MAP()
};

// The proposed title: "Nolva! Report created on: " and the time now, at most 80 characters.
CKRVString DefaultReportTitle();
