// CDIFFNDialog: the compare application's start dialog. It names two databases (server
// and file each) and a mode, design or the data documents of a view, and from it the user
// compares them or writes a report; it stays open for the next comparison.
#pragma once
#include <cstdint>

#include "core/controls/KRVHelpDialog.h"
#include "core/handles/INAPHandle.h"
#include "dialogs/CompareSettings.h"

// Modes of the dialog (the index of the checked radio button).
enum : int { VARIX_MODE_DESIGN = 0, VARIX_MODE_DATA = 1 };
// Comparison flags when a database is compared with itself.
constexpr uint32_t VARIX_FLAGS_SAME_DATABASE = 256;

class CDIFFNDialog : public CKRVHelpDialog {
 public:
  explicit CDIFFNDialog(CWnd* parent = nullptr);

  // Fills the fields from the last-used settings and the current database (may be null).
  void LoadSettings(const char* currentPath);

  CompareChoice m_choice;
  int m_mode = VARIX_MODE_DESIGN;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  // "Compare...": the comparison window of the two databases.
  void OnOK() override;
  afx_msg void OnCompareDesign();
  afx_msg void OnCompareData();
  afx_msg void OnSelectFirst();
  afx_msg void OnSelectSecond();
  afx_msg void OnSelectView();
  afx_msg void OnReport();
  afx_msg void OnAbout();
  DECLARE_MESSAGE_MAP()

 private:
  // Opens both databases (the exchange fails with the focus on the offending field).
  void ValidateDatabases(CDataExchange* dx);
  // Validation, the settings saved, and the question when both are one database; false
  // (with both closed) when the command does not go on.
  bool PrepareCommand(uint32_t* flags);
  // Whether both databases have a view of that title (case ignored).
  bool ViewInBoth(const CKRVString& viewName) const;
  void ShowViewNotFound(const CKRVString& viewName);
  void EnableViewControls(bool enable);
  void SelectDatabase(UINT serverId, UINT fileId);
  void CloseDatabases();

  CINAPDbHandle m_first;
  CINAPDbHandle m_second;
};

// The flow behind every entry: the start dialog filled from the settings and the current
// database (may be null), run until closed.
void RunStartDialog(const char* currentPath);
