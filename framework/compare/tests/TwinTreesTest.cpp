// The twin result trees driven as a user drives them: expansion, collapse, scrolling and
// selection kept in step; merge and match offered by the session flags and the carets; a
// merge that fails reported and a path kept across a rebuild.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "afxdriver.h"
#include "compare/filters/FilterSet.h"
#include "compare/options/CompareOptions.h"
#include "compare/trees/DIFFChildTree.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/FrameworkMessageIds.h"
#include "rivov/status.h"
#include "DialogTestSupport.h"
#include "TestNodeData.h"

namespace {

// The texts of the lines reported through the host while a recorder lives.
std::vector<std::string> g_logged;
// Answers 0 to whatever kind it is called with and keeps only HUI_LOG texts. b carries a char
// pointer in an integer; push_back copies the text, so the line can still be read after the
// reporting call has returned.
HUIVALUE RecordLog(uint16_t kind, HUIVALUE, HUIVALUE b) {
  if (kind == HUI_LOG && b) g_logged.push_back(reinterpret_cast<const char*>(b));
  return 0;
}
// Ties the callback to a scope: lines of an earlier recorder are cleared before the callback goes
// in, and the destructor takes it out again. g_logged stays filled, so a test can check the lines
// after the scope has closed.
struct LogRecorder {
  LogRecorder() {
    g_logged.clear();
    InstallHostUICallback(RecordLog);
  }
  ~LogRecorder() { ClearHostUICallback(); }
};

// Holds both trees by value, so each can be given the other's address before that one has a
// window.
class CTwinHost : public CWnd {
 public:
  CDIFFChildTree m_left;
  CDIFFChildTree m_right;
};

// Changes its own copy of the spec, so it can be wrapped around a Leaf call in place. merges
// points at a counter in the test, which must outlive the nodes made from the spec; a status other
// than 0 makes the merge fail.
NodeSpec Mergeable(NodeSpec spec, int* merges = nullptr, KRVSTATUS status = 0) {
  spec.canMerge = true;
  spec.canMatch = true;
  spec.merges = merges;
  spec.mergeStatus = status;
  return spec;
}

class TwinTrees : public ::testing::Test {
 protected:
  TwinTrees() {
    m_session.SetModelStyle(LBS_OWNERDRAWFIXED);
    // These options are shared beyond the fixture, so they are set afresh for each test instead of
    // being taken over from the one before.
    GetCompareOptions().m_displayFlags = 0;
    GetCompareOptions().m_toolTips = false;
  }
  ~TwinTrees() override {
    m_host.DestroyWindow();
    m_session.DeleteNode(TVI_ROOT);
  }

  // The root pair of two containers, then both trees made and filled.
  void Show(NodeSpec left, NodeSpec right, uint32_t flags = 0) {
    // The fixture keeps no pointer to this pair and never deletes it directly: once inserted it is
    // reached through the session's RootPair and goes with DeleteNode(TVI_ROOT).
    auto* root = new CDIFFNode(MakeNode(std::move(left)), MakeNode(std::move(right)));
    root->InsertTreeItem(&m_session, nullptr);
    m_session.m_sessionFlags = flags;
    // The height of 160 pixels matters: the scrolling test needs far more rows than fit, and the
    // simulated clicks need a visible window.
    ASSERT_TRUE(m_host.CreateEx(0, u"TwinHost", u"Twins", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                                CRect(0, 0, 400, 160), nullptr, 0));
    ASSERT_TRUE(m_host.m_left.Create(&m_host, IDC_DIFF_LEFT_TREE, &m_session, &m_host.m_right, true));
    ASSERT_TRUE(m_host.m_right.Create(&m_host, IDC_DIFF_RIGHT_TREE, &m_session, &m_host.m_left, false));
    m_host.m_left.MoveWindow(0, 0, 200, 160);
    m_host.m_right.MoveWindow(200, 0, 200, 160);
  }
  CDIFFNode* Root() { return m_session.RootPair(); }
  CDIFFNode* Child(CDIFFNode* pair, int index) {
    // Walks the session's nodes, not the rows of a tree control. Index 0 gives the first child; an
    // index past the end stops at null, and PairOfNode is handed that null.
    ATreeNode* node = pair->m_treeNode->firstChild;
    while (node && index--) node = node->next;
    return PairOfNode(node);
  }
  // Counts nodes in the session, which a collapse leaves alone, so an unchanged count after
  // reopening shows that no child was built twice.
  int ChildCount(const CDIFFNode* pair) {
    int count = 0;
    for (ATreeNode* node = pair->m_treeNode->firstChild; node; node = node->next) ++count;
    return count;
  }
  std::u16string Text(CDIFFChildTree& tree, HTREEITEM item) { return std::u16string(tree.GetItemText(item)); }
  // Opens the root item in the left tree by its button.
  void OpenRoot() {
    // Clicks the expand button instead of calling Expand, so the left tree gets the input a user
    // would give it and the twin has to follow by itself.
    CDialogHandle host(m_host.GetSafeHwnd());
    ASSERT_TRUE(host.ClickTreeItem(IDC_DIFF_LEFT_TREE, Root()->m_leftItem, CDialogHandle::TreePart::Button));
  }

  // Declared first, so the driver is built before the session and the host and destroyed after
  // them.
  CScriptedDriver m_driver;
  CDIFFParentTree m_session;
  CTwinHost m_host;
};

TEST_F(TwinTrees, ExpansionAndCollapseFollowTheTwinAndChildrenAreBuiltOnce) {
  NodeSpec form = Container("Form", {Leaf("A", "1"), Leaf("B", "1")}, false);
  NodeSpec changed = Container("Form", {Leaf("A", "2"), Leaf("B", "1")}, false);
  Show(Container("Db", {form}), Container("Db", {changed}));
  CDialogHandle host(m_host.GetSafeHwnd());
  OpenRoot();
  EXPECT_TRUE(host.TreeExpanded(IDC_DIFF_RIGHT_TREE, Root()->m_rightItem));
  CDIFFNode* pair = Child(Root(), 0);
  ASSERT_NE(pair->m_rightItem, nullptr);
  EXPECT_EQ(Text(m_host.m_right, pair->m_rightItem), u"Form");
  EXPECT_TRUE(m_host.m_left.ItemHasChildren(pair->m_leftItem));

  // Opened from the right tree this time: both open, the pair's children built once.
  ASSERT_TRUE(host.ClickTreeItem(IDC_DIFF_RIGHT_TREE, pair->m_rightItem, CDialogHandle::TreePart::Button));
  EXPECT_TRUE(host.TreeExpanded(IDC_DIFF_LEFT_TREE, pair->m_leftItem));
  EXPECT_TRUE(host.TreeExpanded(IDC_DIFF_RIGHT_TREE, pair->m_rightItem));
  EXPECT_EQ(ChildCount(pair), 2);
  CDIFFNode* a = Child(pair, 0);
  EXPECT_EQ(Text(m_host.m_left, a->m_leftItem), u"A");
  // The state image index sits in bits 12 to 15 of the item state; the mask keeps the expanded and
  // selected bits out of the comparison.
  EXPECT_EQ(m_host.m_right.GetItemState(a->m_rightItem, TVIS_STATEIMAGEMASK),
            INDEXTOSTATEIMAGEMASK(COMPARE_STATE_DIFFERENT));

  ASSERT_TRUE(host.ClickTreeItem(IDC_DIFF_LEFT_TREE, pair->m_leftItem, CDialogHandle::TreePart::Button));
  EXPECT_FALSE(host.TreeExpanded(IDC_DIFF_RIGHT_TREE, pair->m_rightItem));
  EXPECT_FALSE(host.TreeExpanded(IDC_DIFF_LEFT_TREE, pair->m_leftItem));
  EXPECT_EQ(ChildCount(pair), 2);  // the session keeps them

  ASSERT_TRUE(host.ClickTreeItem(IDC_DIFF_LEFT_TREE, pair->m_leftItem, CDialogHandle::TreePart::Button));
  EXPECT_TRUE(host.TreeExpanded(IDC_DIFF_RIGHT_TREE, pair->m_rightItem));
  // The second opening reuses the two kept children; building them again would give 4 here.
  EXPECT_EQ(ChildCount(pair), 2);
  EXPECT_EQ(m_driver.Finish(), "");
}

TEST_F(TwinTrees, ScrollingEitherWayBringsTheSamePairToTheTopOfTheTwin) {
  std::vector<NodeSpec> leaves;
  for (int i = 0; i < 40; ++i) leaves.push_back(Leaf("Item " + std::to_string(i)));
  Show(Container("Db", leaves), Container("Db", leaves));
  OpenRoot();
  CDialogHandle host(m_host.GetSafeHwnd());
  const HWND left = m_host.m_left.GetSafeHwnd();
  // The cases run in turn on the same trees, so the page down starts where the wheel stopped. A
  // wheel turn of -240 is two notches of 120 towards the end of the list.
  const struct {
    const char* what;
    std::function<bool()> scroll;
  } cases[] = {
      {"wheel", [&] { return host.Wheel(left, -240); }},
      {"scroll bar", [&] { return host.ClickScrollBar(left, SB_VERT, SB_PAGEDOWN); }},
  };
  for (const auto& c : cases) {
    const HTREEITEM before = m_host.m_left.GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
    ASSERT_TRUE(c.scroll()) << c.what;
    const HTREEITEM top = m_host.m_left.GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
    // Without this check a scroll that moved nothing would pass, since both trees would still have
    // the same pair on top.
    EXPECT_NE(top, before) << c.what;
    // An item handle belongs to one tree, so the left top item is turned into its pair first and
    // the pair's right item is compared.
    EXPECT_EQ(m_host.m_right.GetNextItem(nullptr, TVGN_FIRSTVISIBLE), m_host.m_left.PairOf(top)->m_rightItem)
        << c.what;
  }
  EXPECT_EQ(m_driver.Finish(), "");
}

// The trees have separate carets. A left click moves one of them, which lets a user pick two
// different pairs to match; a right click brings both to the same pair.
TEST_F(TwinTrees, RightClickSelectsInBothTreesLeftClickInOne) {
  Show(Container("Db", {Leaf("A"), Leaf("B")}), Container("Db", {Leaf("A"), Leaf("B")}));
  OpenRoot();
  CDialogHandle host(m_host.GetSafeHwnd());
  CDIFFNode* a = Child(Root(), 0);
  CDIFFNode* b = Child(Root(), 1);
  ASSERT_TRUE(host.ClickTreeItem(IDC_DIFF_LEFT_TREE, a->m_leftItem));
  EXPECT_EQ(host.TreeCaret(IDC_DIFF_LEFT_TREE), a->m_leftItem);
  EXPECT_EQ(host.TreeCaret(IDC_DIFF_RIGHT_TREE), nullptr);
  CRect rect;
  // TRUE asks for the rectangle of the text alone, so its centre lies on the label and not on the
  // indent or the button.
  m_host.m_right.GetItemRect(b->m_rightItem, &rect, TRUE);
  ASSERT_TRUE(host.RightClick(m_host.m_right.GetSafeHwnd(), rect.CenterPoint()));
  EXPECT_EQ(host.TreeCaret(IDC_DIFF_RIGHT_TREE), b->m_rightItem);
  EXPECT_EQ(host.TreeCaret(IDC_DIFF_LEFT_TREE), b->m_leftItem);
  EXPECT_EQ(m_driver.Finish(), "");
}

TEST_F(TwinTrees, MergeIsOfferedByTheSessionFlags) {
  const struct {
    // toRight is the answer expected from the left tree and toLeft the one from the right tree, as
    // each merges towards its twin. With 0xC00 both must refuse.
    uint32_t flags;
    bool toRight;
    bool toLeft;
  } cases[] = {{0, true, true}, {SESSION_FLAG_NO_MERGE_RIGHT, false, true}, {0xC00, false, false}};
  for (const auto& c : cases) {
    CDIFFParentTree& session = m_session;
    session.DeleteNode(TVI_ROOT);
    if (m_host.GetSafeHwnd()) m_host.DestroyWindow();
    Show(Container("Db", {Mergeable(Leaf("A", "1"))}), Container("Db", {Mergeable(Leaf("A", "2"))}), c.flags);
    CDIFFNode* a = Child(Root(), 0);
    // Puts A into both trees directly. Its pair is already in the session, so the root need not be
    // opened and no simulated click is needed.
    a->InsertSideItem(&m_host.m_left, true, Root()->m_leftItem);
    a->InsertSideItem(&m_host.m_right, false, Root()->m_rightItem);
    m_host.m_left.SelectItem(a->m_leftItem);
    m_host.m_right.SelectItem(a->m_rightItem);
    EXPECT_EQ(m_host.m_left.CanMergeCaret(), c.toRight) << c.flags;
    EXPECT_EQ(m_host.m_right.CanMergeCaret(), c.toLeft) << c.flags;
  }
}

// The entries of the pair menu as a tree prepares it: "on", "grey" or "gone".
std::string EntryState(CMenu& popup, UINT command) {
  const UINT state = popup.GetMenuState(command, MF_BYCOMMAND);
  // GetMenuState answers -1 for a command the menu does not hold. All bits of -1 are set,
  // MF_GRAYED among them, so this test must come before the next one.
  if (state == static_cast<UINT>(-1)) return "gone";
  return (state & MF_GRAYED) ? "grey" : "on";
}

TEST_F(TwinTrees, PairMenuFollowsTheSessionFlagsAndTheCarets) {
  const struct {
    uint32_t flags;
    const char* leftMerge;   // "Merge This To Right" in the left tree
    const char* rightMerge;  // "Merge This To Left" in the right tree
  } cases[] = {{0, "on", "on"}, {SESSION_FLAG_NO_MERGE_RIGHT, "grey", "on"}, {0xC00, "grey", "grey"}};
  for (const auto& c : cases) {
    m_session.DeleteNode(TVI_ROOT);
    if (m_host.GetSafeHwnd()) m_host.DestroyWindow();
    Show(Container("Db", {Mergeable(Leaf("A", "1")), Leaf("B")}), Container("Db", {Mergeable(Leaf("A", "2")), Leaf("B")}),
         c.flags);
    OpenRoot();
    CDIFFNode* a = Child(Root(), 0);
    m_host.m_left.SelectItem(a->m_leftItem);
    m_host.m_right.SelectItem(a->m_rightItem);
    // Each tree gets a freshly loaded menu, because PreparePairMenu changes the popup it is given
    // and an entry removed for one tree would be missing for the other.
    for (CDIFFChildTree* tree : {&m_host.m_left, &m_host.m_right}) {
      CMenu menu;
      ASSERT_TRUE(menu.LoadMenu(IDM_DIFF_PAIR_CONTEXT));
      CMenu& popup = *menu.GetSubMenu(0);
      tree->PreparePairMenu(popup, a);
      const bool left = tree->IsLeft();
      // The entry pointing away from the twin is removed, while the usable one stays and turns
      // grey when the flags refuse it. SESSION_FLAG_NO_MERGE_RIGHT greys the left tree's entry and
      // leaves the right tree's on.
      EXPECT_EQ(EntryState(popup, ID_DIFF_MERGE_TO_RIGHT), left ? c.leftMerge : "gone") << c.flags;
      EXPECT_EQ(EntryState(popup, ID_DIFF_MERGE_TO_LEFT), left ? "gone" : c.rightMerge) << c.flags;
      EXPECT_EQ(EntryState(popup, ID_DIFF_DIFFERENCES), "on");
      EXPECT_EQ(EntryState(popup, ID_DIFF_COMPARE), "on");
      EXPECT_EQ(EntryState(popup, ID_DIFF_ADD_TO_SMART_FILTER), "on");
      EXPECT_EQ(EntryState(popup, ID_DIFF_MATCH), "grey");       // both carets on one pair
      EXPECT_EQ(EntryState(popup, ID_DIFF_WHATS_THIS), "grey");  // no help key
    }
    // A click beside the rows leaves only the merge of the carets.
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDM_DIFF_PAIR_CONTEXT));
    m_host.m_left.PreparePairMenu(*menu.GetSubMenu(0), nullptr);
    for (UINT command : {ID_DIFF_DIFFERENCES, ID_DIFF_COMPARE, ID_DIFF_MATCH, ID_DIFF_ADD_TO_SMART_FILTER})
      EXPECT_EQ(EntryState(*menu.GetSubMenu(0), command), "grey") << command;
  }
}

TEST_F(TwinTrees, AddToSmartFilterExcludesTheRecordKindAddingOneItDoesNotKnow) {
  FilterSet& filters = GetFilterSet();
  ASSERT_FALSE(filters.m_richText.empty());
  const std::shared_ptr<CDIFFCDFilterNode> known = filters.m_richText.front();
  const bool knownWasExcluded = known->IsExcluded();
  // Starts unexcluded, so the exclusion found later must come from the command.
  known->SetExcluded(false);
  auto record = [](const std::string& key, uint16_t type, uint16_t signature) {
    NodeSpec spec = Leaf(key, "x");
    spec.kind = NODE_KIND_RECORD;
    spec.dataType = type;
    spec.signature = signature;
    spec.recordFilter = true;
    return spec;
  };
  // Must be a signature that no composite entry has, or the unlisted case would add nothing. In
  // decimal it is 32766, the number in the name expected below.
  constexpr uint16_t unknown = 0x7FFE;
  // A listed record finds its entry and adds 0, an unlisted one adds 1, and an outline record is
  // not offered the command although recordFilter is set for it too.
  const struct {
    const char* what;
    NodeSpec record;
    bool offered;
    size_t addedEntries;
  } cases[] = {
      {"listed", record("Known", TYPE_COMPOSITE, known->GetSignature()), true, 0},
      {"unlisted", record("Unknown", TYPE_COMPOSITE, unknown), true, 1},
      {"outline", record("Outline", TYPE_OUTLINE, unknown), false, 0},
  };
  for (const auto& c : cases) {
    m_session.DeleteNode(TVI_ROOT);
    if (m_host.GetSafeHwnd()) m_host.DestroyWindow();
    Show(Container("Db", {Container("Body", {c.record}, false)}), Container("Db", {Container("Body", {c.record}, false)}));
    OpenRoot();
    CDIFFNode* body = Child(Root(), 0);
    m_host.m_left.Expand(body->m_leftItem, TVE_EXPAND);
    m_host.m_left.SelectItem(Child(body, 0)->m_leftItem);
    EXPECT_EQ(m_host.m_left.CanFilterCaret(), c.offered) << c.what;
    if (!c.offered) continue;
    const size_t entries = filters.m_richText.size();
    m_host.m_left.OnAddToSmartFilter();
    ASSERT_EQ(filters.m_richText.size(), entries + c.addedEntries) << c.what;
    const CDIFFCDFilterNode* entry = FindFilterEntry(filters, TYPE_COMPOSITE, c.record.signature);
    ASSERT_NE(entry, nullptr) << c.what;
    EXPECT_TRUE(entry->IsExcluded()) << c.what;
    if (c.addedEntries) EXPECT_STREQ(entry->GetName().GetText(), "Unrecognized (32766)");
    // The way down to the record is open again after the rebuild.
    const HTREEITEM caret = m_host.m_left.GetSelectedItem();
    ASSERT_NE(caret, nullptr) << c.what;
    EXPECT_EQ(Text(m_host.m_left, caret), u"Body") << c.what;
  }
  known->SetExcluded(knownWasExcluded);
  // Takes out the one entry that the unlisted case added; the listed case only changed an entry
  // that was there, restored on the line above.
  filters.m_richText.pop_back();
}

TEST_F(TwinTrees, MatchingTwoOneSidedPairsJoinsThemAndDropsTheEmptiedRow) {
  // The two keys differ, so the difference gives one pair per side.
  Show(Container("Db", {Mergeable(Leaf("Old", "x"))}), Container("Db", {Mergeable(Leaf("New", "x"))}));
  OpenRoot();
  ASSERT_EQ(ChildCount(Root()), 2);
  CDIFFNode* leftOnly = Child(Root(), 0);
  CDIFFNode* rightOnly = Child(Root(), 1);
  // The match joins the left side of one pair with the right side of another, so the two carets
  // must stand on different pairs.
  m_host.m_left.SelectItem(leftOnly->m_leftItem);
  m_host.m_right.SelectItem(rightOnly->m_rightItem);
  ASSERT_TRUE(m_host.m_left.CanMatchCarets());
  m_host.m_left.OnMatch();
  // The left pair stays and takes over New, so leftOnly can still be read below. The pair behind
  // rightOnly has left the session and must not be touched any more.
  ASSERT_EQ(ChildCount(Root()), 1);
  EXPECT_STREQ(leftOnly->m_right->GetKey().GetText(), "New");
  EXPECT_EQ(leftOnly->m_exact, COMPARE_STATE_SAME);
  // ChildCount sees the session alone; this walk over the control's own items shows that the
  // emptied row has left the right tree as well.
  int rows = 0;
  for (HTREEITEM item = m_host.m_right.GetChildItem(Root()->m_rightItem); item;
       item = m_host.m_right.GetNextSiblingItem(item))
    ++rows;
  EXPECT_EQ(rows, 1);
}

TEST_F(TwinTrees, MergeRebuildsAroundThePathOrReportsItsFailure) {
  // Both sides count into this one variable, so a total of 1 shows that a single node was asked to
  // merge, and once.
  int merges = 0;
  NodeSpec left = Container("Db", {Container("Form", {Mergeable(Leaf("A", "1"), &merges)}), Leaf("Z")});
  NodeSpec right = Container("Db", {Container("Form", {Mergeable(Leaf("A", "2"), &merges)}), Leaf("Z")});
  Show(left, right);
  OpenRoot();
  CDIFFNode* form = Child(Root(), 0);
  m_host.m_left.Expand(form->m_leftItem, TVE_EXPAND);
  m_host.m_left.SelectItem(Child(form, 0)->m_leftItem);
  ASSERT_TRUE(m_host.m_left.CanMergeCaret());
  m_host.m_left.OnMergeCaret();
  EXPECT_EQ(merges, 1);
  EXPECT_EQ(m_session.m_merged, 1);
  // The way down is open again in the rebuilt tree, the caret on the merged item.
  const HTREEITEM caret = m_host.m_left.GetSelectedItem();
  // From here on the test asks the tree control for its items and leaves form alone, because the
  // rebuild may have replaced the pairs.
  ASSERT_NE(caret, nullptr);
  EXPECT_EQ(Text(m_host.m_left, caret), u"A");
  const HTREEITEM parent = m_host.m_left.GetParentItem(caret);
  EXPECT_EQ(Text(m_host.m_left, parent), u"Form");
  EXPECT_TRUE(m_host.m_left.GetItemState(parent, TVIS_EXPANDED) & TVIS_EXPANDED);
}

TEST_F(TwinTrees, AFailedMergeIsReportedAndChangesNothing) {
  // The counter and the failing status sit on the left node alone, so a count of 1 shows that its
  // merge was really tried and then failed.
  int merges = 0;
  Show(Container("Db", {Mergeable(Leaf("A", "1"), &merges, STATUS_OUT_OF_MEMORY)}),
       Container("Db", {Mergeable(Leaf("A", "2"))}));
  OpenRoot();
  CDIFFNode* a = Child(Root(), 0);
  // Kept to compare by handle afterwards: the same handle and the same caret show that the tree
  // was not rebuilt.
  const HTREEITEM item = a->m_leftItem;
  m_host.m_left.SelectItem(item);
  {
    LogRecorder recorder;
    m_host.m_left.OnMergeCaret();
  }
  EXPECT_EQ(merges, 1);
  EXPECT_EQ(m_session.m_merged, 0);
  ASSERT_EQ(g_logged.size(), 1u);
  EXPECT_NE(g_logged[0].find("merging items."), std::string::npos) << g_logged[0];
  EXPECT_EQ(a->m_leftItem, item);
  EXPECT_EQ(m_host.m_left.GetSelectedItem(), item);
}

}  // namespace
