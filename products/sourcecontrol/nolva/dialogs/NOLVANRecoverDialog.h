// CNOLVANRecoverDialog: "Recover", the deleted elements of a database as its log lists
// them, newest first, each with its kind's picture; the user picks the one to bring back.
#pragma once
#include "nolva/dialogs/NOLVALogListDialog.h"

class CNOLVANRecoverDialog : public CNOLVALogListDialog {
 public:
  // The log context stays the caller's; the caption names the database.
  CNOLVANRecoverDialog(const LogDbContext& log, const CKRVString& caption, CWnd* parent = nullptr);

 protected:
  BOOL OnInitDialog() override;
  CKRVString InfoElement(int row) const override;

 private:
  // The deletion entries, newest first; false when there is none.
  bool Fill();
  void AddRow(NOTEID id);
};
