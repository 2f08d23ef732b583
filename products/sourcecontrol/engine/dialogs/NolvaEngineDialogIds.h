// Resource ids of the engine's dialogs as its resource script defines them: the comment
// dialog and the Issues dialog. The numbers are the product's own; no stored file holds them.
#pragma once
#include "winuser.h"

// Dialog templates.
enum : UINT { IDD_NOLVA_COMMENT = 1000, IDD_NOLVA_ISSUES = 1010 };

// Controls of the comment dialog.
enum : UINT {
  IDC_NOLVA_KEEP_CHECKED_OUT = 4005,
  IDC_NOLVA_USE_CHECK_OUT_COMMENT = 4052,
  IDC_NOLVA_ISSUE_LIST = 4060,
  IDC_NOLVA_SELECT_ISSUES = 4061,
  IDC_NOLVA_ISSUE_GROUP = 4062,
  IDC_NOLVA_REMOVE_ISSUE = 4065,
  IDC_NOLVA_COMMENT = 4070,
  IDC_NOLVA_COMMENT_GROUP = 4071,
};

// Controls of the Issues dialog (the History and Recover dialogs use the same three).
enum : UINT {
  IDC_NOLVA_LIST = 4027,
  IDC_NOLVA_LIST_CAPTION = 4041,
  IDC_NOLVA_LIST_GROUP = 4042,
  IDC_NOLVA_SELECT = 4059,
};
