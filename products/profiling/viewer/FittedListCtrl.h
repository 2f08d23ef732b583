// CFittedListCtrl: a report list whose columns fit its width, so that at the size a window
// opens with no column hides behind the list's horizontal scroll bar. The function lists
// and the source list are such lists.
#pragma once
#include "afxcmn.h"

// How a column is sized: kept as it is, to its title and texts, or sharing what the others
// leave.
enum class ColumnSizing { Kept, Content, Shared };

class CFittedListCtrl : public CListCtrl {
 public:
  // Sizes the columns; done again at every size change. The shared ones split the room the
  // others leave: equally over what their titles and texts need, or cut in proportion to
  // that need when the room is short. The width of a vertical scroll bar is kept free, so a
  // bar that comes with more rows hides no column.
  void FitColumns();

 protected:
  // How column `column` is sized.
  virtual ColumnSizing SizingOf(int column) const = 0;
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};
