// CDBQORDRulesDialog: the start window's audit page. With the audit on, the user picks the
// rules database and one of its rule classes, and the database the audit's results go to.
// The page holds the rules database it shows open until it goes.
#pragma once
#include "design/dialogs/CKRVDialogEx.h"
#include "rivov/types.h"
#include "setup/AnalysisSetupChoice.h"

class CDBQORDRulesDialog : public CKRVDialogEx {
 public:
  // The page edits `choice` directly.
  explicit CDBQORDRulesDialog(AnalysisSetupChoice* choice);
  ~CDBQORDRulesDialog() override;

  BOOL CreateChild(CWnd* parent) override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* exchange) override;

  // The controls of both groups follow the audit switch.
  void EnableAuditControls();
  // The classes of the open rules database, the stored class (else the first) selected.
  void FillClassList();
  void ShowRulesDatabase();
  void CloseRules();

  afx_msg void OnAuditSwitched();
  afx_msg void OnChooseRules();
  afx_msg void OnSelectOutput();
  DECLARE_MESSAGE_MAP()

 private:
  AnalysisSetupChoice* m_choice;
  int m_classIndex = -1;
  DBHANDLE m_rulesDb = NULLHANDLE;
  CKRVString m_rulesText;
};
