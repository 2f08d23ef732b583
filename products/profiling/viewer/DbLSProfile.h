// CDbLSProfile: the start dialog of a profiling run on one database: what to profile
// (procedures, lines, entry points), File "Open...." to show a snapshot instead, and the
// database's full path as the filter the run is limited to.
#pragma once
#include <cstdint>

#include "core/controls/KRVHelpDialog.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// Mode flags of a run, as the hook reads them.
enum : uint8_t {
  PROFILE_MODE_FUNCTIONS = 0x01,
  PROFILE_MODE_LINES = 0x02,
  PROFILE_MODE_ENTRY_POINTS = 0x80,
  PROFILE_MODE_DEFAULT = PROFILE_MODE_FUNCTIONS | PROFILE_MODE_LINES,
};

class CDbLSProfile : public CKRVHelpDialog {
 public:
  // `db` stays the caller's; `reportPath` is replaced when the user opens a snapshot.
  CDbLSProfile(DBHANDLE db, CKRVString* reportPath, CWnd* parent = nullptr);

  uint8_t GetMode() const { return m_mode; }
  const CKRVString& GetFilter() const { return m_filter; }

 protected:
  BOOL OnInitDialog() override;
  // Begin: the filter is the database's full path.
  void OnOK() override;
  afx_msg void OnOptionClicked();
  afx_msg void OnOpenSnapshot();
  afx_msg void OnAbout();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowDatabase();
  void CheckDesignVisible();
  void Enable(UINT id, bool enable);

  DBHANDLE m_db;
  CKRVString* m_reportPath;
  uint8_t m_mode = PROFILE_MODE_DEFAULT;
  CKRVString m_filter;
};
