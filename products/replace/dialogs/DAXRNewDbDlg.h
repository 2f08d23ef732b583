// CDAXRNewDbDlg: "Create New Log Database...", the title of a report database about to be
// made: the comparison's new-database dialog on this library's template, refusing an
// empty title with the library's own message.
#pragma once
#include "compare/dialogs/DIFFNewDbDialog.h"

class CDAXRNewDbDlg : public CDIFFNewDbDialog {
 public:
  CDAXRNewDbDlg(const CKRVString& title, uint16_t maxTitleBytes, CWnd* parent = nullptr);
};
