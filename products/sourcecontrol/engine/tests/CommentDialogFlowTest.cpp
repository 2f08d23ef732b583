// The comment dialog reached through the engine's operations: a check-out, a check-in and a
// set check-in show it with their titles, and what is typed and chosen there lands in the
// element and its history entry; Cancel changes nothing.
#include <gtest/gtest.h>

#include "DialogHost.h"
#include "engine/dialogs/NolvaEngineDialogIds.h"
#include "engine/log/IssueList.h"
#include "engine/operations/OperationSupport.h"
#include "IssueDatabaseFixture.h"
#include "OperationsFixture.h"

namespace {

// Runs the engine's check-out and check-in with the comment dialog really opened and worked by a
// script. A test first queues on m_driver what is to happen in the dialog, then calls the engine,
// which opens the dialog and so runs the script before it returns. The test then reads the element
// and the history log to see where the typed comment and the chosen issue went. Configuration,
// issues and dialog host are set up for each test, and the driver is asked at the end whether it
// has anything to complain of.
class CommentDialogFlowTest : public WithIssueDatabase<OperationsFixture> {
 protected:
  void SetUp() override {
    WithIssueDatabase::SetUp();
    m_host = std::make_unique<DialogHost>();
    Configure(Configuration({{NOLVA_ITEM_ISSUE_DB_PATH, std::string("issues.nsf")},
                             {NOLVA_ITEM_ISSUE_DB_VIEW, std::string(ISSUE_VIEW)},
                             {NOLVA_ITEM_SELECT_METHOD, std::string("1")}}));
    // The tests choose issues by row in the Issues dialog: row 0 is A-1 and row 1 is B-2.
    Issue("A-1", "Totals wrong");
    Issue("B-2", "Slow search");
  }
  void TearDown() override {
    EXPECT_EQ(m_driver.Finish(), "");
    // The host goes before the databases do, the reverse of the order in SetUp.
    m_host.reset();
    WithIssueDatabase::TearDown();
  }

  // The next comment dialog: its caption and check boxes, then `answer` acts in it.
  void ExpectCommentDialog(const std::u16string& caption, bool keep, bool useCheckOut,
                           std::function<void(CDialogHandle&)> answer) {
    // The script runs later, inside the engine call, when the caller's temporary caption and
    // function are gone; the capture by value keeps copies of them.
    m_driver.ExpectDialog(IDD_NOLVA_COMMENT, [=](CDialogHandle& d) {
      EXPECT_EQ(WindowText(d.Hwnd()), caption);
      EXPECT_EQ(d.IsVisible(IDC_NOLVA_KEEP_CHECKED_OUT), keep);
      EXPECT_EQ(d.IsVisible(IDC_NOLVA_USE_CHECK_OUT_COMMENT), useCheckOut);
      answer(d);
    });
  }
  // Types the comment, chooses the issue of row `issueRow` and presses OK.
  std::function<void(CDialogHandle&)> Answer(const std::u16string& comment, int issueRow) {
    // The Issues dialog is announced from within the comment dialog's script, before the click
    // that opens it, because the driver has to know its script by then. The row is copied into the
    // inner script.
    return [this, comment, issueRow](CDialogHandle& d) {
      d.Type(IDC_NOLVA_COMMENT, comment);
      m_driver.ExpectDialog(IDD_NOLVA_ISSUES, [issueRow](CDialogHandle& issues) {
        issues.ClickCell(IDC_NOLVA_LIST, issueRow, 0);
        issues.Click(IDC_NOLVA_SELECT);
      });
      d.Click(IDC_NOLVA_SELECT_ISSUES);
      d.Click(IDOK);
    };
  }
  std::vector<std::string> ElementIssues(NOTEID id) {
    CINAPNoteHandle note(Open(id), true);
    std::vector<NolvaIssue> issues;
    ReadIssueList(note.handle, issues);
    std::vector<std::string> numbers;
    for (const NolvaIssue& issue : issues) numbers.emplace_back(issue.number.GetText());
    return numbers;
  }

  // A pointer, so that the host can be made after the base class's SetUp and destroyed before its
  // TearDown.
  std::unique_ptr<DialogHost> m_host;
  CScriptedDriver m_driver;
};

TEST_F(CommentDialogFlowTest, CheckOutAndCheckInOfOneElement) {
  const NOTEID id = Form("Order");
  // A dump of the items lets the cancelled check-out be compared with the untouched form as a
  // whole, not just by its owner item.
  const auto before = rivov::testkit::DumpItems(m_orders, id);
  CKRVString comment;
  ExpectCommentDialog(u"Enter Check Out Comment - Order", false, false, [](CDialogHandle& d) { d.Click(IDCANCEL); });
  EXPECT_EQ(Engine().CheckOutNote(m_orders, id, &comment, nullptr, OPTION_ASK_COMMENT), STATUS_OPERATION_CANCELLED);
  EXPECT_EQ(rivov::testkit::DumpItems(m_orders, id), before);

  // The two leading blanks are typed on purpose: the stored comment below begins with "start".
  ExpectCommentDialog(u"Enter Check Out Comment - Order", false, false, Answer(u"  start on totals", 0));
  EXPECT_EQ(Engine().CheckOutNote(m_orders, id, &comment, nullptr, OPTION_ASK_COMMENT), 0u);
  EXPECT_EQ(Text(id, CHECK_OUT_COMMENT_ITEM), "start on totals");
  EXPECT_EQ(ElementIssues(id), std::vector<std::string>{"A-1"});

  // Without a change the check-in would log nothing, since the option word used below leaves the
  // logging mode at 0.
  Edit(id, "totals fixed");
  ExpectCommentDialog(u"Enter Check In Comment - Order", true, false, [](CDialogHandle& d) {
    // The issue chosen at check-out is already listed when the check-in dialog opens. The script
    // chooses none, so the A-1 found in the history entry was carried over from the element.
    EXPECT_EQ(d.CellText(IDC_NOLVA_ISSUE_LIST, 0, 0), u"A-1");
    d.Type(IDC_NOLVA_COMMENT, u"totals fixed");
    d.Check(IDC_NOLVA_KEEP_CHECKED_OUT, BST_CHECKED);
    d.Click(IDOK);
  });
  uint32_t options = OPTION_ASK_COMMENT;
  EXPECT_EQ(Engine().CheckInNote(m_orders, id, &comment, nullptr, &options, nullptr), 0u);
  ASSERT_EQ(LogEntries(NOLVA_LOG_HISTORY).size(), 1u);
  const NOTEID entry = LogEntries(NOLVA_LOG_HISTORY)[0];
  EXPECT_EQ(LogText(entry, LOG_ITEM_COMMENT), "totals fixed");
  EXPECT_EQ(LogText(entry, LOG_ITEM_ISSUE_NUMBERS), "A-1");
  // The box checked in the dialog takes effect: the option word passed in did not ask to keep the
  // form checked out.
  EXPECT_EQ(Text(id, CHECK_OUT_OWNER_ITEM), ANN);
}

TEST_F(CommentDialogFlowTest, CheckInOfASet) {
  const NOTEID order = CheckedOut(Form("Order")), invoice = CheckedOut(Form("Invoice"));
  // Both forms are changed, so that each of them is due an entry in the log.
  Edit(order, "new order");
  Edit(invoice, "new invoice");
  const std::u16string caption = u"Enter Check In Comment - Multiple Notes";
  CKRVString comment;
  // The cancelled run comes first and must leave owner and log alone, as the second run checks in
  // the same set and counts the entries from zero.
  ExpectCommentDialog(caption, true, true, [](CDialogHandle& d) { d.Click(IDCANCEL); });
  EXPECT_EQ(Engine().CheckInRivov(m_orders, Set({order, invoice}), &comment), STATUS_OPERATION_CANCELLED);
  EXPECT_TRUE(LogEntries(NOLVA_LOG_HISTORY).empty());
  EXPECT_EQ(Text(order, CHECK_OUT_OWNER_ITEM), ANN);

  ExpectCommentDialog(caption, true, true, Answer(u"both reworked", 1));
  EXPECT_EQ(Engine().CheckInRivov(m_orders, Set({order, invoice}), &comment), 0u);
  const std::vector<NOTEID> entries = LogEntries(NOLVA_LOG_HISTORY);
  ASSERT_EQ(entries.size(), 2u);
  // The dialog was answered once, and its comment and issue must be found in the entry of either
  // form.
  for (NOTEID entry : entries) {
    EXPECT_EQ(LogText(entry, LOG_ITEM_COMMENT), "both reworked");
    EXPECT_EQ(LogText(entry, LOG_ITEM_ISSUE_NUMBERS), "B-2");
  }
  // The box for keeping the elements was left unchecked this time, so both owners are cleared.
  EXPECT_EQ(Text(order, CHECK_OUT_OWNER_ITEM), "");
  EXPECT_EQ(Text(invoice, CHECK_OUT_OWNER_ITEM), "");
}

}  // namespace
