// Selection and deletion rules, stock objects, stale handles, saved states and clipping.
#include <gtest/gtest.h>

#include "canvas.h"
#include "userdraw.h"

using gditest::Canvas;

namespace {

using namespace gditest;


// Follows one pen through its life: selected, refused for deletion, deselected, deleted, and then
// used as a stale handle.
TEST(Objects, SelectAnswersThePreviousObjectAndRefusesDeletingASelectedOne) {
  Canvas canvas(10, 10);
  HPEN red = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ previous = SelectObject(canvas.dc(), red);
  // A DC starts with the stock black pen, so the first selection hands that back.
  EXPECT_EQ(previous, GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), red);
  EXPECT_FALSE(DeleteObject(red));  // still selected
  EXPECT_EQ(SelectObject(canvas.dc(), previous), red);
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_FALSE(DeleteObject(red));  // gone: a stale handle is refused
  // Selecting a deleted pen must fail without disturbing the DC, so the answer is null and not the
  // pen that is selected now.
  EXPECT_EQ(SelectObject(canvas.dc(), red), nullptr);
  EXPECT_EQ(GetObjectType(red), 0u);
}

TEST(Objects, StockObjectsSurviveDeletion) {
  HGDIOBJ font = GetStockObject(SYSTEM_FONT);
  // Deleting a stock object reports success but does nothing, so code that deletes whatever it
  // holds does not break later users of the shared object.
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
  const int stock[] = {WHITE_BRUSH, NULL_BRUSH, BLACK_PEN, NULL_PEN, SYSTEM_FONT, SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT,
                       DEFAULT_PALETTE};
  for (int index : stock) EXPECT_NE(GetStockObject(index), nullptr) << index;
  // The stock numbers have a gap here, between NULL_PEN at 8 and OEM_FIXED_FONT at 10.
  EXPECT_EQ(GetStockObject(9), nullptr);
  LOGPEN pen{};
  GetObjectW(GetStockObject(NULL_PEN), sizeof pen, &pen);
  EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_NULL));
}

TEST(Objects, BitmapsGoOnlyIntoOneMemoryDC) {
  Canvas first(10, 10);
  HDC other = CreateCompatibleDC(nullptr);
  // The canvas already has this bitmap selected, and a bitmap can be in one DC at a time.
  EXPECT_EQ(SelectObject(other, first.bitmap()), nullptr);
  HBITMAP spare = CreateCompatibleBitmap(first.dc(), 4, 4);
  HGDIOBJ initial = SelectObject(other, spare);
  ASSERT_NE(initial, nullptr);
  BITMAP info{};
  GetObjectW(initial, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 1);  // a memory DC starts with a 1x1 monochrome bitmap
  EXPECT_EQ(info.bmBitsPixel, 1);
  // Puts the initial bitmap back so that spare is no longer selected; otherwise deleting it below
  // would be refused.
  SelectObject(other, initial);
  EXPECT_TRUE(DeleteDC(other));
  EXPECT_TRUE(DeleteObject(spare));
  EXPECT_FALSE(DeleteDC(other));
}

// A compatible bitmap takes its format from the bitmap selected in the DC. A fresh memory DC holds
// a monochrome one, so callers who want colour must pass a DC that already has a colour surface.
TEST(Objects, CompatibleBitmapOfAFreshMemoryDCIsMonochrome) {
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(memory, 8, 8);
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 1);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

TEST(Objects, RestoreBringsBackAttributesAndSelections) {
  Canvas canvas(10, 10);
  // The level names this saved state; everything changed from here on is undone by restoring to
  // it.
  const int level = SaveDC(canvas.dc());
  HBRUSH red = CreateSolidBrush(kRed);
  SelectObject(canvas.dc(), red);
  SetTextColor(canvas.dc(), kRed);
  IntersectClipRect(canvas.dc(), 0, 0, 2, 2);
  EXPECT_FALSE(DeleteObject(red));
  // Restoring also deselects the red brush, which is why the deletion refused just above succeeds
  // afterwards.
  ASSERT_TRUE(RestoreDC(canvas.dc(), level));
  EXPECT_EQ(GetTextColor(canvas.dc()), RGB(0, 0, 0));
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  RECT box{};
  EXPECT_EQ(GetClipBox(canvas.dc(), &box), SIMPLEREGION);
  // The clip had been cut to 2 x 2; a right edge of 10 means the full canvas is drawable again.
  EXPECT_EQ(box.right, 10);
  EXPECT_TRUE(DeleteObject(red));
  // The one saved state has been used up, so there is no level 5 to return to.
  EXPECT_FALSE(RestoreDC(canvas.dc(), 5));
}

TEST(Objects, ClippingLimitsDrawingUntilRemoved) {
  Canvas canvas(40, 40);
  EXPECT_EQ(IntersectClipRect(canvas.dc(), 10, 10, 20, 20), SIMPLEREGION);
  HBRUSH red = CreateSolidBrush(kRed);
  const RECT all{0, 0, 40, 40};
  // Asks for the whole canvas, but the clip lets through columns and rows 10 to 19.
  FillRect(canvas.dc(), &all, red);
  EXPECT_EQ(canvas.At(30, 30), CLR_INVALID);  // outside the clip pixels cannot be read
  RECT box{};
  GetClipBox(canvas.dc(), &box);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.bottom, 20);
  // Cutting a hole out of the rectangle leaves a shape that is no longer one rectangle, hence
  // COMPLEXREGION. The fill came earlier, so the hole does not show in the ink measured below.
  EXPECT_EQ(ExcludeClipRect(canvas.dc(), 12, 12, 14, 14), COMPLEXREGION);
  EXPECT_FALSE(PtVisible(canvas.dc(), 13, 13));
  // A null region removes the clip. This comes before the ink check because pixels outside a clip
  // cannot be read through the DC.
  EXPECT_EQ(SelectClipRgn(canvas.dc(), nullptr), SIMPLEREGION);
  const RECT ink = canvas.Ink(all, kWhite);
  EXPECT_EQ(ink.left, 10);
  EXPECT_EQ(ink.right, 20);
  GetClipBox(canvas.dc(), &box);
  EXPECT_EQ(box.right, 40);
  // A region selected as the clip is copied: changing it later changes nothing.
  HRGN region = CreateEllipticRgn(0, 0, 40, 40);
  SelectClipRgn(canvas.dc(), region);
  SetRectRgn(region, 0, 0, 1, 1);
  // The centre stays visible although the region is now 1 x 1. The corner (0, 0) lies inside the
  // ellipse's bounding box but outside the ellipse, so the clip keeps its shape as well.
  EXPECT_TRUE(PtVisible(canvas.dc(), 20, 20));
  EXPECT_FALSE(PtVisible(canvas.dc(), 0, 0));
  DeleteObject(region);
  DeleteObject(red);
}

TEST(Objects, RegionsCombineAndAnswerTheirComplexity) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 15, 15);
  // CombineRgn writes into an existing region, so the target has to be created first, even if
  // empty.
  HRGN result = CreateRectRgn(0, 0, 0, 0);
  const struct {
    int mode;
    int complexity;
    POINT inside;
    POINT outside;
  } cases[] = {
      {RGN_AND, SIMPLEREGION, {7, 7}, {2, 2}},
      {RGN_OR, COMPLEXREGION, {2, 2}, {2, 14}},
      {RGN_XOR, COMPLEXREGION, {2, 2}, {7, 7}},
      {RGN_DIFF, COMPLEXREGION, {2, 2}, {7, 7}},
  };
  // The squares overlap from 5 to 9, which is again a rectangle for RGN_AND. The other modes give
  // stepped or split shapes. Point (2, 14) for RGN_OR is inside the bounding box of the union but
  // in neither square.
  for (const auto& c : cases) {
    EXPECT_EQ(CombineRgn(result, a, b, c.mode), c.complexity) << c.mode;
    EXPECT_TRUE(PtInRegion(result, c.inside.x, c.inside.y)) << c.mode;
    EXPECT_FALSE(PtInRegion(result, c.outside.x, c.outside.y)) << c.mode;
  }
  // RGN_COPY uses the first source alone, so the second may be null.
  EXPECT_EQ(CombineRgn(result, a, nullptr, RGN_COPY), SIMPLEREGION);
  EXPECT_EQ(OffsetRgn(result, 3, 4), SIMPLEREGION);
  RECT box{};
  GetRgnBox(result, &box);
  // The 10 x 10 square moved by (3, 4) has its left edge at 3 and its bottom at 14.
  EXPECT_EQ(box.left, 3);
  EXPECT_EQ(box.bottom, 14);
  // The address of a RECT stands in for a handle that was never issued; the call must answer
  // ERROR.
  EXPECT_EQ(CombineRgn(result, a, reinterpret_cast<HRGN>(&box), RGN_AND), ERROR);
  for (HRGN region : {a, b, result}) DeleteObject(region);
}

TEST(Objects, CapabilitiesDescribeA96DpiDisplay) {
  HDC screen = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  EXPECT_GT(GetDeviceCaps(screen, HORZRES), 0);
  EXPECT_GT(GetDeviceCaps(screen, VERTRES), 0);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  EXPECT_EQ(CreateDCW(u"PRINTER", nullptr, nullptr, nullptr), nullptr);
  // Drawing on the display shows nothing but succeeds; measuring works.
  EXPECT_TRUE(Rectangle(screen, 0, 0, 10, 10));
  SIZE extent{};
  EXPECT_TRUE(GetTextExtentPoint32W(screen, u"x", 1, &extent));
  EXPECT_GT(extent.cx, 0);
  DeleteDC(screen);
}

TEST(Objects, CallsOnUnknownHandlesFailQuietly) {
  // A number that no create call returned. The calls below must turn it down by looking it up, as
  // treating it as a pointer would crash.
  HDC bogus = reinterpret_cast<HDC>(static_cast<uintptr_t>(0x1234));
  EXPECT_FALSE(Rectangle(bogus, 0, 0, 1, 1));
  // The failure value is CLR_INVALID because 0 would be a valid answer, black.
  EXPECT_EQ(SetTextColor(bogus, 0), CLR_INVALID);
  EXPECT_EQ(DrawTextW(bogus, u"x", 1, nullptr, 0), 0);
  EXPECT_FALSE(DeleteDC(nullptr));
  EXPECT_EQ(GetObjectW(bogus, 0, nullptr), 0);
  // Pen styles end at PS_ALTERNATE, 8, so 9 is refused.
  EXPECT_EQ(CreatePen(9, 1, 0), nullptr);
}

}  // namespace
