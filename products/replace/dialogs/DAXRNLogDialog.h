// CDAXRNLogDialog: the "Output" page of the search window: whether the run writes a
// report, its title, the report database (typed or chosen among the report databases)
// and whether every design element gets a response document of its own.
#pragma once
#include <cstdint>

#include "design/dialogs/CKRVDialogEx.h"

// The page's template and controls.
enum : UINT { IDD_DAXR_OUTPUT_PAGE = 132 };
enum : int {
  IDC_DAXR_REPORT_ON = 1032,
  IDC_DAXR_REPORT_PATH = 1033,
  IDC_DAXR_REPORT_SERVER = 1034,
  IDC_DAXR_REPORT_SELECT = 1035,
  IDC_DAXR_REPORT_TITLE = 1036,
  IDC_DAXR_REPORT_PER_ELEMENT = 1040,
};

class CDAXRNLogDialog : public CKRVDialogEx {
 public:
  CDAXRNLogDialog();

  BOOL CreateChild(CWnd* parent) override;

  // The report settings, set by the first page from the settings file.
  CKRVString m_server;
  CKRVString m_path;
  CKRVString m_title;
  int m_reportOn = 0;
  int m_responsePerElement = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* exchange) override;
  // The report controls are enabled exactly while the report is on.
  void UpdateReportControls();
  afx_msg void OnReportOn();
  afx_msg void OnSelectDatabase();
  DECLARE_MESSAGE_MAP()
};
