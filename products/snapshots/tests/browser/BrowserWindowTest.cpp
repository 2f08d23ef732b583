// The browser's window: its controls laid out on every size, its smallest size, and its
// placement kept in the suite's settings (one off every screen ignored).
#include <gtest/gtest.h>

#include "BrowserFixture.h"
#include "browser/IconButton.h"
#include "browser/TolmekDialogIds.h"
#include "common/SnapshotSettings.h"
#include "core/settings/SuiteSettings.h"

namespace tolmek_test {
namespace {

using BrowserWindow = BrowserTest;

RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// Resizes one open window twice and checks the layout as sums of the button height, margins and
// gaps of 10 pixels.
TEST_F(BrowserWindow, ControlsFollowTheSizeAndTheWindowHasAMinimum) {
  RunBrowser(kDesignDb, [&](CDialogHandle& d) {
    for (const SIZE size : {SIZE{700, 400}, SIZE{900, 600}}) {
      SetWindowPos(d.Hwnd(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
      RECT client{};
      GetClientRect(d.Hwnd(), &client);
      const RECT close = d.Rect(IDCANCEL), tree = d.Rect(IDC_TOLMEK_TREE), caption = d.Rect(IDC_TOLMEK_CAPTION);
      const RECT rollback = d.Rect(IDC_TOLMEK_ROLLBACK), compare = d.Rect(IDC_TOLMEK_COMPARE);
      const RECT help = d.Rect(IDC_TOLMEK_HELP), about = d.Rect(IDC_TOLMEK_ABOUT);
      // The button height is measured, not fixed, and the vertical positions below are derived
      // from it.
      const int h = close.bottom - close.top;
      EXPECT_EQ(caption.left, 10);
      EXPECT_EQ(caption.right, client.right - 10);
      EXPECT_EQ(caption.bottom - caption.top, 22);
      EXPECT_EQ(rollback.top, 42);
      EXPECT_EQ(compare.left, rollback.right + 10);
      // The upper buttons start at 42 and are h high, then comes a gap of 10.
      EXPECT_EQ(tree.top, 52 + h);
      EXPECT_EQ(tree.right, client.right - 10);
      // What remains below the tree's top at 52 + h is the tree, a gap of 10, a button and a
      // margin of 10. With h = 28 and a client height of 370 the tree is 242 high and ends at 322,
      // 10 above the Close button at 332.
      EXPECT_EQ(tree.bottom - tree.top, client.bottom - 2 * h - 72);
      EXPECT_EQ(close.right, client.right - 10);
      EXPECT_EQ(close.bottom, client.bottom - 10);
      EXPECT_EQ(help.left, 10);
      EXPECT_EQ(help.top, close.top);
      EXPECT_EQ(about.left, help.right + 10);
      EXPECT_TRUE(d.OverlappingControls().empty());
    }
    MINMAXINFO limits{};
    // Asks the window for its limits directly, without having to drag it smaller.
    SendMessage(d.Hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, 640);
    EXPECT_EQ(limits.ptMinTrackSize.y, 330);
    d.Click(IDCANCEL);
  });
}

// The buttons with pictures write their whole text in the dialog's font right of the
// picture.
TEST_F(BrowserWindow, TheButtonsTextsStandWholeBesideTheirPictures) {
  RunBrowser(kDesignDb, [&](CDialogHandle& d) {
    for (const UINT id : {IDC_TOLMEK_ROLLBACK, IDC_TOLMEK_COMPARE}) {
      CWnd* button = CWnd::FromHandle(d.Item(id));
      CRect item;
      button->GetClientRect(&item);
      const CRect picture = CIconButton::PictureRect(item), text = CIconButton::TextRect(item);
      EXPECT_LE(picture.right, text.left) << id;
      CClientDC dc(button);
      // A new device context has the system font, so the button's own font is selected to measure
      // the text as it is drawn.
      CFont* previous = dc.SelectObject(button->GetFont());
      const std::u16string label = d.Text(id);
      const SIZE extent = dc.GetTextExtent(label.c_str(), static_cast<int>(label.size()));
      // The earlier font goes back before the context is destroyed, so the button's font is not
      // left selected in it.
      dc.SelectObject(previous);
      EXPECT_LE(extent.cx, text.Width()) << id;
    }
    d.Click(IDCANCEL);
  });
}

// Three runs share one setting: the first saves a placement, the second restores it, and the third
// starts from one written by hand.
TEST_F(BrowserWindow, ThePlacementIsSavedAndRestoredUnlessItIsOffEveryScreen) {
  RECT shown{};
  RunBrowser(kDesignDb, [&](CDialogHandle& d) {
    // Taken before the window is moved, as the last run must open at this same place.
    shown = WindowRect(d.Hwnd());
    SetWindowPos(d.Hwnd(), nullptr, 40, 30, 700, 420, SWP_NOZORDER);
    d.Click(IDCANCEL);
  });
  CKRVString saved;
  ASSERT_TRUE(ReadIniString(TOLMEK_SECTION, "WindowInfo", &saved));
  // The order is top, left, bottom, right: 30 + 420 = 450 and 40 + 700 = 740.
  EXPECT_STREQ(saved.GetText(), "30,40,450,740,0");
  RunBrowser(kDesignDb, [&](CDialogHandle& d) {
    const RECT restored = WindowRect(d.Hwnd());
    EXPECT_EQ(restored.left, 40);
    EXPECT_EQ(restored.top, 30);
    EXPECT_EQ(restored.right - restored.left, 700);
    d.Click(IDCANCEL);
  });
  // A rectangle 700 wide and 400 high, well formed but wholly at negative coordinates, so its
  // position alone is the reason to ignore it.
  ASSERT_EQ(WriteIniString(TOLMEK_SECTION, "WindowInfo", CKRVString("-9000,-9000,-8600,-8300,0")), 0u);
  RunBrowser(kDesignDb, [&](CDialogHandle& d) {
    const RECT ignored = WindowRect(d.Hwnd());
    EXPECT_EQ(ignored.left, shown.left);
    EXPECT_EQ(ignored.top, shown.top);
    d.Click(IDCANCEL);
  });
}

}  // namespace
}  // namespace tolmek_test
