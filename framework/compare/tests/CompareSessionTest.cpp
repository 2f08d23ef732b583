// The compare session on two test databases that hold a form, a view, an agent, a script
// library and a page each: root pairs with a missing side, captions, the children of a
// note pair, and the entry points' answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemFixture.h"
#include "afxdriver.h"
#include "compare/maindialog/MainDialogIds.h"
#include "compare/nodes/DIFFNoteNodeData.h"
#include "compare/session/CompareEntryPoints.h"
#include "core/design/DesignElementKind.h"
#include "core/messages/FrameworkMessageIds.h"
#include "CompareStates.h"

namespace {

// The design elements of each database: class, "$Flags" and title.
struct Design {
  uint16_t noteClass;
  const char* flags;
  const char* title;
};
// Tests pick elements by index, 0 for the form and 1 for the view, so a new row belongs at the
// end. The titles also serve as the captions that root pairs are checked against.
constexpr Design kDesigns[] = {
    {NOTE_CLASS_FORM, "", "Commande réglée"},     {NOTE_CLASS_VIEW, "", "Toutes les commandes"},
    {NOTE_CLASS_FILTER, "f", "Relance"},           {NOTE_CLASS_FILTER, "sh", "Outils"},
    {NOTE_CLASS_FORM, "W", "Accueil"},
};

class CompareSession : public ItemFixture {
 protected:
  // The running flag is process-wide and tests set it by hand before they build a pair. Clearing
  // it here also covers a test that an ASSERT leaves early, so the next test starts from 0.
  void TearDown() override {
    NoteCompareRunning = 0;
    ItemFixture::TearDown();
  }
  // The design element `k` of a database, its items as both sides share them.
  NOTEHANDLE Design(DBHANDLE db, size_t k) {
    NOTEHANDLE note = NewNote(db, kDesigns[k].noteClass, kDesigns[k].flags, kDesigns[k].title);
    // The same value goes to both sides, so this item compares as equal (3, 3) whenever both notes
    // exist.
    SetText(note, "Subject", "shared");
    EXPECT_EQ(NoteSave(note, UPDATE_FORCE), NOERROR);
    return note;
  }
  static std::vector<CDIFFNode*> Children(const CDIFFNode* pair) {
    std::vector<CDIFFNode*> children;
    // Walks the sibling links from the first child, so the result has the order of the tree; the
    // row check in the note pair test depends on that order. A pair without children gives an
    // empty vector.
    for (ATreeNode* node = pair->m_treeNode->firstChild; node; node = node->next) children.push_back(PairOfNode(node));
    return children;
  }
  static States StatesOf(const CDIFFNode* pair) { return {pair->m_exact, pair->m_significant}; }
};

TEST_F(CompareSession, RootPairsWithAMissingSide) {
  for (size_t k = 0; k < std::size(kDesigns); ++k) {
    NOTEHANDLE left = Design(m_left, k);
    NOTEHANDLE right = Design(m_right, k);
    CKRVString title;
    // The left note's own title is what a null left caption is expected to turn into below.
    GetDesignElementTitle(left, &title);
    // With false the right side is absent and the states are 1, 1; with true the left side is
    // absent and they are 2, 2. A fresh session for each round keeps one tree and its captions out
    // of the next.
    for (bool leftMissing : {false, true}) {
      CDIFFParentTree session;
      session.Initialize(false);
      NoteCompareRunning = 1;
      ASSERT_EQ(session.BuildRootPair(leftMissing ? NULLHANDLE : left, leftMissing ? right : NULLHANDLE, 0, nullptr, ""),
                NOERROR);
      CDIFFNode* root = session.RootPair();
      ASSERT_NE(root, nullptr);
      EXPECT_EQ(StatesOf(root), leftMissing ? (States{2, 2}) : (States{1, 1})) << kDesigns[k].title;
      // A null caption takes the side's key; an empty one stays empty.
      EXPECT_STREQ(session.m_leftCaption.GetText(), leftMissing ? "" : title.GetText());
      EXPECT_STREQ(session.m_rightCaption.GetText(), "");
      // A side missing at the root is missing for the children too, so they must carry the root's
      // states rather than a comparison of their own.
      for (const CDIFFNode* child : Children(root))
        EXPECT_EQ(StatesOf(child), leftMissing ? (States{2, 2}) : (States{1, 1})) << child->m_left->GetKey().GetText();
    }
  }
}

TEST_F(CompareSession, NotePairTakesItsStateFromItsItems) {
  NOTEHANDLE left = Design(m_left, 0);
  NOTEHANDLE right = Design(m_right, 0);
  CDIFFParentTree session;
  session.Initialize(false);
  NoteCompareRunning = 1;
  ASSERT_EQ(session.BuildRootPair(left, right, 0, "Before", "After"), NOERROR);
  // Only the note information differs: a header difference counts in the exact state.
  EXPECT_EQ(StatesOf(session.RootPair()), (States{4, 3}));
  EXPECT_STREQ(session.m_leftCaption.GetText(), "Before");
  // The session is used again for a second pair, so the first tree is taken down before the notes
  // change and the next root is built.
  session.DeleteNode(TVI_ROOT);

  // The two names differ only in case and must still meet as one pair, shown as $BODY on both
  // sides. LeftOnly has no partner and must give a row with a missing right side.
  Append(left, "$Body", TYPE_TEXT, "same");
  Append(right, "$BODY", TYPE_TEXT, "same");
  Append(left, "LeftOnly", TYPE_TEXT, "here");
  ASSERT_EQ(session.BuildRootPair(left, right, 0, nullptr, nullptr), NOERROR);
  std::vector<std::string> rows;
  for (const CDIFFNode* child : Children(session.RootPair())) {
    auto side = [](const CDIFFNodeData& node) {
      return node.GetKind() == NODE_KIND_MISSING ? std::string("-") : std::string(node.GetKey().GetText());
    };
    // A row is left key, right key and the two states run together: LEFTONLY|-|11 is an item whose
    // right side is missing, with 1 as both exact and significant state.
    rows.push_back(side(*child->m_left) + "|" + side(*child->m_right) + "|" + std::to_string(child->m_exact) +
                   std::to_string(child->m_significant));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"$BODY|$BODY|33", "$FLAGS|$FLAGS|33", "$TITLE|$TITLE|33",
                                            "$UPDATEDBY|$UPDATEDBY|33", "LEFTONLY|-|11", "Note Information|Note Information|43", "SUBJECT|SUBJECT|33"}));
  // The first build gave 4, 3 because only header data differed. The unmatched LeftOnly item now
  // counts as a significant difference, which lifts the second state to 4.
  EXPECT_EQ(StatesOf(session.RootPair()), (States{4, 4}));
}

TEST_F(CompareSession, EntryPointAnswers) {
  NOTEHANDLE left = Design(m_left, 1);
  CScriptedDriver driver;
  // The expectation is queued before the call, because the entry point does not return until its
  // dialog is closed. Nothing is merged here, so the report-merged flag still yields NOERROR.
  driver.ExpectDialog(IDD_DIFF_MAIN, [](CDialogHandle& d) { d.Click(IDOK); });
  EXPECT_EQ(CompareRivovInteractive(left, NULLHANDLE, SESSION_FLAG_REPORT_MERGED, nullptr, nullptr), NOERROR);
  EXPECT_EQ(driver.Finish(), "");
  EXPECT_EQ(NoteCompareRunning, 0);
  // One missing side is accepted, as above, but two leave nothing to compare and are refused as an
  // invalid argument.
  EXPECT_EQ(CompareRivovInteractive(NULLHANDLE, NULLHANDLE, 0, nullptr, nullptr), STATUS_ARGUMENT_INVALID);
  const struct {
    KRVSTATUS built;
    uint32_t flags;
    bool merged;
    KRVSTATUS expected;
  } cases[] = {
      {0, SESSION_FLAG_REPORT_MERGED, true, MSG_ITEMS_MERGED},
      {0, SESSION_FLAG_REPORT_MERGED, false, 0},
      {0, SESSION_FLAG_NO_MERGE_RIGHT, true, 0},
      {STATUS_ARGUMENT_INVALID, SESSION_FLAG_REPORT_MERGED, true, STATUS_ARGUMENT_INVALID},
  };
  // The merge message needs three things together: a successful build, the report flag and an
  // actual merge. A build error passes through unchanged even when the other two hold.
  for (const auto& c : cases) EXPECT_EQ(InteractiveResult(c.built, c.flags, c.merged), c.expected);

  // A report run leaves the process-wide report options as they were.
  CompareOptions& options = GetCompareOptions();
  options.m_reportOptions = REPORT_HIDE_PROPERTIES | REPORT_USER_FONTS;
  CompareRivovToReport(left, NULLHANDLE, left, "frptNOLVADifference", "before", "after");
  EXPECT_EQ(options.m_reportOptions, REPORT_HIDE_PROPERTIES | REPORT_USER_FONTS);
  EXPECT_EQ(NoteCompareRunning, 0);
  // The options object is shared by the whole process, so the two bits set above are dropped
  // before another test reads them.
  options.Reset();
}

TEST_F(CompareSession, HelpDatabaseIsOwnedWhenItOpens) {
  {
    // The inner scope ends this session before the help database is created, so the second session
    // starts its own attempt to open it.
    CDIFFParentTree session;
    EXPECT_EQ(session.Initialize(true), NOERROR);
    // Initialize answers NOERROR even when the help database cannot be opened; the failure is kept
    // in m_helpOpenStatus, and the help handle is then not owned.
    EXPECT_NE(session.m_helpOpenStatus, NOERROR);  // no help database in the data directory
    EXPECT_FALSE(session.m_helpDb.owns);
  }
  // The database only has to exist on disk, so the creating handle is closed at once and the
  // session opens its own.
  DbClose(rivov::testkit::CreateDatabase(HELP_DATABASE_DEFAULT, "Help"));
  CDIFFParentTree session;
  EXPECT_EQ(session.Initialize(true), NOERROR);
  EXPECT_EQ(session.m_helpOpenStatus, NOERROR);
  EXPECT_TRUE(session.m_helpDb.owns);
}

}  // namespace
