// The framework's default answers, its boxes and its progress window, run offscreen
// through the scripted driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "afxdriver.h"
#include "core/hostui/DialogMetrics.h"
#include "core/hostui/HostUICallback.h"
#include "core/hostui/KRVMBoxEx.h"
#include "core/hostui/KRVProgress.h"
#include "core/hostui/MessageBoxes.h"
#include "rivov/runtime.h"
#include "rivov/test_controls.h"
#include "screenshots.h"

namespace {

// Message arguments are plain values, so a text travels as its address. The characters are not
// copied here and must stay alive for as long as the receiver reads them; the literals used below
// do.
HUIVALUE Text(const char* text) { return reinterpret_cast<HUIVALUE>(text); }

// A host function that passes its argument back as yes or no, so a test picks the outcome through
// the argument.
int ReturnsArgument(HUIVALUE argument) { return argument != 0; }

// A test queues the boxes and dialogs it expects in m_driver, with their answers, and then makes
// the calls that raise them. TearDown puts back the settings shared with other tests and requires
// an empty report from Finish.
class FrameworkBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    RivovTestSetWorkspaceLoaded(1);  // inside the client: the framework's own boxes
  }
  void TearDown() override {
    RivovTestSetWorkspaceLoaded(0);
    RivovTestSetMessageRoutine(1, MESSAGE_ANSWER_NO_USER);
    ClearHostUICallback();
    EXPECT_EQ(m_driver.Finish(), "");
  }

  CScriptedDriver m_driver;
};

TEST_F(FrameworkBoxes, HostFunctionsAndUserBreaks) {
  // The first value is the argument and the second the function's address. A non-zero return
  // becomes OK, and zero becomes Cancel.
  EXPECT_EQ(DefaultHostUICallback(HUI_RUN_FUNCTION, 1, reinterpret_cast<HUIVALUE>(ReturnsArgument)), HUI_RESULT_OK);
  EXPECT_EQ(DefaultHostUICallback(HUI_RUN_FUNCTION, 0, reinterpret_cast<HUIVALUE>(ReturnsArgument)), HUI_RESULT_CANCEL);
  // The break state is set by hand and cleared again, so both answers of the check are seen and no
  // break is left pending.
  RivovTestSetBreak(1);
  EXPECT_NE(DefaultHostUICallback(HUI_CHECK_BREAK, 0, 0), 0);
  RivovTestSetBreak(0);
  EXPECT_EQ(DefaultHostUICallback(HUI_CHECK_BREAK, 0, 0), 0);
  EXPECT_EQ(DefaultHostUICallback(HUI_LOG, 1, Text("line")), 0);
}

// Outside the client nobody answers: no box or dialog is ever shown, whichever way the
// question comes; the platform's message routine answers, or without one the box counts as
// closed unanswered. A host function (a window of its own) is not run.
TEST_F(FrameworkBoxes, QuestionsOutsideTheClientShowNothing) {
  // Undoes what SetUp did, for this test only.
  RivovTestSetWorkspaceLoaded(0);
  const struct {
    const char* way;
    HUIVALUE (*ask)();
  } ways[] = {
      {"513", [] { return DefaultHostUICallback(HUI_MESSAGE_BOX, Text("Go on?"), HUI_BOX_YES_NO); }},
      {"514", [] { return DefaultHostUICallback(HUI_MESSAGE_BOX_ALL, Text("Go on?"), 0x3002); }},
      {"system box", [] { return ShowMessageBox("Go on?", HUI_BOX_YES_NO_CANCEL); }},
      {"to-all box", [] { return ShowMessageBoxEx("Go on?", 0x3002); }},
  };
  // The same call gives OK inside the client. Cancel here shows that the function did not run.
  EXPECT_EQ(DefaultHostUICallback(HUI_RUN_FUNCTION, 1, reinterpret_cast<HUIVALUE>(ReturnsArgument)), HUI_RESULT_CANCEL);
  for (const auto& way : ways) {
    // 297 is an arbitrary answer: getting it back shows that the routine's result is passed on
    // unchanged.
    RivovTestSetMessageRoutine(1, 297);
    EXPECT_EQ(way.ask(), 297) << way.way;
    // Takes the routine away, so that the same question now has nobody to answer it.
    RivovTestSetMessageRoutine(0, 0);
    EXPECT_EQ(way.ask(), HUI_RESULT_CANCEL) << way.way;
  }
  EXPECT_TRUE(m_driver.Boxes().empty());
}

TEST_F(FrameworkBoxes, SystemBoxesMapTypesAndAnswers) {
  RivovTestSetMessageRoutine(1, 297);  // present, but the client's boxes are the framework's
  // Queued answers are used in the order of the calls below. This first one also checks the text
  // shown.
  m_driver.ExpectBox(IDNO, u"Delete it?");
  m_driver.ExpectBox(IDOK);
  m_driver.ExpectBox(IDRETRY);
  m_driver.ExpectBox(IDYES);
  EXPECT_EQ(DefaultHostUICallback(HUI_MESSAGE_BOX, Text("Delete it?"), HUI_BOX_YES_NO), HUI_RESULT_NO);
  // An unknown type falls back to a box with just OK, seen below as type 0x1000.
  EXPECT_EQ(ShowMessageBox("Odd type", 7), HUI_RESULT_OK);
  EXPECT_EQ(ShowMessageBox("Again?", HUI_BOX_RETRY_CANCEL), HUI_RESULT_RETRY);
  // Without a to-all flag the extended call ends in an ordinary system box, which is why ExpectBox
  // answers it and not ExpectDialog.
  EXPECT_EQ(ShowMessageBoxEx("Three buttons", HUI_BOX_YES_NO_CANCEL), HUI_RESULT_YES);
  ASSERT_EQ(m_driver.Boxes().size(), 4u);
  // The low digit is the Windows button set: 4 Yes/No, 0 OK, 5 Retry/Cancel, 3 Yes/No/Cancel.
  // 0x1000 is the system-modal flag, present on each box.
  const UINT expectedTypes[] = {0x1004, 0x1000, 0x1005, 0x1003};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(m_driver.Boxes()[i].type, expectedTypes[i]) << i;
}

TEST_F(FrameworkBoxes, ToAllBoxShowsItsButtonsAndAnswers) {
  const std::string shot = ScreenshotPath("krv_mboxex_to_all.png");
  // An old picture is removed first, so the check at the end proves that this run wrote one.
  std::filesystem::remove(shot);
  // Four dialogs are queued for the four calls at the end, in the same order: all five buttons,
  // only No to all, Cancel, and closing the window.
  m_driver.ExpectDialog(IDD_KRV_MBOXEX, [&](CDialogHandle& d) {
    for (UINT id : {UINT(IDYES), UINT(IDC_KRV_MBOX_YES_TO_ALL), UINT(IDNO), UINT(IDC_KRV_MBOX_NO_TO_ALL), UINT(IDCANCEL)}) {
      EXPECT_TRUE(d.IsVisible(id)) << id;
      EXPECT_TRUE(d.IsEnabled(id)) << id;
    }
    EXPECT_EQ(d.Text(IDC_KRV_MBOX_TEXT), u"Replace the element?");
    // Left to right: Yes, Yes to all, No, No to all, Cancel.
    EXPECT_EQ(d.Rect(IDC_KRV_MBOX_YES_TO_ALL).left - d.Rect(IDYES).left, 48);
    // Yes and its to-all button form a pair, and the next pair starts 117 after the first. Cancel
    // follows another 117 on, 234 from Yes.
    EXPECT_EQ(d.Rect(IDNO).left - d.Rect(IDYES).left, 117);
    EXPECT_EQ(d.Rect(IDC_KRV_MBOX_NO_TO_ALL).left - d.Rect(IDNO).left, 48);
    EXPECT_EQ(d.Rect(IDCANCEL).left - d.Rect(IDNO).left, 117);
    EXPECT_TRUE(d.Screenshot(shot));
    d.Click(IDC_KRV_MBOX_YES_TO_ALL);
  });
  m_driver.ExpectDialog(IDD_KRV_MBOXEX, [](CDialogHandle& d) {
    EXPECT_FALSE(d.IsVisible(IDC_KRV_MBOX_YES_TO_ALL));
    EXPECT_TRUE(d.IsVisible(IDC_KRV_MBOX_NO_TO_ALL));
    // With Yes to all hidden, No moves up into its place, 48 from Yes instead of 117, so the row
    // has no gap.
    EXPECT_EQ(d.Rect(IDNO).left - d.Rect(IDYES).left, 48);
    d.Click(IDC_KRV_MBOX_NO_TO_ALL);
  });
  m_driver.ExpectDialog(IDD_KRV_MBOXEX, [](CDialogHandle& d) { d.Click(IDCANCEL); });
  m_driver.ExpectDialog(IDD_KRV_MBOXEX, [](CDialogHandle& d) { d.Close(); });
  EXPECT_EQ(ShowMessageBoxEx("Replace the element?", 0x3002), HUI_RESULT_YES_TO_ALL);
  EXPECT_EQ(DefaultHostUICallback(HUI_MESSAGE_BOX_ALL, Text("Next?"), HUI_BOX_YES_NO | HUI_BOX_NO_TO_ALL),
            HUI_RESULT_NO_TO_ALL);
  EXPECT_EQ(ShowMessageBoxEx("Next?", 0x1003), HUI_RESULT_CANCEL);
  // The unknown type 9 still opens the dialog, and closing the window counts as Cancel.
  EXPECT_EQ(ShowMessageBoxEx("Odd type", 9), HUI_RESULT_CANCEL);
  EXPECT_TRUE(std::filesystem::exists(shot));
}

// The width follows the longest single line, not the length of the whole message, so the wide line
// stands between two short ones.
TEST_F(FrameworkBoxes, ToAllBoxWidensToItsLongestLine) {
  const std::string longest(60, 'W');
  const std::string message = "short line\n" + longest + "\nlast";
  m_driver.ExpectDialog(IDD_KRV_MBOXEX, [&](CDialogHandle& d) {
    const int average = DialogAverageCharWidth(*CWnd::FromHandle(d.Hwnd()));
    // The width formula takes 2 from the average, so a smaller average would leave no width per
    // character.
    ASSERT_GT(average, 2);
    // With an average of 8 this is 60 x 6 + 15 = 375. The window is then 428 wide and Yes starts
    // at 187 - 129 = 58.
    const int textWidth = 60 * (average - 2) + 15;
    RECT text = d.Rect(IDC_KRV_MBOX_TEXT);
    EXPECT_EQ(text.right - text.left, textWidth);
    RECT window{};
    GetWindowRect(d.Hwnd(), &window);
    EXPECT_EQ(window.right - window.left, textWidth + 53);
    // The row (Yes .. Cancel, 210 wide plus slack) is centred under the text.
    EXPECT_EQ(d.Rect(IDYES).left, textWidth / 2 - (210 + 48) / 2);
    d.Click(IDYES);
  });
  EXPECT_EQ(ShowMessageBoxEx(message.c_str(), 0x3003), HUI_RESULT_YES);
}

TEST_F(FrameworkBoxes, ProgressKindsReachTheProgressWindow) {
  // Installs the callback that turns the progress messages sent below into calls on the window.
  CKRVHostUIScope scope(ProgressHostUICallback);
  // The answer to the open message is the window object's address as a plain value. Each later
  // message hands it back as its first value to say which window is meant.
  HUIVALUE window = SendHostUI(HUI_PROGRESS_OPEN, 1, Text("Copying"));
  ASSERT_NE(window, 0);
  // The platform's handle is fetched while the object exists, so that IsWindow can still be asked
  // after the close.
  HWND hwnd = reinterpret_cast<CKRVProgress*>(window)->GetSafeHwnd();
  CDialogHandle progress(hwnd);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ(progress.ProgressPos(IDC_KRV_PROGRESS_BAR), 0);
  SendHostUI(HUI_PROGRESS_RANGE, window, 10);
  SendHostUI(HUI_PROGRESS_POS, window, 3);
  SendHostUI(HUI_PROGRESS_STEP, window, 0);
  // Position 3 plus one step gives 4.
  EXPECT_EQ(progress.ProgressPos(IDC_KRV_PROGRESS_BAR), 4);
  SendHostUI(HUI_PROGRESS_TEXT1, window, Text("Form1"));
  SendHostUI(HUI_PROGRESS_TEXT2, window, Text("copied"));
  EXPECT_EQ(progress.Text(IDC_KRV_PROGRESS_TEXT1), u"Form1");
  EXPECT_EQ(progress.Text(IDC_KRV_PROGRESS_TEXT2), u"copied");
  char16_t title[64] = {};
  GetWindowTextW(hwnd, title, 64);
  EXPECT_EQ(std::u16string(title), u"Copying");
  EXPECT_EQ(SendHostUI(HUI_PROGRESS_CLOSE, window, 0), 0);
  EXPECT_FALSE(IsWindow(hwnd));
  // Closing with no window is accepted and answers 0, so a caller need not check whether the open
  // succeeded.
  EXPECT_EQ(SendHostUI(HUI_PROGRESS_CLOSE, 0, 0), 0);
}

}  // namespace
