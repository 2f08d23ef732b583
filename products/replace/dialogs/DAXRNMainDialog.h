// CDAXRNMainDialog: the first page of the search window. The user types or picks the
// text to find and its replacement, chooses where to search and how to match, and starts
// Find, Find All or Replace All; the page checks the request, keeps the histories and
// choices in the settings file, fills the run record, opens the report database of the
// "Output" page when a report is asked for, and closes the window with OK so that the
// run can start.
#pragma once
#include <cstdint>

#include "design/dialogs/CKRVDialogEx.h"
#include "dialogs/DAXRNLogDialog.h"
#include "dialogs/SearchChoices.h"
#include "rivov/types.h"
#include "run/SearchRun.h"

class CKRVNoteSet;

// The page's template and controls.
enum : UINT { IDD_DAXR_SEARCH_PAGE = 131 };
enum : int {
  IDC_DAXR_ABOUT = 1001,
  IDC_DAXR_FIND_TEXT = 1002,
  IDC_DAXR_REPLACE_TEXT = 1003,
  IDC_DAXR_RECOMPILE = 1004,
  IDC_DAXR_FIND = 1005,
  IDC_DAXR_START_REPLACE_ALL = 1006,
  IDC_DAXR_WHOLE_WORD = 1007,
  IDC_DAXR_ACCENT = 1008,
  IDC_DAXR_CASE = 1009,
  IDC_DAXR_DOCUMENTS = 1010,
  IDC_DAXR_REGULAR_EXPRESSION = 1011,
  IDC_DAXR_WILDCARDS = 1012,
  IDC_DAXR_VIEW_NAME = 1017,
  IDC_DAXR_FIND_ALL = 1018,
  IDC_DAXR_BY_FORMULA = 1024,
  IDC_DAXR_BY_VIEW = 1025,
  IDC_DAXR_DATA_FORMULA = 1026,
  IDC_DAXR_DESIGN = 1027,
  IDC_DAXR_SELECT_BY = 1029,
  IDC_DAXR_DATABASE_LABEL = 3001,
};

class CDAXRNMainDialog : public CKRVDialogEx {
 public:
  // The database searched, its notes (both owned by the caller) and its network path.
  CDAXRNMainDialog(DBHANDLE database, CKRVNoteSet* noteSet, const char* databasePath);
  ~CDAXRNMainDialog() override;

  BOOL CreateChild(CWnd* parent) override;

  // The actions: fills the run record from the page and closes the window with OK; false
  // (the window stays open with the user's input) when the request is refused.
  bool RunAction(int32_t mode);

  CDAXRNLogDialog& OutputPage() { return m_output; }
  SearchRun& Run() { return m_run; }
  const SearchChoices& Choices() const { return m_choices; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* exchange) override;

  // Start of the page.
  void ShowDatabaseLabel();
  void FillViewList();
  void FillHistories(bool selectFirst);
  // The controls that follow the options.
  void UpdateScopeControls();
  void UpdateDocumentControls();
  void UpdateActionButtons(bool hasFindText);
  void UpdatePatternOptions();

  // The steps of an action.
  void FillRunRecord(int32_t mode);
  bool SelectDocuments();
  bool CompileDataFormula();
  void UpdateHistories();
  bool PrepareReport();

  // Commands and notifications.
  afx_msg void OnFindTextChanged();
  afx_msg void OnFindTextPicked();
  afx_msg void OnReplaceTextChanged();
  afx_msg void OnReplaceTextPicked();
  afx_msg void OnRegularExpression();
  afx_msg void OnWildcards();
  afx_msg void OnDesign();
  afx_msg void OnDocuments();
  afx_msg void OnByFormula();
  afx_msg void OnByView();
  afx_msg void OnFind();
  afx_msg void OnFindAll();
  afx_msg void OnReplaceAll();
  afx_msg void OnAbout();
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  CKRVString m_databasePath;
  SearchChoices m_choices;
  DBHANDLE m_database;
  CKRVNoteSet* m_noteSet;
  CDAXRNLogDialog m_output;
  SearchRun m_run;
  // Whether the page started with the last run's choices, and the history entries the user
  // picked and did not edit since (-1: none).
  bool m_lastLoaded = false;
  int m_findPicked = -1;
  int m_replacePicked = -1;
  // The window callback of runs before this window, given back when it goes.
  HostUICallbackProc m_previousWindowCallback = nullptr;
};
