// CNOLVAListCtrlEx: a report list whose column 1 is edited in place with a drop-down
// list (COpenDlgComboBox) opened by a click on a row; the edited text goes into the row
// and the parent hears of it as a change of the row's subitem 1.
#pragma once
#include "afxcmn.h"
#include "core/string/KRVString.h"

class CNOLVAListCtrlEx : public CListCtrl {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnEndLabelEdit(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  // Opens the combo box over column 1 of the row.
  void EditConfiguration(int row);
};
