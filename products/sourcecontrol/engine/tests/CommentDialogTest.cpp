// The comment dialog under the scripted driver: the check boxes each dialog mode offers, the
// read-only comment, the window without the issue list, the refusals of OK and their order,
// Enter as OK, and the issues chosen in the Issues dialog and removed again.
#include <gtest/gtest.h>

#include "DialogHost.h"
#include "DialogTestSupport.h"
#include "engine/dialogs/NOLVANCommentDialog.h"
#include "engine/dialogs/NolvaEngineDialogIds.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/operations/OperationSupport.h"
#include "engine/state/CommentRequest.h"
#include "core/messages/WideMessage.h"
#include "IssueDatabaseFixture.h"

namespace {

// Opens the comment dialog directly through RunCommentDialog, without the engine, and lets a
// script act in it as a user would. The request record m_request carries everything in and out: a
// test fills in mode, options, settings and issues, Run shows the dialog, and the record is then
// compared with what was done there. Within a script, a message box or the Issues dialog has to be
// announced to the driver before the click that brings it up. The status tells how the dialog
// ended: 0 after OK and CANCELLED after Cancel.
constexpr KRVSTATUS CANCELLED = STATUS_OPERATION_CANCELLED;

class CommentDialogTest : public IssueDatabaseFixture {
 protected:
  void TearDown() override {
    // Asked before the base class takes its databases down, so that a complaint of the driver is
    // reported as a failure of the test that caused it.
    EXPECT_EQ(m_driver.Finish(), "");
    IssueDatabaseFixture::TearDown();
  }
  // The script runs while RunCommentDialog is still at work, so it may capture the test's locals
  // by reference. The record is handed over as it stands; a test that needs a fresh one resets it
  // first.
  KRVSTATUS Run(const CScriptedDriver::DialogScript& script) {
    m_driver.ExpectDialog(IDD_NOLVA_COMMENT, script);
    return RunCommentDialog("Enter Check In Comment", "Order", m_request);
  }
  // The expected text is loaded by its message id, so these tests check which message appears and
  // not how it is worded. The driver answers the box with OK.
  void ExpectBox(KRVSTATUS id) { m_driver.ExpectBox(IDOK, LoadMessageWide(id)); }

  // Sized below its minimum, the window stops at it.
  static void ExpectSmallest(const CDialogHandle& d, int width, int height) {
    // The 100 by 100 asked for lies below the limit, so the size read back is the minimum the
    // window itself enforces. The window stays at this size, so checks of the normal layout belong
    // before this call.
    CWnd::FromHandle(d.Hwnd())->SetWindowPos(nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    const RECT window = WindowRect(d.Hwnd());
    EXPECT_EQ(window.right - window.left, width);
    EXPECT_EQ(window.bottom - window.top, height);
  }
  static int RowCount(const CDialogHandle& d, UINT list) {
    return static_cast<int>(SendMessage(d.Item(list), LVM_GETITEMCOUNT, 0, 0));
  }
  // The texts of the issue list's rows ("number|description").
  static std::vector<std::u16string> Rows(const CDialogHandle& d, UINT list) {
    std::vector<std::u16string> rows;
    for (int row = 0; row < RowCount(d, list); ++row)
      rows.push_back(d.CellText(list, row, 0) + u"|" + d.CellText(list, row, 1));
    return rows;
  }

  DialogHost m_host;
  CScriptedDriver m_driver;
  // Lives as long as the test, so a second Run starts from what the first one left in it.
  CommentRequest m_request;
};

TEST_F(CommentDialogTest, CheckBoxesPerModeUncheckedAtEveryOpeningAndWrittenOnOk) {
  // The last row shows that optionsHidden outweighs the mode: the same mode offers both boxes
  // without it and neither with it.
  const struct {
    uint32_t mode;
    uint8_t hidden;
    bool keep, useCheckOut;
  } cases[] = {{COMMENT_MODE_PLAIN, 0, false, false},
               {COMMENT_MODE_CHECK_IN, 0, true, false},
               {COMMENT_MODE_CHECK_IN_MANY, 0, true, true},
               {COMMENT_MODE_CHECK_IN_MANY, 1, false, false}};
  // Every box offered is checked before OK, so the openings that follow, and the whole second
  // round, would show a box that remembered its state.
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << c.mode << " hidden " << int(c.hidden) << " round " << round);
      m_request = CommentRequest();
      m_request.dialogMode = c.mode;
      m_request.optionsHidden = c.hidden;
      // A marker that is neither 0 nor 1, so that a value left alone can be told from one written
      // by the dialog.
      m_request.keepCheckedOut = 7;
      EXPECT_EQ(Run([&](CDialogHandle& d) {
                  EXPECT_EQ(WindowText(d.Hwnd()), u"Enter Check In Comment - Order");
                  EXPECT_EQ(d.IsVisible(IDC_NOLVA_KEEP_CHECKED_OUT), c.keep);
                  EXPECT_EQ(d.IsVisible(IDC_NOLVA_USE_CHECK_OUT_COMMENT), c.useCheckOut);
                  for (UINT box : {IDC_NOLVA_KEEP_CHECKED_OUT, IDC_NOLVA_USE_CHECK_OUT_COMMENT}) {
                    // The state is tested for a hidden box too, while checking is left to the
                    // visible ones, as a user could reach no others.
                    EXPECT_EQ(d.CheckState(box), BST_UNCHECKED);
                    if (d.IsVisible(box)) d.Check(box, BST_CHECKED);
                  }
                  d.Type(IDC_NOLVA_COMMENT, u"done");
                  d.Click(IDOK);
                }),
                0u);
      // A box that was offered writes 1 over the marker; one that was not leaves the 7 standing,
      // so a choice made by the caller survives a dialog that does not ask for it.
      EXPECT_EQ(m_request.keepCheckedOut, c.keep ? 1u : 7u);
      EXPECT_EQ(m_request.useCheckOutComment, c.useCheckOut);
    }
  }
}

TEST_F(CommentDialogTest, ReadOnlyCommentShowsTheRequestsComment) {
  m_request.comment = CKRVString("from check-out");
  m_request.options = COMMENT_OPTION_READ_ONLY;
  EXPECT_EQ(Run([&](CDialogHandle& d) {
              EXPECT_EQ(d.Text(IDC_NOLVA_COMMENT), u"from check-out");
              // The style bit of the edit control is tested, because the right text alone would
              // not show that typing is barred.
              EXPECT_TRUE(GetWindowLongPtr(d.Item(IDC_NOLVA_COMMENT), GWL_STYLE) & ES_READONLY);
              d.Click(IDOK);
            }),
            0u);
  // OK hands the comment back as it came in.
  EXPECT_STREQ(m_request.comment, "from check-out");
}

TEST_F(CommentDialogTest, WithoutIssueDatabaseTheWindowShrinksAndARequiredIssueIsNeverSatisfied) {
  m_request.dialogMode = COMMENT_MODE_CHECK_IN_MANY;
  m_request.issueRequired = 1;
  // The settings are complete but for the path of the issue database, so the small window is due
  // to that alone.
  auto settings = Settings(true);
  settings->issueDatabasePath = CKRVString();
  m_request.issueSettings = settings;
  EXPECT_EQ(Run([&](CDialogHandle& d) {
              const RECT window = WindowRect(d.Hwnd());
              EXPECT_EQ(window.right - window.left, COMMENT_DIALOG_SMALL_WIDTH);
              EXPECT_EQ(window.bottom - window.top, COMMENT_DIALOG_SMALL_HEIGHT);
              for (UINT id :
                   {IDC_NOLVA_ISSUE_LIST, IDC_NOLVA_ISSUE_GROUP, IDC_NOLVA_SELECT_ISSUES, IDC_NOLVA_REMOVE_ISSUE})
                EXPECT_FALSE(d.IsVisible(id)) << id;
              // The layout's formulas from the client size and the controls' own sizes.
              const RECT client = ClientRect(d.Hwnd());
              // A client rectangle starts at 0, 0, so its right and bottom are the width and
              // height.
              const int W = client.right, H = client.bottom;
              const RECT cancel = d.Rect(IDCANCEL), box = d.Rect(IDC_NOLVA_USE_CHECK_OUT_COMMENT);
              const int bw = cancel.right - cancel.left, bh = cancel.bottom - cancel.top;
              const int cw = box.right - box.left, ch = box.bottom - box.top;
              // What is left of the height above a button and a check box; the edit field, its
              // group and the check boxes are placed from it. With H 300, bh 23 and ch 16, B is
              // 261: the comment ends at 239, its group at 246, the boxes run from 246 to 262 and
              // the buttons from 272 to 295.
              const int B = H - bh - ch;
              ExpectRect(d, IDCANCEL, W - bw - 12, H - bh - 5, bw, bh);
              // OK stands 9 to the left of Cancel: with W 400 and bw 75 it runs from 229 to 304,
              // and Cancel begins at 313.
              ExpectRect(d, IDOK, W - 2 * bw - 21, H - bh - 5, bw, bh);
              ExpectRect(d, IDC_NOLVA_COMMENT, 17, 21, W - 35, B - 43);
              ExpectRect(d, IDC_NOLVA_COMMENT_GROUP, 12, 5, W - 24, B - 20);
              ExpectRect(d, IDC_NOLVA_KEEP_CHECKED_OUT, 12, B - 15, cw, ch);
              ExpectRect(d, IDC_NOLVA_USE_CHECK_OUT_COMMENT, W - cw - 12, B - 15, cw, ch);
              EXPECT_EQ(d.OverlappingControls(), std::vector<std::string>{}) << d.Describe();
              EXPECT_TRUE(d.Screenshot(ScreenshotPath("nolva-comment-small.png")));
              // Comes after the layout and the screenshot, since it resizes the window. The
              // expected width is the one the window opened with, so it can be made lower but not
              // narrower.
              ExpectSmallest(d, COMMENT_DIALOG_SMALL_WIDTH, COMMENT_DIALOG_MIN_HEIGHT_SMALL);
              // Asked twice, because a refusal must leave the dialog open and must not count as a
              // warning that the next OK may pass over. With no issue list to choose from, Cancel
              // is the way out.
              for (int attempt = 0; attempt < 2; ++attempt) {
                ExpectBox(MSG_NOLVA_ISSUE_REQUIRED);
                d.Click(IDOK);
              }
              d.Click(IDCANCEL);
            }),
            CANCELLED);
}

TEST_F(CommentDialogTest, OkRefusesAMissingIssueFirstThenABlankMandatoryComment) {
  // The comment is blank in each case, so the last row breaks both rules at once, and its message
  // shows that the issue is tested first. The second row gets another text than the first because
  // the check-out comment is chosen.
  const struct {
    uint8_t issueRequired;
    bool useCheckOutChecked;
    KRVSTATUS message;
  } cases[] = {{0, false, MSG_NOLVA_COMMENT_EMPTY},
               {0, true, MSG_NOLVA_DEFAULT_COMMENT_MANDATORY},
               {1, true, MSG_NOLVA_ISSUE_REQUIRED}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    m_request = CommentRequest();
    m_request.dialogMode = COMMENT_MODE_CHECK_IN_MANY;
    m_request.options = COMMENT_OPTION_MANDATORY;
    m_request.issueRequired = c.issueRequired;
    m_request.issueSettings = Settings(true);
    EXPECT_EQ(Run([&](CDialogHandle& d) {
                // Blanks, a tab and a line end together count as no comment.
                d.Type(IDC_NOLVA_COMMENT, u"  \r\n\t ");
                if (c.useCheckOutChecked) d.Check(IDC_NOLVA_USE_CHECK_OUT_COMMENT, BST_CHECKED);
                ExpectBox(c.message);
                d.Click(IDOK);
                // The refused OK has left the dialog open, so it still has to be closed for Run to
                // return.
                d.Click(IDCANCEL);
              }),
              CANCELLED);
    // The box was checked in two of the cases, but a cancelled dialog does not write its choices
    // to the record.
    EXPECT_FALSE(m_request.useCheckOutComment);
  }
}

TEST_F(CommentDialogTest, EnterActsAsOkAndLeadingBlanksAreRemoved) {
  m_request.options = COMMENT_OPTION_MANDATORY;
  EXPECT_EQ(Run([&](CDialogHandle& d) {
              d.Type(IDC_NOLVA_COMMENT, u"   fixed the totals");
              // No button is clicked: the key pressed in the comment field has to end the dialog
              // by itself, with the status of OK.
              d.PressKey(IDC_NOLVA_COMMENT, VK_RETURN);
            }),
            0u);
  EXPECT_STREQ(m_request.comment, "fixed the totals");
}

TEST_F(CommentDialogTest, SelectIssuesReplacesTheRecordsIssuesAndRemoveIssueTakesThemOut) {
  // The note ids are kept because the record stores each chosen issue with its id, which the
  // comparisons after OK include.
  const NOTEID a = Issue("A-1", "Totals wrong");
  const NOTEID b = Issue("B-2", "Slow search");
  const NOTEID c = Issue("C-3", "Crash on save");
  m_request.issueSettings = Settings(true);
  // Number and id belong to no issue made here, so the row the dialog shows at first comes from
  // the record and not from the issue database.
  m_request.selectedIssues = {{CKRVString("Z-9"), CKRVString("Old"), 99}};
  // One run of the Issues dialog: the rows picked (none: "Select" with no row), or Close.
  const auto choose = [&](CDialogHandle& d, std::vector<int> rows, bool close = false) {
    m_driver.ExpectDialog(IDD_NOLVA_ISSUES, [&, rows, close](CDialogHandle& issues) {
      EXPECT_EQ(WindowText(issues.Hwnd()), u"Issues");
      EXPECT_EQ(issues.Text(IDC_NOLVA_LIST_CAPTION), u"Issue list: Issues / Local (issues.nsf)");
      EXPECT_EQ(Rows(issues, IDC_NOLVA_LIST),
                (std::vector<std::u16string>{u"A-1|Totals wrong", u"B-2|Slow search", u"C-3|Crash on save"}));
      // The first row is clicked plainly and each further one with the last argument true, which
      // adds it to the selection instead of replacing it.
      for (size_t i = 0; i < rows.size(); ++i) issues.ClickCell(IDC_NOLVA_LIST, rows[i], 0, i > 0);
      issues.Click(close ? IDCANCEL : IDC_NOLVA_SELECT);
    });
    d.Click(IDC_NOLVA_SELECT_ISSUES);
  };
  EXPECT_EQ(Run([&](CDialogHandle& d) {
              EXPECT_EQ(Rows(d, IDC_NOLVA_ISSUE_LIST), std::vector<std::u16string>{u"Z-9|Old"});
              EXPECT_TRUE(d.IsEnabled(IDC_NOLVA_REMOVE_ISSUE));
              EXPECT_EQ(d.OverlappingControls(), std::vector<std::string>{}) << d.Describe();
              EXPECT_TRUE(d.Screenshot(ScreenshotPath("nolva-comment.png")));
              ExpectSmallest(d, COMMENT_DIALOG_MIN_WIDTH, COMMENT_DIALOG_MIN_HEIGHT);
              // Row 2 is picked before row 0, yet A-1 is listed before C-3: the result follows the
              // order of the Issues dialog, not that of the clicks. Z-9 is gone, as the choice
              // replaces the list instead of adding to it.
              choose(d, {2, 0});
              EXPECT_EQ(Rows(d, IDC_NOLVA_ISSUE_LIST),
                        (std::vector<std::u16string>{u"A-1|Totals wrong", u"C-3|Crash on save"}));
              // A row is picked here as well, but Close drops the choice, so the two issues from
              // before remain.
              choose(d, {1}, true);
              EXPECT_EQ(RowCount(d, IDC_NOLVA_ISSUE_LIST), 2);
              // Select with no row is a choice too, an empty one: it clears the list, and the
              // button for removing has nothing left to work on.
              choose(d, {});
              EXPECT_EQ(RowCount(d, IDC_NOLVA_ISSUE_LIST), 0);
              EXPECT_FALSE(d.IsEnabled(IDC_NOLVA_REMOVE_ISSUE));
              // Fills the list again, so that two selected rows can be removed with one click and
              // a third is left to keep the button enabled.
              choose(d, {0, 1, 2});
              d.ClickCell(IDC_NOLVA_ISSUE_LIST, 0, 0);
              d.ClickCell(IDC_NOLVA_ISSUE_LIST, 1, 0, true);
              d.Click(IDC_NOLVA_REMOVE_ISSUE);
              EXPECT_EQ(Rows(d, IDC_NOLVA_ISSUE_LIST), std::vector<std::u16string>{u"C-3|Crash on save"});
              EXPECT_TRUE(d.IsEnabled(IDC_NOLVA_REMOVE_ISSUE));
              d.Click(IDOK);
            }),
            0u);
  // The issues reach the record with OK, in the form number, description and note id.
  EXPECT_EQ(Shown(m_request.selectedIssues), std::vector<std::string>{"C-3|Crash on save@" + std::to_string(c)});
  // Removals one after another, the last row's disabling the button.
  m_request.selectedIssues = {{CKRVString("A-1"), CKRVString("Totals wrong"), a},
                              {CKRVString("B-2"), CKRVString("Slow search"), b},
                              {CKRVString("C-3"), CKRVString("Crash on save"), c}};
  EXPECT_EQ(Run([&](CDialogHandle& d) {
              // The rows move up after a removal: taking out row 0 leaves B-2 and C-3, so row 1 is
              // then C-3, and B-2 remains.
              for (int row : {0, 1}) {
                d.ClickCell(IDC_NOLVA_ISSUE_LIST, row, 0);
                d.Click(IDC_NOLVA_REMOVE_ISSUE);
              }
              EXPECT_EQ(Rows(d, IDC_NOLVA_ISSUE_LIST), std::vector<std::u16string>{u"B-2|Slow search"});
              d.Click(IDOK);
            }),
            0u);
  EXPECT_EQ(Shown(m_request.selectedIssues), std::vector<std::string>{"B-2|Slow search@" + std::to_string(b)});
  // The record is not filled again: B-2, left in it by the run before, is the one row this dialog
  // starts with.
  EXPECT_EQ(Run([&](CDialogHandle& d) {
              d.ClickCell(IDC_NOLVA_ISSUE_LIST, 0, 0);
              d.Click(IDC_NOLVA_REMOVE_ISSUE);
              EXPECT_EQ(RowCount(d, IDC_NOLVA_ISSUE_LIST), 0);
              EXPECT_FALSE(d.IsEnabled(IDC_NOLVA_REMOVE_ISSUE));
              d.Click(IDOK);
            }),
            0u);
  // An emptied list is written back as well; the issue the record came in with does not survive
  // OK.
  EXPECT_TRUE(m_request.selectedIssues.empty());
}

}  // namespace
