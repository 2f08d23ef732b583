// CSourceList: the source pane's list, one row per source line with how often the line ran,
// its time and its share of the procedure's time, the share drawn as a bar.
#pragma once
#include <cstdint>

#include "afxcmn.h"
#include "common/AggregateTimes.h"
#include "viewer/PercentBar.h"

// Columns of the source list.
enum SourceListColumn : int {
  SOURCE_COLUMN_LINE = 0,
  SOURCE_COLUMN_TEXT = 1,
  SOURCE_COLUMN_COUNT = 2,
  SOURCE_COLUMN_PERCENT = 3,
  SOURCE_COLUMN_TIME = 4,
};

class CSourceList : public CListCtrl {
 public:
  // Full-row single selection, always shown, and the five columns for a list `width` wide.
  void SetupColumns(int width);
  // The start line of the source shown, which places the lines' statistics in the rows.
  void SetStartLine(int32_t startLine) { m_startLine = startLine; }

 protected:
  afx_msg void OnCustomDraw(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  CPercentBarBrushes m_brushes;
  int32_t m_startLine = 0;
};
