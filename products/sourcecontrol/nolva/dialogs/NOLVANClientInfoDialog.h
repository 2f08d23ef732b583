// CNOLVANClientInfoDialog: "Korvane Nolva! Client Info", where source control finds the
// configuration database: the current location, the configuration and log databases of
// the open database, and per location the configuration database to use (edited in place),
// or the database's own server for all of them.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "afxwin.h"
#include "core/string/KRVString.h"
#include "engine/state/SourceControlEngine.h"
#include "nolva/dialogs/CNOLVAListCtrlEx.h"

// What "Close" answers when a setting of the current location changed and was applied.
constexpr INT_PTR CLIENT_INFO_CURRENT_CHANGED = 5;

class CNOLVANClientInfoDialog : public CDialog {
 public:
  // The engine and the open database stay the caller's; `forced` when ForceConfigLocation
  // is 1.
  CNOLVANClientInfoDialog(SourceControlEngine& engine, DBHANDLE db, bool forced, CWnd* parent = nullptr);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnForce();
  afx_msg void OnApply();
  afx_msg void OnItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnColumnClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  // A location of the list: whether it has a usable setting, its name and the text shown.
  struct LocationRecord {
    uint8_t usable = 0;
    char name[256] = {};
    char text[256] = {};
  };
  void FillLocations();
  void AddLocation(const CKRVString& name);
  LocationRecord* RecordOf(int row) const;
  void ShowDatabases();

  SourceControlEngine& m_engine;
  DBHANDLE m_db;
  CKRVString m_location;
  CNOLVAListCtrlEx m_list;
  std::vector<std::unique_ptr<LocationRecord>> m_records;
  bool m_currentChanged = false, m_applied = false, m_forced;
};

// Runs the dialog over the open database, the forced setting read first: 5 when a setting
// of the current location changed and was applied, else 1.
INT_PTR RunClientInfoDialog(SourceControlEngine& engine, DBHANDLE db);
