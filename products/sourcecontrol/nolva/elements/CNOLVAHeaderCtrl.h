// CNOLVAHeaderCtrl: the element list's header. It keeps the list's hidden columns and
// guards the dividers before the last of them: no sizing cursor there and no automatic
// sizing by a double click.
#pragma once
#include <vector>

#include "afxcmn.h"

class CNOLVAHeaderCtrl : public CHeaderCtrl {
  DECLARE_DYNAMIC(CNOLVAHeaderCtrl)

 public:
  // The hidden columns, ascending without repeats.
  const std::vector<int>& HiddenColumns() const { return m_hidden; }
  bool IsHidden(int column) const;
  void AddHidden(int column);
  void RemoveHidden(int column);

 protected:
  afx_msg LRESULT OnNcHitTest(CPoint screen);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // Whether the client point lies on the divider behind a shown column that comes before
  // the last hidden one (within half a cursor's width).
  bool IsOnProtectedDivider(CPoint client) const;
  int ItemWidth(int index) const;

  std::vector<int> m_hidden;
  bool m_onProtectedDivider = false;  // at the last hit test
};
