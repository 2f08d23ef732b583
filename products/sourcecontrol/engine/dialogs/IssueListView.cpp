/*
 * Lays out a two-column list, fills it with issues and reads back its selection. SetUpIssueColumns
 * has to come before ShowIssues, which writes descriptions into column 1.
 */
#include "engine/dialogs/IssueListView.h"

#include "core/messages/WideMessage.h"
#include "core/string/WideText.h"
#include "engine/messages/NolvaEngineMessageIds.h"

namespace {
// Pixels of the number column as the list opens.
constexpr int NUMBER_COLUMN_WIDTH = 100;
}  // namespace

void SetUpIssueColumns(CListCtrl& list) {
  // Adding to the present styles keeps those already set.
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  CRect client;
  list.GetClientRect(&client);
  list.InsertColumn(0, LoadMessageWide(MSG_NOLVA_ISSUE_NUMBER_COLUMN).c_str(), LVCFMT_LEFT, NUMBER_COLUMN_WIDTH);
  list.InsertColumn(1, LoadMessageWide(MSG_NOLVA_ISSUE_DESCRIPTION_COLUMN).c_str(), LVCFMT_LEFT,
                    client.Width() - NUMBER_COLUMN_WIDTH);
}

void ShowIssues(CListCtrl& list, const std::vector<NolvaIssue>& issues) {
  list.DeleteAllItems();
  for (size_t index = 0; index < issues.size(); ++index) {
    const int row = list.InsertItem(static_cast<int>(index), ToWideString(issues[index].number).c_str());
    list.SetItemText(row, 1, ToWideString(issues[index].description).c_str());
    // The stored index leads from a row back to its issue.
    list.SetItemData(row, index);
  }
  // The width is measured from the texts present, so this follows the inserts.
  list.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
}

std::vector<int> SelectedRows(const CListCtrl& list) {
  std::vector<int> rows;
  // Starting at -1 includes row 0; no selection gives an empty vector.
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
    rows.push_back(row);
  return rows;
}
