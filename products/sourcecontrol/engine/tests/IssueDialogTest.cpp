// The Issues dialog on its own: the caption with the issue database's display text (alone
// when the database cannot be read, with the failure reported), "Select" without a row, and
// its layout with the description column taking the width after widening.
#include <gtest/gtest.h>

#include "DialogHost.h"
#include "DialogTestSupport.h"
#include "engine/dialogs/ListDialogLayout.h"
#include "engine/dialogs/NOLVANIssueDialog.h"
#include "engine/dialogs/NolvaEngineDialogIds.h"
#include "IssueDatabaseFixture.h"

namespace {

// Opens the issue dialog modally over a small issue database and drives it from a script. The
// expectation is queued before DoModal, which runs it while the dialog is open, and the script's
// click on a button ends the loop and gives DoModal its result. The host collects reported lines,
// so a failed read can be told from an empty list.
class IssueDialogTest : public IssueDatabaseFixture {
 protected:
  void TearDown() override {
    // An empty text means that the script ran as queued. It is checked before the base class
    // closes the issue database.
    EXPECT_EQ(m_driver.Finish(), "");
    IssueDatabaseFixture::TearDown();
  }
  // The places the shared list layout gives for the dialog's client size.
  static void ExpectListLayout(const CDialogHandle& d) {
    // Button and caption sizes are read from the open dialog, so the formulas below fix just the
    // margins and gaps.
    const RECT client = ClientRect(d.Hwnd()), close = d.Rect(IDCANCEL), caption = d.Rect(IDC_NOLVA_LIST_CAPTION);
    const int W = client.right, H = client.bottom;
    const int bw = close.right - close.left, bh = close.bottom - close.top, sh = caption.bottom - caption.top;
    ExpectRect(d, IDCANCEL, W - bw - 12, H - bh - 12, bw, bh);
    // With W = 400 and bw = 75, Cancel starts at 313 and Select at 229. Select then ends at 304,
    // which leaves 9 between them.
    ExpectRect(d, IDC_NOLVA_SELECT, W - 2 * bw - 21, H - bh - 12, bw, bh);
    // The list ends at H - bh - 22, which is 10 above the buttons.
    ExpectRect(d, IDC_NOLVA_LIST, 12, sh + 23, W - 24, H - bh - sh - 45);
    ExpectRect(d, IDC_NOLVA_LIST_CAPTION, 19, 15, W - 34, sh);
    // The frame reaches from 5 to sh + 18, so it surrounds the caption and stops 5 above the list.
    ExpectRect(d, IDC_NOLVA_LIST_GROUP, 12, 5, W - 24, sh + 13);
    EXPECT_EQ(d.OverlappingControls(), std::vector<std::string>{}) << d.Describe();
  }

  // Declared before the driver, so the host is installed first and is still there when the driver
  // is destroyed.
  DialogHost m_host;
  CScriptedDriver m_driver;
};

TEST_F(IssueDialogTest, LayoutOnOpeningWideningAndAtTheSmallestSize) {
  Issue("A-1", "Totals wrong");
  Issue("B-22222", "Slow search");
  CNOLVANIssueDialog dialog(Settings(false));
  m_driver.ExpectDialog(IDD_NOLVA_ISSUES, [&](CDialogHandle& d) {
    ExpectListLayout(d);
    EXPECT_TRUE(d.Screenshot(ScreenshotPath("nolva-issues.png")));
    CWnd* window = CWnd::FromHandle(d.Hwnd());
    RECT frame{};
    GetWindowRect(d.Hwnd(), &frame);
    window->SetWindowPos(nullptr, 0, 0, frame.right - frame.left + 120, frame.bottom - frame.top + 40,
                         SWP_NOMOVE | SWP_NOZORDER);
    ExpectListLayout(d);
    const int W = ClientRect(d.Hwnd()).right;
    // The second column gets what the first leaves of the list's width, less 2: a list 476 wide
    // with a first column of 80 gives 394.
    EXPECT_EQ(d.ColumnWidth(IDC_NOLVA_LIST, 1), (W - 24) - d.ColumnWidth(IDC_NOLVA_LIST, 0) - 2);
    // Asks for less than the minimum on purpose; the frame read next must show the minimum
    // instead.
    window->SetWindowPos(nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(d.Hwnd(), &frame);
    EXPECT_EQ(frame.right - frame.left, LIST_DIALOG_MIN_WIDTH);
    EXPECT_EQ(frame.bottom - frame.top, LIST_DIALOG_MIN_HEIGHT);
    ExpectListLayout(d);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(IssueDialogTest, UnreadableDatabaseShowsTheCaptionAloneAndSelectWithoutARowChoosesNone) {
  auto settings = Settings(true);
  settings->issueDatabasePath = CKRVString("nowhere.nsf");
  CNOLVANIssueDialog dialog(settings);
  m_driver.ExpectDialog(IDD_NOLVA_ISSUES, [&](CDialogHandle& d) {
    EXPECT_EQ(d.Text(IDC_NOLVA_LIST_CAPTION), u"Issue list: ");
    EXPECT_EQ(SendMessage(d.Item(IDC_NOLVA_LIST), LVM_GETITEMCOUNT, 0, 0), 0);
    d.Click(IDC_NOLVA_SELECT);
  });
  // Select closes the dialog with IDOK even when no row is chosen, so a caller has to look at
  // Chosen() as well as at the result.
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.Chosen().empty());
  ASSERT_EQ(m_host.lines.size(), 1u);
  EXPECT_EQ(m_host.lines[0].first, HUI_LEVEL_ERROR);
}

}  // namespace
