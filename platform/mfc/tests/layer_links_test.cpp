// The window layer links the drawing layer to the module's resources at start-up: bitmaps
// and image lists load from the resource script of the module.
#include <gtest/gtest.h>

#include <cstdlib>

#include "afxwin.h"
#include "imagelist.h"

namespace {

// Ids and colours of mfc_tests.wrc.
constexpr UINT kStripId = 302;
constexpr COLORREF kStripMask = RGB(0, 204, 0);

// Each check runs in a fresh process, so nothing but the module's own start-up links the
// layers beforehand.
class LayerLinks : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

bool StripLoads() {
  CBitmap strip;
  BITMAP info{};
  if (!strip.LoadBitmap(kStripId) || !strip.GetBitmap(&info)) return false;
  if (info.bmWidth != 48 || info.bmHeight != 16) return false;
  // The strip's corner shows the mask colour; the list cuts it into three masked cells.
  CDC memory;
  if (!memory.CreateCompatibleDC(nullptr)) return false;
  CBitmap* previous = memory.SelectObject(&strip);
  const COLORREF corner = memory.GetPixel(0, 0);
  memory.SelectObject(previous);
  CImageList list;
  return corner == kStripMask && list.Create(kStripId, 16, 0, kStripMask) && list.GetImageCount() == 3;
}

TEST_F(LayerLinks, ApplicationStartUpLetsBitmapsLoadFromResources) {
  EXPECT_EXIT(
      {
        CWinApp app(u"bitmaps");
        std::exit(StripLoads() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(LayerLinks, FirstWindowLetsBitmapsLoadFromResources) {
  EXPECT_EXIT(
      {
        HWND window = CreateWindowW(u"STATIC", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        std::exit(window && StripLoads() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(LayerLinks, UnknownBitmapsAreRefused) {
  EXPECT_EXIT(
      {
        CWinApp app(u"bitmaps");
        CBitmap missing;
        CImageList list;
        std::exit(!missing.LoadBitmap(9999) && !list.Create(9999, 16, 0, kStripMask) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
