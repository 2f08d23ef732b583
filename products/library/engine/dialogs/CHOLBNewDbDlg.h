// CHOLBNewDbDlg: "Create New Database", the title of the copy-history log about to be
// made: the comparison's new-database dialog on this library's template, its title limit
// following the platform release.
#pragma once
#include <cstdint>

#include "compare/dialogs/DIFFNewDbDialog.h"

class CHOLBNewDbDlg : public CDIFFNewDbDialog {
 public:
  // `title` is shown first; `platformMajor` (the running platform's unless given) decides
  // how long a title may be.
  explicit CHOLBNewDbDlg(const CKRVString& title, CWnd* parent = nullptr);
  CHOLBNewDbDlg(const CKRVString& title, uint16_t platformMajor, CWnd* parent = nullptr);
};

// The copy-history log's title question answered through the dialog, preset with `title`:
// false when cancelled.
bool AskHistoryTitleWithDialog(CKRVString* title);
