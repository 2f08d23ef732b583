// CFunctionCallList: a report list of procedures with their aggregate times, one row per
// aggregate (its item data), sorted by a clicked column and drawing the share of the parent
// time as a bar. The results window's list and the child-calls pane's list are such lists.
#pragma once
#include "common/AggregateTimes.h"
#include "viewer/FittedListCtrl.h"
#include "viewer/PercentBar.h"
#include "viewer/SamrelListColumns.h"

class CFunctionCallList : public CFittedListCtrl {
 public:
  // Full-row single selection, always shown, and the nine columns.
  void SetupColumns();
  // Inserts row `row` showing `aggregate` (which the list does not own).
  void AddRow(int row, CAggregateTimes* aggregate);
  // Sorts by `column` in the current direction.
  void SortByColumn(int column);
  const CAggregateTimes* GetAggregate(int row) const;
  // Selects the row showing `aggregate` and scrolls it into view; false when none does.
  bool SelectAggregate(const CAggregateTimes* aggregate);

  // Rows' order: the first aggregate against the second for ascending, else the reverse.
  static int CompareFunctionRows(LPARAM first, LPARAM second, LPARAM sort);

  // False sorts descending.
  bool m_ascending = false;

 protected:
  ColumnSizing SizingOf(int column) const override;
  afx_msg void OnCustomDraw(NMHDR* header, LRESULT* result);
  afx_msg void OnColumnClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  CPercentBarBrushes m_brushes;
};
