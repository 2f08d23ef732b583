// The window layer links the layers beside it at start-up: bitmaps and image lists load
// from the module's resource script, and on a display the clipboard is the desktop's.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <cstdlib>

#include "afxwin.h"
#include "imagelist.h"
#include "winbase.h"
#include "winclipboard.h"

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

void PutText(const std::u16string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
  ASSERT_NE(block, nullptr);
  std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<char16_t*>(GlobalLock(block)));
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  ASSERT_NE(SetClipboardData(CF_UNICODETEXT, block), nullptr);
  CloseClipboard();
}

std::u16string StoredText() {
  if (!OpenClipboard(nullptr)) return u"<busy>";
  HANDLE block = GetClipboardData(CF_UNICODETEXT);
  std::u16string text = block ? static_cast<const char16_t*>(GlobalLock(block)) : u"<none>";
  if (block) GlobalUnlock(block);
  CloseClipboard();
  return text;
}

// Runs offscreen under the test runner (the store stays in-process); on a display the
// same test checks that text travels both ways.
TEST(LayerLinksClipboard, TextTravelsToAndFromTheDesktopOnlyOnADisplay) {
  HWND window = CreateWindowW(u"STATIC", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  const QString platform = QGuiApplication::platformName();
  const bool desktop = platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
  QClipboard* clipboard = QGuiApplication::clipboard();

  PutText(u"copied here");
  QCoreApplication::processEvents();
  EXPECT_EQ(clipboard->text() == QLatin1String("copied here"), desktop);

  clipboard->setText(QStringLiteral("copied elsewhere"));
  QCoreApplication::processEvents();
  EXPECT_EQ(StoredText(), desktop ? u"copied elsewhere" : u"copied here");
  DestroyWindow(window);
}

}  // namespace
