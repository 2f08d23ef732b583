// Image lists: strips cut into pictures, mask colours and mask bitmaps, drawing styles.
#include <gtest/gtest.h>

#include "canvas.h"
#include "imagelist.h"
#include "userdraw.h"

using gditest::Canvas;

namespace {

using namespace gditest;

// The mask colour of the open-database dialog's strip.
constexpr COLORREF kGreenMask = RGB(0, 204, 0);


// A strip of `count` cells of 4 x 4: cell i is filled with colours[i] and has its
// top-left pixel in the mask colour.
HBITMAP Strip(const std::vector<COLORREF>& colours, COLORREF maskColour) {
  Canvas painter(1, 1);
  HBITMAP strip = CreateCompatibleBitmap(painter.dc(), 4 * static_cast<int>(colours.size()), 4);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, strip);
  for (size_t i = 0; i < colours.size(); ++i) {
    HBRUSH brush = CreateSolidBrush(colours[i]);
    const RECT cell{static_cast<LONG>(4 * i), 0, static_cast<LONG>(4 * i + 4), 4};
    FillRect(dc, &cell, brush);
    DeleteObject(brush);
    SetPixel(dc, static_cast<int>(4 * i), 0, maskColour);
  }
  SelectObject(dc, previous);
  DeleteDC(dc);
  return strip;
}

TEST(ImageList, MaskColourMakesPixelsTransparent) {
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 2, 1);
  HBITMAP strip = Strip({RGB(200, 0, 0), RGB(0, 0, 200), RGB(0, 100, 0)}, kGreenMask);
  EXPECT_EQ(ImageList_AddMasked(list, strip, kGreenMask), 0);
  EXPECT_EQ(ImageList_AddMasked(list, strip, kGreenMask), 3);
  EXPECT_EQ(ImageList_GetImageCount(list), 6);
  int cx = 0, cy = 0;
  ImageList_GetIconSize(list, &cx, &cy);
  EXPECT_EQ(cx, 4);
  EXPECT_EQ(cy, 4);
  Canvas canvas(20, 10);
  ASSERT_TRUE(ImageList_Draw(list, 1, canvas.dc(), 2, 3, ILD_NORMAL));
  EXPECT_EQ(canvas.At(2, 3), kWhite);  // the masked pixel
  EXPECT_EQ(canvas.At(3, 3), RGB(0, 0, 200));
  EXPECT_EQ(canvas.At(5, 6), RGB(0, 0, 200));
  EXPECT_EQ(canvas.At(6, 7), kWhite);
  // A background colour fills the masked pixels unless drawn transparently.
  ImageList_SetBkColor(list, kMagenta);
  ImageList_Draw(list, 0, canvas.dc(), 10, 0, ILD_NORMAL);
  EXPECT_EQ(canvas.At(10, 0), kMagenta);
  ImageList_Draw(list, 0, canvas.dc(), 15, 0, ILD_TRANSPARENT);
  EXPECT_EQ(canvas.At(15, 0), kWhite);
  // The mask style shows black where the picture is and white where it is not.
  ImageList_Draw(list, 2, canvas.dc(), 10, 5, ILD_MASK);
  EXPECT_EQ(canvas.At(10, 5), kWhite);
  EXPECT_EQ(canvas.At(11, 5), RGB(0, 0, 0));
  EXPECT_FALSE(ImageList_Draw(list, 6, canvas.dc(), 0, 0, ILD_NORMAL));
  EXPECT_TRUE(ImageList_Remove(list, 0));
  EXPECT_EQ(ImageList_GetImageCount(list), 5);
  EXPECT_TRUE(ImageList_Remove(list, -1));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  DeleteObject(strip);
  EXPECT_TRUE(ImageList_Destroy(list));
  EXPECT_FALSE(ImageList_Destroy(list));
}

TEST(ImageList, MaskBitmapHidesItsWhitePixels) {
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR32 | ILC_MASK, 0, 6);
  HBITMAP strip = Strip({RGB(0, 0, 0)}, RGB(0, 0, 0));
  HBITMAP mask = CreateBitmap(4, 4, 1, 1, nullptr);  // all black: everything shows
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, mask);
  SetPixel(dc, 3, 3, kWhite);
  SelectObject(dc, previous);
  DeleteDC(dc);
  EXPECT_EQ(ImageList_Add(list, strip, mask), 0);
  Canvas canvas(4, 4);
  ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(3, 3), kWhite);
  // Black is also a usable mask colour.
  EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(0, 0, 0)), 1);
  Canvas clear(4, 4);
  ImageList_Draw(list, 1, clear.dc(), 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(clear.CountNot(RECT{0, 0, 4, 4}, kWhite), 0);
  DeleteObject(mask);
  DeleteObject(strip);
  ImageList_Destroy(list);
}

TEST(ImageList, SelectedStyleBlendsWithTheHighlight) {
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR32, 1, 1);
  HBITMAP strip = Strip({kWhite}, kWhite);
  ImageList_Add(list, strip, nullptr);
  Canvas canvas(4, 4);
  ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_SELECTED);
  EXPECT_NE(canvas.At(1, 1), kWhite);
  EXPECT_EQ(ImageList_Create(0, 4, ILC_COLOR32, 1, 1), nullptr);
  DeleteObject(strip);
  ImageList_Destroy(list);
}

}  // namespace
