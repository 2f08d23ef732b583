/*
 * Draws a push button from scratch for each draw request: face, raised or sunken edge, picture,
 * text and focus rectangle, in that order. SetIcon fills the image list that DrawItem reads, and
 * the two static rectangle methods fix the layout, the text's place following from the picture's.
 */
#include "browser/IconButton.h"

#include <string>

namespace {

// The pictures: 22 x 22 cells, enabled first; where the picture is drawn, and the text
// centred in what is left right of it.
constexpr int PICTURE_SIZE = 22;
constexpr COLORREF PICTURE_MASK = RGB(255, 0, 255);
enum : int { PICTURE_ENABLED = 0, PICTURE_DISABLED = 1 };
constexpr int PICTURE_LEFT = 5;
constexpr int PICTURE_TOP = 2;
constexpr int TEXT_GAP = 2;
constexpr int FOCUS_INSET = 3;
constexpr int TEXT_BUFFER = 256;

}  // namespace

bool CIconButton::SetIcon(UINT bitmapId) {
  m_bitmapId = bitmapId;
  // Dropping the old list first lets SetIcon be called again; after a failed load DrawItem leaves
  // the picture out.
  m_pictures.DeleteImageList();
  return m_pictures.Create(bitmapId, PICTURE_SIZE, 1, PICTURE_MASK);
}

CRect CIconButton::PictureRect(const CRect& item) {
  // For an item at (0, 0) the picture takes (5, 2) to (27, 24), so the text begins at x = 29.
  const int left = item.left + PICTURE_LEFT, top = item.top + PICTURE_TOP;
  return CRect(left, top, left + PICTURE_SIZE, top + PICTURE_SIZE);
}

CRect CIconButton::TextRect(const CRect& item) {
  CRect text = item;
  text.left = PictureRect(item).right + TEXT_GAP;
  return text;
}

void CIconButton::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  CDC& dc = *CDC::FromHandle(drawItem->hDC);
  CRect rect(drawItem->rcItem);
  const bool disabled = (drawItem->itemState & ODS_DISABLED) != 0;
  dc.FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
  dc.DrawEdge(&rect, (drawItem->itemState & ODS_SELECTED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  if (m_pictures.GetSafeHandle())
    m_pictures.Draw(&dc, disabled ? PICTURE_DISABLED : PICTURE_ENABLED, PictureRect(rect).TopLeft(), ILD_TRANSPARENT);
  // Longer captions are cut to 255 characters, which leaves room for the terminator.
  char16_t text[TEXT_BUFFER] = {};
  ::GetWindowTextW(m_hWnd, text, TEXT_BUFFER);
  CRect textRect = TextRect(rect);
  CFont* font = GetFont();  // the dialog's, as the other buttons write
  CFont* previous = font ? dc.SelectObject(font) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  dc.DrawText(text, -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The device context is the caller's, so its former font goes back in.
  if (previous) dc.SelectObject(previous);
  if (drawItem->itemState & ODS_FOCUS) {
    CRect focus = rect;
    focus.DeflateRect(FOCUS_INSET, FOCUS_INSET);
    dc.DrawFocusRect(&focus);
  }
}
