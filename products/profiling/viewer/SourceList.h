// CSourceList: the source pane's list, one row per source line with how often the line ran,
// its time and its share of the procedure's time, the share drawn as a bar.
#pragma once
#include <cstdint>

#include "common/AggregateTimes.h"
#include "viewer/FittedListCtrl.h"
#include "viewer/PercentBar.h"
#include "viewer/SamrelListColumns.h"

class CSourceList : public CFittedListCtrl {
 public:
  // Full-row single selection, always shown, and the five columns fitted to the list.
  void SetupColumns();
  // How far the line numbers of the source shown run ahead of its rows.
  void SetRowShift(int32_t rowShift) { m_rowShift = rowShift; }

 protected:
  ColumnSizing SizingOf(int column) const override;
  afx_msg void OnCustomDraw(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  CPercentBarBrushes m_brushes;
  int32_t m_rowShift = 0;
};
