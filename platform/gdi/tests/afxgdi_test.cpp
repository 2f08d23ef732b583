// The drawing classes: owned handles, selection answering the owning objects, temporary
// wrappers for foreign handles, and the helpers the window code relies on.
#include <gtest/gtest.h>

#include "afxgdi.h"
#include "canvas.h"

namespace {

using namespace gditest;


// Selecting an object must answer the very C++ object that was selected before, not a new wrapper
// around its handle. The pen, the font and the DC each check this.
TEST(AfxGdi, SelectionAnswersTheOwningObjectsAndRestores) {
  gditest::Canvas canvas(20, 20);
  CDC dc;
  ASSERT_TRUE(dc.Attach(canvas.dc()));
  CPen red(PS_SOLID, 1, kRed);
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(100, u"Arial"));
  LOGFONTW description{};
  font.GetLogFont(&description);
  // 10 * 96 / 72 is 13.3, rounded to 13; the minus sign marks a character height rather than a
  // cell height.
  EXPECT_EQ(description.lfHeight, -13);  // 10 points at 96 dpi
  CPen* previousPen = dc.SelectObject(&red);
  ASSERT_NE(previousPen, nullptr);
  EXPECT_EQ(previousPen->m_hObject, GetStockObject(BLACK_PEN));
  EXPECT_EQ(dc.SelectObject(previousPen), &red);  // the owner, not a wrapper
  CFont* previousFont = dc.SelectObject(&font);
  EXPECT_EQ(dc.GetCurrentFont(), &font);
  // The font goes out of the DC before its local object is destroyed at the end of the test.
  dc.SelectObject(previousFont);
  EXPECT_EQ(CDC::FromHandle(canvas.dc()), &dc);
  // The canvas made this DC and deletes it in its own destructor, so the wrapper must give the
  // handle up first.
  dc.Detach();
  CGdiObject::DeleteTempMap();
}

TEST(AfxGdi, ObjectsDeleteTheirHandlesAndRefuseASecondOne) {
  HGDIOBJ handle = nullptr;
  {
    CBrush brush(kRed);
    handle = brush.m_hObject;
    EXPECT_EQ(GetObjectType(handle), static_cast<DWORD>(OBJ_BRUSH));
    // The object already holds the red brush, so creating a second must fail rather than lose the
    // first handle.
    EXPECT_FALSE(brush.CreateSolidBrush(kWhite));
  }
  // Type 0 means the handle no longer names an object: leaving the scope deleted it.
  EXPECT_EQ(GetObjectType(handle), 0u);
  CBrush detached(kRed);
  // After Detach the destructor no longer deletes the brush, so the test has to.
  HGDIOBJ kept = detached.Detach();
  EXPECT_EQ(GetObjectType(kept), static_cast<DWORD>(OBJ_BRUSH));
  DeleteObject(kept);
}

TEST(AfxGdi, TemporaryWrappersLeaveForeignHandlesAlone) {
  HBRUSH foreign = CreateSolidBrush(kRed);
  CBrush* wrapper = CBrush::FromHandle(foreign);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper->m_hObject, foreign);
  // Asking again for the same handle gives the same wrapper, until the temporary map is cleared.
  // After that the wrapper pointer must not be used.
  EXPECT_EQ(CBrush::FromHandle(foreign), wrapper);
  CGdiObject::DeleteTempMap();
  EXPECT_EQ(GetObjectType(foreign), static_cast<DWORD>(OBJ_BRUSH));
  DeleteObject(foreign);
}

TEST(AfxGdi, MemoryDcDrawsOnACompatibleBitmap) {
  gditest::Canvas canvas(30, 30);
  CDC* screen = CDC::FromHandle(canvas.dc());
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(screen));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(screen, 10, 10));
  CBitmap* previous = memory.SelectObject(&bitmap);
  memory.FillSolidRect(0, 0, 10, 10, kRed);
  // FillSolidRect leaves its colour behind as the DC's background colour.
  EXPECT_EQ(memory.GetBkColor(), kRed);
  memory.Draw3dRect(0, 0, 10, 10, kWhite, RGB(0, 0, 0));
  EXPECT_EQ(memory.GetPixel(0, 0), kWhite);
  EXPECT_EQ(memory.GetPixel(9, 9), RGB(0, 0, 0));
  EXPECT_EQ(memory.GetPixel(5, 5), kRed);
  // The 10 x 10 picture lands at (10, 10), so canvas pixel (15, 15) shows memory pixel (5, 5),
  // inside the border.
  screen->BitBlt(10, 10, 10, 10, &memory, 0, 0, SRCCOPY);
  EXPECT_EQ(canvas.At(15, 15), kRed);
  // The bitmap is destroyed before the memory DC, being declared later, so it is selected out
  // first.
  memory.SelectObject(previous);
  BITMAP info{};
  bitmap.GetBitmap(&info);
  EXPECT_EQ(info.bmWidth, 10);
  CDC::DeleteTempMap();
}

TEST(AfxGdi, ImageListFromAStrip) {
  gditest::Canvas canvas(20, 10);
  CBitmap strip;
  ASSERT_TRUE(strip.CreateCompatibleBitmap(CDC::FromHandle(canvas.dc()), 10, 5));
  CImageList images;
  ASSERT_TRUE(images.Create(5, 5, ILC_COLOR32 | ILC_MASK, 2, 1));
  // The 10 x 5 strip is cut into two 5 x 5 images, and Add answers the index of the first.
  EXPECT_EQ(images.Add(&strip, RGB(0, 0, 0)), 0);
  EXPECT_EQ(images.GetImageCount(), 2);
  EXPECT_TRUE(images.Draw(CDC::FromHandle(canvas.dc()), 1, POINT{0, 0}, ILD_NORMAL));
  EXPECT_EQ(canvas.At(0, 0), kWhite);  // black was the mask colour
  CDC::DeleteTempMap();
  // Without a resource finder there is no bitmap 608 to load.
  CImageList fromResource;
  EXPECT_FALSE(fromResource.Create(608, 14, 6, RGB(0, 0, 0)));
}

}  // namespace
