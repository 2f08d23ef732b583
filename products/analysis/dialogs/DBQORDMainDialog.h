// CDBQORDMainDialog: the start window's first page. It names the database analysed and
// asks where the analysis goes and whether only changed elements are analysed again.
#pragma once
#include "design/dialogs/CKRVDialogEx.h"
#include "setup/AnalysisSetupChoice.h"

class CDBQORDMainDialog : public CKRVDialogEx {
 public:
  // Shows the choice's analysis database and flag; `sourceText` names the source database.
  CDBQORDMainDialog(const AnalysisSetupChoice& choice, const CKRVString& sourceText);

  BOOL CreateChild(CWnd* parent) override;

  // The page's data, read back by the caller after OK.
  CKRVString m_analysisServer;
  CKRVString m_analysisPath;
  CKRVString m_sourceText;
  int m_incremental;

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  afx_msg void OnSelectAnalysis();
  DECLARE_MESSAGE_MAP()
};
