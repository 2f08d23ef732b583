// The issue list both the comment dialog and the Issues dialog show: a report list with
// full-row selection and the columns "Issue #" and "Description", one row per issue.
#pragma once
#include <vector>

#include "afxcmn.h"
#include "engine/state/CommentRequest.h"

// Full-row selection and the two columns: the number 100 pixels wide, the description the
// rest of the list's client width.
void SetUpIssueColumns(CListCtrl& list);
// Replaces the rows by the issues in order (each row's data its index in `issues`) and
// sizes the number column to its title and numbers.
void ShowIssues(CListCtrl& list, const std::vector<NolvaIssue>& issues);
// The selected rows, top to bottom.
std::vector<int> SelectedRows(const CListCtrl& list);
