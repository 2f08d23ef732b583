/*
 * Keeps the hidden columns in a sorted vector and judges mouse positions against the dividers they
 * protect. Windows sends the hit test before it asks for a cursor, so OnNcHitTest stores its
 * verdict and OnSetCursor uses it; a double click is judged afresh from its own point.
 */
#include "nolva/elements/CNOLVAHeaderCtrl.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CNOLVAHeaderCtrl, CHeaderCtrl)

BEGIN_MESSAGE_MAP(CNOLVAHeaderCtrl, CHeaderCtrl)
  ON_WM_NCHITTEST()
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

bool CNOLVAHeaderCtrl::IsHidden(int column) const {
  return std::binary_search(m_hidden.begin(), m_hidden.end(), column);
}

void CNOLVAHeaderCtrl::AddHidden(int column) {
  const auto at = std::lower_bound(m_hidden.begin(), m_hidden.end(), column);
  // Inserted at its sorted place, because IsHidden searches by halves and IsOnProtectedDivider
  // takes the last entry as the highest column.
  if (at == m_hidden.end() || *at != column) m_hidden.insert(at, column);
}

void CNOLVAHeaderCtrl::RemoveHidden(int column) {
  m_hidden.erase(std::remove(m_hidden.begin(), m_hidden.end(), column), m_hidden.end());
}

int CNOLVAHeaderCtrl::ItemWidth(int index) const {
  HDITEMW item{};
  item.mask = HDI_WIDTH;
  return GetItem(index, &item) ? item.cxy : 0;
}

bool CNOLVAHeaderCtrl::IsOnProtectedDivider(CPoint client) const {
  if (m_hidden.empty()) return false;
  const int halfCursor = GetSystemMetrics(SM_CXCURSOR) / 2;
  int right = 0;
  // With widths 50 and 0, column 1 hidden and a cursor 32 wide, the divider at 50 is protected
  // from x = 35 to 65.
  for (int column = 0; column <= m_hidden.back(); ++column) {
    right += ItemWidth(column);
    if (!IsHidden(column) && client.x > right - halfCursor && client.x < right + halfCursor) return true;
  }
  return false;
}

LRESULT CNOLVAHeaderCtrl::OnNcHitTest(CPoint screen) {
  CPoint client = screen;
  ScreenToClient(&client);
  m_onProtectedDivider = IsOnProtectedDivider(client);
  return CHeaderCtrl::OnNcHitTest(screen);
}

BOOL CNOLVAHeaderCtrl::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  return m_onProtectedDivider ? TRUE : CHeaderCtrl::OnSetCursor(window, hitTest, message);
}

void CNOLVAHeaderCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
  if (IsOnProtectedDivider(point)) return;
  CHeaderCtrl::OnLButtonDblClk(flags, point);
}
