// CMainDlg: the link checker's start dialog. The user picks what to check (design, the
// documents of a formula or a view), the options and the report database; Run compiles the
// selection and closes the dialog, and the check it is (its second base) then runs.
#pragma once
#include <cstdint>

#include "core/controls/KRVHelpDialog.h"
#include "run/DBLinkCheck.h"

// Longest title of a new report database: before the platform's major version 5, from it.
constexpr uint16_t REPORT_TITLE_MAX_OLD = 32;
constexpr uint16_t REPORT_TITLE_MAX = 96;
constexpr uint16_t REPORT_TITLE_WIDE_RELEASE = 5;
// The settings the dialog keeps in the "Quessel" section.
constexpr char LAST_REPORT_KEY[] = "LastReport";
constexpr char LAST_FORMULA_KEY[] = "LastFormula";

class CMainDlg : public CKRVHelpDialog, public CDBLinkCheck {
 public:
  CMainDlg(DBHANDLE checked, const CKRVNoteSet* designs, CWnd* parent = nullptr);
  ~CMainDlg() override;

  // The choices before the dialog opens: report "report.nsf", "@ALL", documents, empty
  // fields ignored, keyword fields not checked.
  void SetDefaults();
  // The report database's network path from reportServer and reportFile; false when it
  // cannot be built.
  bool BuildReportPath(CKRVString* path) const;
  // The run's options from the boxes.
  uint32_t ChosenOptions() const;

  // Compiles the text into compiledFormula; a syntax error selects the bad characters and
  // shows the compiler's text. The platform's status.
  virtual KRVSTATUS CompileSelectionFormula(const CKRVString& text);
  // Asks for the title of a report database that does not exist, then makes it.
  KRVSTATUS OpenReportDatabase(const char* reportPath, const char* reportTitle) override;

  DHANDLE compiledFormula = NULLHANDLE;
  CKRVString viewName;
  uint32_t runFlags = 0;
  CKRVString reportFile, reportServer, formulaText;
  int documents = 0, design = 0, localReplicas = 0, noExternal = 0, noUrls = 0, noWarnings = 0, reportAll = 0;
  int selectByView = 0, ignoreEmptyFields = 0, noFields = 0, noConflicts = 0, noKeywordFields = 0;
  uint16_t platformMajor;  // the platform's major version, read when the dialog is made

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  // Enter and "Run" alike.
  void OnOK() override;
  afx_msg void OnRun();
  // Documents, the two radios, report all and the field boxes: the enable rules again.
  afx_msg void OnChoiceChanged();
  afx_msg void OnNoExternal();
  afx_msg void OnBrowse();
  afx_msg void OnAbout();
  DECLARE_MESSAGE_MAP()

 private:
  void FillViewList();
  void ReadSettings();
  // The boxes read without the report file's check, and the rules that follow from them.
  void ReadChoices();
  void ApplyEnableRules();
  bool TakeSelectedView();
  void SelectFormulaError(const CKRVString& text, uint16_t offset, uint16_t length);
  void FreeFormula();
};
