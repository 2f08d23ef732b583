// CIconButton: an owner-drawn push button with a picture left of its text, one picture
// for the enabled and one for the disabled button.
#pragma once
#include "afxwin.h"

class CIconButton : public CButton {
 public:
  // Takes the pictures from bitmap `bitmapId` (cells of 22 x 22, magenta transparent).
  bool SetIcon(UINT bitmapId);
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

  // Where the picture and the text (centred in it) are drawn in a button of `item`: the
  // text right of the picture.
  static CRect PictureRect(const CRect& item);
  static CRect TextRect(const CRect& item);

 private:
  UINT m_bitmapId = 0;
  CImageList m_pictures;
};
