// CHOLBNewDbDlg: "Create New Database", the title of the copy-history log about to be
// made. The title must not be empty and must fit the running platform's title field.
#pragma once
#include <cstdint>

#include "afxwin.h"
#include "core/string/KRVString.h"

class CHOLBNewDbDlg : public CDialog {
 public:
  // `title` is shown first.
  explicit CHOLBNewDbDlg(const CKRVString& title, CWnd* parent = nullptr);

  // After OK: the title entered.
  CKRVString m_title;
  // The platform's major version the title's limit follows (the running platform's).
  uint16_t m_platformMajor;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
};

// The copy-history log's title question answered through the dialog, preset with `title`:
// false when cancelled.
bool AskHistoryTitleWithDialog(CKRVString* title);
