// What the browser's tree shows for a database with snapshots, and how marks, keys and the
// context menu act on it.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "BrowserFixture.h"
#include "browser/TolmekDialogIds.h"
#include "common/SnapshotDatabase.h"

namespace tolmek_test {
namespace {

using BrowserTree = BrowserTest;

// Checks the tree's three levels from the top: kinds, note titles, then snapshots. The first two
// levels are read before ExpandAll, since the tree already holds the items of closed branches.
TEST_F(BrowserTree, ShowsKindsInOrderNotesByTitleAndLabelledSnapshots) {
  AddSnapshots();
  EXPECT_EQ(RunBrowser(kDesignDb,
                       [&](CDialogHandle& d) {
                         const HWND tree = d.Item(IDC_TOLMEK_TREE);
                         EXPECT_EQ(d.Text(IDC_TOLMEK_CAPTION), u"Current database: design.ntf");
                         EXPECT_EQ(TreeTexts(tree, nullptr),
                                   (std::vector<std::u16string>{u"Form", u"View", u"Agent"}));
                         EXPECT_EQ(TreeTexts(tree, TreeChild(tree, nullptr, u"Form")),
                                   (std::vector<std::u16string>{u"Alpha", u"Beta"}));
                         // A note that no longer exists in the database keeps its title with a
                         // suffix. Searches go by prefix, so "Nightly" alone still finds it.
                         EXPECT_EQ(TreeTexts(tree, TreeChild(tree, nullptr, u"Agent")),
                                   (std::vector<std::u16string>{u"Nightly ( Deleted )"}));
                         ExpandAll(d);
                         const std::vector<HTREEITEM> alpha = SnapshotsOf(d, u"Form", u"Alpha");
                         ASSERT_EQ(alpha.size(), 2u);
                         for (HTREEITEM snapshot : alpha) {
                           const std::u16string label = TreeText(tree, snapshot);
                           EXPECT_NE(label.find(u" by "), std::u16string::npos) << std::string(label.begin(), label.end());
                           // An undamaged label ends in a space; the tests below that compare
                           // label endings rely on it.
                           EXPECT_TRUE(label.ends_with(u" ")) ;
                           // Picture 3 is a snapshot without a mark; a marked one shows 4.
                           EXPECT_EQ(StatePicture(tree, snapshot), 3);
                         }
                         // Opening branches marks nothing, so neither operation has anything to
                         // work on yet.
                         EXPECT_FALSE(d.IsEnabled(IDC_TOLMEK_ROLLBACK));
                         EXPECT_FALSE(d.IsEnabled(IDC_TOLMEK_COMPARE));
                         EXPECT_TRUE(d.Screenshot(PictureFolder() + "/tolmek_browser_tree.png"));
                         d.Click(IDCANCEL);
                       }),
            NOERROR);
}

// Two snapshots of a note taken in the same second (a twin of Alpha's oldest, with its
// creation time) show labels that tell them apart: the second one shown is numbered.
TEST_F(BrowserTree, SnapshotsOfOneSecondHaveLabelsThatTellThemApart) {
  AddSnapshots();
  NOTEHANDLE oldest = NULLHANDLE, twin = NULLHANDLE;
  // The first snapshot in the log is Alpha's oldest, so the twin joins Alpha's branch.
  ASSERT_EQ(NoteOpenById(Log(), Snapshots().at(0), 0, &oldest), NOERROR);
  ASSERT_EQ(NoteCopy(oldest, &twin), NOERROR);
  ORIGINATORID oid{}, fresh{};
  // The twin starts from the original's whole originator id, so that its creation time is carried
  // over before one part is replaced.
  NoteHeaderGet(oldest, NOTE_FIELD_OID, &oid);
  ASSERT_EQ(DbOidGenerate(Log(), &fresh), NOERROR);
  oid.File = fresh.File;  // another universal id, the same creation time
  // A note id of 0 makes NoteSave store the twin as a new note; with the copied id it would be
  // saved over the original.
  const NOTEID newNote = 0;
  NoteHeaderSet(twin, NOTE_FIELD_OID, &oid);
  NoteHeaderSet(twin, NOTE_FIELD_ID, &newNote);
  ASSERT_EQ(NoteSave(twin, UPDATE_INTERNAL), NOERROR);
  NoteClose(twin);
  NoteClose(oldest);
  RunBrowser(kDesignDb, [&](CDialogHandle& d) {
    const HWND tree = d.Item(IDC_TOLMEK_TREE);
    ExpandAll(d);
    const std::vector<HTREEITEM> alpha = SnapshotsOf(d, u"Form", u"Alpha");
    // Alpha's own two snapshots and the twin.
    ASSERT_EQ(alpha.size(), 3u);
    std::set<std::u16string> labels;
    int numbered = 0;
    for (HTREEITEM snapshot : alpha) {
      labels.insert(TreeText(tree, snapshot));
      // The comparison adds 1 or 0. The ending includes the final space, so a label numbered
      // otherwise, or with more text behind the number, is not counted.
      numbered += TreeText(tree, snapshot).ends_with(u" by root (2) ");
    }
    // A set drops duplicates, so three labels remain only if all three differ.
    EXPECT_EQ(labels.size(), 3u);
    // Exactly one label carries the number: the other snapshot of that second keeps its plain
    // label.
    EXPECT_EQ(numbered, 1);
    d.Click(IDCANCEL);
  });
}

// A snapshot without its note's class or with an unreadable universal id is listed under
// "Damaged snapshots", its label naming the item; its rollback fails with a box naming the
// snapshot and the item, and changes nothing.
TEST_F(BrowserTree, DamagedSnapshotsAreMarkedAndTheirRollbackNamesTheItem) {
  AddSnapshots();
  const std::vector<NOTEID> snapshots = Snapshots();  // Alpha v1, Alpha v2, Beta v1, ...
  ASSERT_GE(snapshots.size(), 3u);
  // Alpha loses one of its two snapshots to the damaged group, and Beta its only one. The two
  // kinds of damage differ: here the class is emptied, below the universal id holds text that
  // cannot be parsed.
  DamageSnapshot(snapshots[0], SNAP_ITEM_NOTE_CLASS, "");
  DamageSnapshot(snapshots[2], SNAP_ITEM_UNID, "not a universal id");
  RunBrowser(kDesignDb, [&](CDialogHandle& d) {
    const HWND tree = d.Item(IDC_TOLMEK_TREE);
    EXPECT_EQ(TreeTexts(tree, nullptr), (std::vector<std::u16string>{u"Form", u"View", u"Agent", u"Damaged snapshots"}));
    // Beta has no readable snapshot left, so its title leaves Form altogether, while Alpha stays
    // with its second one.
    EXPECT_EQ(TreeTexts(tree, TreeChild(tree, nullptr, u"Form")), std::vector<std::u16string>{u"Alpha"});
    ExpandAll(d);
    EXPECT_EQ(SnapshotsOf(d, u"Form", u"Alpha").size(), 1u);
    const HTREEITEM damaged = TreeChild(tree, nullptr, u"Damaged snapshots");
    // The damaged group still sorts its snapshots under their notes' titles, so SnapshotsOf works
    // on it as on a kind.
    ASSERT_EQ(TreeTexts(tree, damaged), (std::vector<std::u16string>{u"Alpha", u"Beta"}));
    const std::vector<HTREEITEM> alpha = SnapshotsOf(d, u"Damaged snapshots", u"Alpha");
    const std::vector<HTREEITEM> beta = SnapshotsOf(d, u"Damaged snapshots", u"Beta");
    ASSERT_EQ(alpha.size(), 1u);
    ASSERT_EQ(beta.size(), 1u);
    const std::u16string alphaLabel = TreeText(tree, alpha[0]);
    EXPECT_TRUE(alphaLabel.ends_with(u" by root ( Damaged: $SnapNoteClass )")) << std::string(alphaLabel.begin(), alphaLabel.end());
    EXPECT_TRUE(TreeText(tree, beta[0]).ends_with(u" ( Damaged: $SnapUNID )"));
    EXPECT_TRUE(d.Screenshot(PictureFolder() + "/tolmek_damaged_snapshots.png"));

    const struct {
      HTREEITEM snapshot;
      std::u16string note, item;
    } rollbacks[] = {{alpha[0], u"Alpha", u"$SnapNoteClass"}, {beta[0], u"Beta", u"$SnapUNID"}};
    // Both snapshots go through the same steps; the plain click on the second replaces the mark on
    // the first, so only one is rolled back at a time.
    for (const auto& r : rollbacks) {
      d.ClickTreeItem(IDC_TOLMEK_TREE, r.snapshot);
      EXPECT_TRUE(d.IsEnabled(IDC_TOLMEK_ROLLBACK));
      // Rollback stays enabled so that the user can reach the message, but a damaged snapshot is
      // not offered for comparison.
      EXPECT_FALSE(d.IsEnabled(IDC_TOLMEK_COMPARE));
      const std::u16string label = TreeText(tree, r.snapshot);
      // The box quotes the label without its damage note: "<time> by root ( Damaged:
      // $SnapNoteClass )" is cut to "<time> by root". The box is announced before the click
      // because the click is what brings it up.
      m_driver.ExpectBox(IDOK, u"The snapshot of \"" + r.note + u"\" taken " + label.substr(0, label.find(u" ( Damaged")) +
                                   u" cannot be rolled back: its item " + r.item + u" is missing or cannot be read.");
      d.Click(IDC_TOLMEK_ROLLBACK);
    }
    d.Click(IDCANCEL);
  });
  // Alpha still has its current version, so the refused rollback wrote nothing to the note.
  EXPECT_EQ(FieldsOf(m_alpha), "v3");
}

// A click and whether Ctrl is held.
struct Click {
  int snapshot;  // index into the fixture's snapshot items
  bool ctrl;
};

// The table shows the rule for the buttons. Rollback needs at least one mark and no two marks on
// the same note. Compare takes one or two marks of a single kind, and a lone snapshot only if its
// note still exists.
TEST_F(BrowserTree, MarksEnableTheButtonsForWhatTheOperationsAccept) {
  AddSnapshots();
  // The values index the items array below, so both must keep the same order.
  enum { ALPHA_NEW, ALPHA_OLD, BETA, VIEW, AGENT };
  // The cases run one after another in the same window without a reset between them. This works
  // because the first click of a case is a plain one, which drops the marks left by the case
  // before; a new case must start the same way.
  const struct {
    const char* what;
    std::vector<Click> clicks;
    size_t marked;
    bool rollback, compare;
  } cases[] = {
      {"a plain click marks one snapshot", {{ALPHA_OLD, false}}, 1, true, true},
      {"a plain click replaces the marks", {{ALPHA_OLD, false}, {BETA, false}}, 1, true, true},
      {"two snapshots of one note", {{ALPHA_NEW, false}, {ALPHA_OLD, true}}, 2, false, true},
      {"snapshots of two notes", {{ALPHA_NEW, false}, {BETA, true}}, 2, true, true},
      {"snapshots of two kinds", {{ALPHA_NEW, false}, {VIEW, true}}, 2, true, false},
      {"a Ctrl-click on a marked snapshot unmarks it", {{ALPHA_NEW, false}, {VIEW, true}, {VIEW, true}}, 1, true, true},
      {"the single snapshot of a deleted note", {{AGENT, false}}, 1, true, false},
      {"three snapshots", {{ALPHA_NEW, false}, {BETA, true}, {VIEW, true}}, 3, true, false},
  };
  RunBrowser(kDesignDb, [&](CDialogHandle& d) {
    const HWND tree = d.Item(IDC_TOLMEK_TREE);
    ExpandAll(d);
    const std::vector<HTREEITEM> alpha = SnapshotsOf(d, u"Form", u"Alpha");
    ASSERT_EQ(alpha.size(), 2u);
    // Same order as the enumeration. Snapshots are listed newest first, so alpha[0] is ALPHA_NEW
    // and alpha[1] is ALPHA_OLD.
    const HTREEITEM items[] = {alpha[0], alpha[1], SnapshotsOf(d, u"Form", u"Beta").at(0),
                               SnapshotsOf(d, u"View", u"Main").at(0), SnapshotsOf(d, u"Agent", u"Nightly").at(0)};
    for (const auto& c : cases) {
      for (const Click& click : c.clicks) d.ClickTreeItem(IDC_TOLMEK_TREE, items[click.snapshot], CDialogHandle::TreePart::Label, click.ctrl);
      size_t marked = 0;
      // Counts the items showing picture 4, the marked one; a comparison adds 1 or 0.
      for (HTREEITEM item : items) marked += StatePicture(tree, item) == 4;
      EXPECT_EQ(marked, c.marked) << c.what;
      EXPECT_EQ(d.IsEnabled(IDC_TOLMEK_ROLLBACK), c.rollback) << c.what;
      EXPECT_EQ(d.IsEnabled(IDC_TOLMEK_COMPARE), c.compare) << c.what;
    }
    // A plain click on a category clears the marks.
    d.ClickTreeItem(IDC_TOLMEK_TREE, TreeChild(tree, nullptr, u"View"));
    for (HTREEITEM item : items) EXPECT_EQ(StatePicture(tree, item), 3);
    EXPECT_FALSE(d.IsEnabled(IDC_TOLMEK_ROLLBACK));
    d.Click(IDCANCEL);
  });
}

TEST_F(BrowserTree, KeysOpenAndCloseTheBranchUnderTheCaret) {
  AddSnapshots();
  RunBrowser(kDesignDb, [&](CDialogHandle& d) {
    const HWND tree = d.Item(IDC_TOLMEK_TREE);
    const HTREEITEM form = TreeChild(tree, nullptr, u"Form");
    // Alpha's handle can be fetched while Form is still closed, and it stays valid as the branch
    // opens and closes.
    const HTREEITEM alpha = TreeChild(tree, form, u"Alpha");
    // Puts the caret on Form, the item the keys act on. The click must not open the branch, since
    // the first step expects Right to do so.
    d.ClickTreeItem(IDC_TOLMEK_TREE, form);
    // The steps build on one another, so their order matters: Left closes what Right opened, and
    // Subtract what Add opened. Multiply opens Form together with Alpha below it, and Down must
    // then leave branches and caret as they are.
    const struct {
      UINT key;
      bool formOpen, alphaOpen;
      int formState;
    } steps[] = {
        {VK_RIGHT, true, false, 2}, {VK_LEFT, false, false, 1}, {VK_ADD, true, false, 2},
        {VK_SUBTRACT, false, false, 1}, {VK_MULTIPLY, true, true, 2}, {VK_DOWN, true, true, 2},
    };
    for (const auto& step : steps) {
      d.PressKey(IDC_TOLMEK_TREE, step.key);
      EXPECT_EQ(d.TreeExpanded(IDC_TOLMEK_TREE, form), step.formOpen) << step.key;
      EXPECT_EQ(d.TreeExpanded(IDC_TOLMEK_TREE, alpha), step.alphaOpen) << step.key;
      // The picture has to follow the branch: 1 when closed, 2 when open.
      EXPECT_EQ(StatePicture(tree, form), step.formState) << step.key;
      EXPECT_EQ(d.TreeCaret(IDC_TOLMEK_TREE), form) << step.key;
    }
    // Multiply opened Alpha too, so its picture must have changed along with its branch.
    EXPECT_EQ(StatePicture(tree, alpha), 2);
    d.Click(IDCANCEL);
  });
}

// A double click opens or closes a branch; on a snapshot it changes no branch.
TEST_F(BrowserTree, DoubleClicksToggleBranches) {
  AddSnapshots();
  RunBrowser(kDesignDb, [&](CDialogHandle& d) {
    const HWND tree = d.Item(IDC_TOLMEK_TREE);
    const HTREEITEM form = TreeChild(tree, nullptr, u"Form");
    // The starting state is read rather than assumed, so the two double clicks are checked as a
    // toggle and its reversal.
    const bool open = d.TreeExpanded(IDC_TOLMEK_TREE, form);
    EXPECT_TRUE(d.DoubleClickTreeItem(IDC_TOLMEK_TREE, form));
    EXPECT_EQ(d.TreeExpanded(IDC_TOLMEK_TREE, form), !open);
    EXPECT_TRUE(d.DoubleClickTreeItem(IDC_TOLMEK_TREE, form));
    EXPECT_EQ(d.TreeExpanded(IDC_TOLMEK_TREE, form), open);
    // Leaves Form open whatever it was at the start, because the checks below need a visible
    // snapshot.
    if (!open) d.DoubleClickTreeItem(IDC_TOLMEK_TREE, form);
    const HTREEITEM alpha = TreeChild(tree, form, u"Alpha");
    if (!d.TreeExpanded(IDC_TOLMEK_TREE, alpha)) d.DoubleClickTreeItem(IDC_TOLMEK_TREE, alpha);
    ASSERT_TRUE(d.TreeExpanded(IDC_TOLMEK_TREE, alpha));
    // Asks the control directly for Alpha's first child.
    const auto snapshot = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(alpha)));
    ASSERT_NE(snapshot, nullptr);
    EXPECT_TRUE(d.DoubleClickTreeItem(IDC_TOLMEK_TREE, snapshot));
    // Both branches above the snapshot must still be open after the double click on it.
    EXPECT_TRUE(d.TreeExpanded(IDC_TOLMEK_TREE, alpha));
    EXPECT_TRUE(d.TreeExpanded(IDC_TOLMEK_TREE, form));
    d.Click(IDCANCEL);
  });
}

// Refreshes a window that holds a mark while the log has gained a snapshot. The item handle taken
// before the refresh is used again after it, which proves that existing items are kept and not
// rebuilt.
TEST_F(BrowserTree, RefreshFromTheContextMenuKeepsMarksAndAddsNewSnapshotsFirst) {
  AddSnapshots();
  RunBrowser(kDesignDb, [&](CDialogHandle& d) {
    const HWND tree = d.Item(IDC_TOLMEK_TREE);
    ExpandAll(d);
    const HTREEITEM marked = SnapshotsOf(d, u"Form", u"Beta").at(0);
    d.ClickTreeItem(IDC_TOLMEK_TREE, marked);
    // Saving Beta again makes the hook keep the version it replaces, which the open window does
    // not show until it is refreshed.
    ASSERT_EQ(SaveText(m_beta, "$Fields", "v3"), NOERROR);  // a new snapshot meanwhile
    // The choice is set before the right click, because the menu comes up during that click.
    m_driver.ExpectMenu(ID_TOLMEK_REFRESH);
    RECT row{};
    // TVM_GETITEMRECT takes the item's handle from the first bytes of the rectangle it will fill,
    // so the handle is copied there first. TRUE asks for the bounds of the text alone.
    std::memcpy(&row, &marked, sizeof marked);
    SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&row));
    // Three pixels inside the text and halfway down the row, so the click lands on the item
    // itself.
    d.RightClick(tree, POINT{row.left + 3, (row.top + row.bottom) / 2});
    d.Wait(50);  // the chosen command arrives as a message
    const std::vector<HTREEITEM> beta = SnapshotsOf(d, u"Form", u"Beta");
    ASSERT_EQ(beta.size(), 2u);
    // The new snapshot was inserted above, so the old item is now second under its old handle.
    EXPECT_EQ(beta[1], marked);
    EXPECT_EQ(StatePicture(tree, marked), 4);
    // The new snapshot arrives unmarked and does not take over the mark of its neighbour.
    EXPECT_EQ(StatePicture(tree, beta[0]), 3);
    EXPECT_TRUE(d.IsEnabled(IDC_TOLMEK_ROLLBACK));  // what is marked still counts
    // This run ends through the menu's Close command, where the tests above click the Cancel
    // button.
    m_driver.ExpectMenu(ID_TOLMEK_CLOSE);
    d.RightClick(tree, POINT{row.left + 3, (row.top + row.bottom) / 2});
    d.Wait(50);
  });
}

}  // namespace
}  // namespace tolmek_test
