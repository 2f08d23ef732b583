// The tree view driven as a user drives it: check boxes whose clicks the owner spreads
// to the subtree and the ancestors, an expand and a selection change the owner refuses,
// buttons from the children callback, an info tip cut to its buffer, and state images
// drawn from the state image list.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "afxcmn.h"
#include "afxdriver.h"
#include "test_images.h"

namespace {

constexpr UINT kTreeId = 2009;
// SetUp paints these colours into the state images and boxColour compares screenshot pixels with
// them for equality, so each has to survive drawing unblended.
constexpr COLORREF kCheckedColour = RGB(0, 160, 0);
constexpr COLORREF kUncheckedColour = RGB(160, 160, 160);

// The tree's owner: spreads check clicks, refuses what it is told to, answers callbacks.
class CTreeHost : public CWnd {
 public:
  CTreeCtrl m_tree;
  // Null refuses nothing, because an expand notification carries the handle of a real item.
  HTREEITEM m_refuseExpand = nullptr;
  bool m_refuseSelection = false;
  HTREEITEM m_lazy = nullptr;  // its children come from the callback
  // The length has to stay well above the tree's tip buffer, or the info tip test would no longer
  // exercise the cut.
  std::u16string m_longTip = std::u16string(3000, u'x');
  int m_selectionChanges = 0;

  // A TRUE return says the notification was handled, while *result carries the answer itself. For
  // the two "-ING" notifications a nonzero answer vetoes the change. Notifications from other
  // controls go to the base class.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->idFrom != kTreeId) return CWnd::OnNotify(wParam, lParam, result);
    auto* tree = reinterpret_cast<NMTREEVIEWW*>(lParam);
    switch (header->code) {
      case NM_CLICK: *result = OnClick(); return TRUE;
      case TVN_ITEMEXPANDINGW: *result = tree->itemNew.hItem == m_refuseExpand; return TRUE;
      case TVN_SELCHANGINGW: *result = m_refuseSelection; return TRUE;
      case TVN_SELCHANGEDW: ++m_selectionChanges; return TRUE;
      case TVN_GETDISPINFOW: {
        auto* info = reinterpret_cast<NMTVDISPINFOW*>(lParam);
        // The tree sets a mask bit for each field it wants, so cChildren is written only on
        // request. Any item but m_lazy gets 0, meaning no button.
        if (info->item.mask & TVIF_CHILDREN) info->item.cChildren = info->item.hItem == m_lazy ? 1 : 0;
        return TRUE;
      }
      case TVN_GETINFOTIPW: {
        auto* tip = reinterpret_cast<NMTVGETINFOTIPW*>(lParam);
        // One place is kept for the terminating null. With 3000 characters and a buffer of 1024, n
        // is min(3000, 1023) = 1023 and the null goes to index 1023, the last one.
        int n = std::min<int>((int)m_longTip.size(), tip->cchTextMax - 1);
        std::copy_n(m_longTip.data(), n, tip->pszText);
        tip->pszText[n] = 0;
        return TRUE;
      }
      default: return CWnd::OnNotify(wParam, lParam, result);
    }
  }

 private:
  // A click on a check box sets the subtree to the new state; then each ancestor is
  // checked exactly when all its children are. Answers 1 when it handled the click.
  LRESULT OnClick() {
    // NM_CLICK carries no position, so the click is located from the cursor. Whoever simulates a
    // click must therefore have put the cursor there first.
    POINT at{};
    GetCursorPos(&at);
    m_tree.ScreenToClient(&at);
    UINT flags = 0;
    HTREEITEM item = m_tree.HitTest(at, &flags);
    // Clicks on a label, a button or empty space answer 0, which leaves the tree to handle them as
    // usual.
    if (!item || !(flags & TVHT_ONITEMSTATEICON)) return 0;
    // The new state is worked out from the clicked item before SetSubtree changes it. Children
    // take that one state and are not toggled one by one, so a mixed subtree becomes uniform.
    SetSubtree(item, !m_tree.GetCheck(item));
    // The walk must go from the bottom up, because each ancestor reads the checks of its children
    // and one of those was set in the pass before. With Main form checked and Side form not, Forms
    // becomes unchecked, and then Database does too.
    for (HTREEITEM parent = m_tree.GetParentItem(item); parent; parent = m_tree.GetParentItem(parent)) {
      bool all = true;
      for (HTREEITEM kid = m_tree.GetChildItem(parent); kid; kid = m_tree.GetNextSiblingItem(kid)) all = all && m_tree.GetCheck(kid);
      m_tree.SetCheck(parent, all);
    }
    // A nonzero answer keeps the tree from its default handling of the click, which could toggle
    // the box again.
    return 1;
  }

  // Sets the item first and then descends, using one stack frame for each level. That suits the
  // shallow tree built here.
  void SetSubtree(HTREEITEM item, BOOL check) {
    m_tree.SetCheck(item, check);
    for (HTREEITEM kid = m_tree.GetChildItem(item); kid; kid = m_tree.GetNextSiblingItem(kid)) SetSubtree(kid, check);
  }
};

// Builds Database with the children Forms, Views and Agents, and Forms with Main form and Side
// form. Each test starts with all six items unchecked and with Database and Forms open, so every
// row can be clicked.
class TreeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host comes first because it is the tree's parent and receives its notifications. A
    // failed ASSERT here keeps the test body from running.
    ASSERT_TRUE(m_host.CreateEx(0, u"TreeHost", u"Tree", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, CRect(0, 0, 300, 220), nullptr, 0));
    DWORD style = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_CHECKBOXES | TVS_INFOTIP;
    ASSERT_TRUE(m_host.m_tree.Create(style, CRect(0, 0, 300, 220), &m_host, kTreeId));
    // State images: 0 unused, 1 unchecked (grey), 2 checked (green).
    m_states = MakeColourCells(13, 13, {RGB(255, 0, 255), kUncheckedColour, kCheckedColour}, RGB(255, 0, 255));
    // An item's state number picks the cell of the same index, so state 2 is drawn with cell 2,
    // the green one. The fixture keeps ownership of the list and destroys it in TearDown.
    m_host.m_tree.SetImageList(m_states, TVSIL_STATE);
    CTreeCtrl& tree = m_host.m_tree;
    m_database = tree.InsertItem(u"Database");
    m_forms = tree.InsertItem(u"Forms", m_database);
    m_form1 = tree.InsertItem(u"Main form", m_forms);
    m_form2 = tree.InsertItem(u"Side form", m_forms);
    m_views = tree.InsertItem(u"Views", m_database);
    TVINSERTSTRUCTW lazy{m_database, TVI_LAST, {}};
    // Only fields named in the mask are read, so without TVIF_CHILDREN the callback value below
    // would be ignored.
    lazy.item.mask = TVIF_TEXT | TVIF_CHILDREN;
    lazy.item.pszText = const_cast<LPWSTR>(u"Agents");
    // This makes the tree ask the owner through TVN_GETDISPINFOW whether the item has children,
    // instead of looking for child items. Agents never gets a real child.
    lazy.item.cChildren = I_CHILDRENCALLBACK;
    // Until this assignment the host answers 0 for Agents, because m_lazy is still null.
    m_host.m_lazy = m_agents = tree.InsertItem(&lazy);
    // Puts every item explicitly in state 1, so the tests do not depend on the state a new item
    // gets.
    for (HTREEITEM item : {m_database, m_forms, m_form1, m_form2, m_views, m_agents}) tree.SetCheck(item, FALSE);
    // Expanding has to wait until the children exist, since an item without children has nothing
    // to open.
    tree.Expand(m_database, TVE_EXPAND);
    tree.Expand(m_forms, TVE_EXPAND);
  }
  void TearDown() override {
    // The window goes before the image list, because the tree refers to the list for as long as it
    // can paint.
    m_host.DestroyWindow();
    ImageList_Destroy(m_states);
  }

  // Declared ahead of m_host, so it is constructed before the windows and destroyed after them.
  CScriptedDriver m_driver;
  CTreeHost m_host;
  HIMAGELIST m_states = nullptr;
  HTREEITEM m_database = nullptr, m_forms = nullptr, m_form1 = nullptr, m_form2 = nullptr, m_views = nullptr, m_agents = nullptr;
};

// TreeCheck reports the state image number: 1 is unchecked and 2 is checked. The clicks land in
// CTreeHost::OnClick, which does all the spreading.
TEST_F(TreeViewTest, CheckBoxClicksSpreadToTheSubtreeAndTheAncestors) {
  CDialogHandle host(m_host.GetSafeHwnd());
  ASSERT_TRUE(host.ClickTreeItem(kTreeId, m_form1, CDialogHandle::TreePart::CheckBox));
  EXPECT_EQ(host.TreeCheck(kTreeId, m_form1), 2);
  EXPECT_EQ(host.TreeCheck(kTreeId, m_forms), 1);  // one of two children
  ASSERT_TRUE(host.ClickTreeItem(kTreeId, m_form2, CDialogHandle::TreePart::CheckBox));
  EXPECT_EQ(host.TreeCheck(kTreeId, m_forms), 2);  // all its children now
  // Forms is now checked, but Views and Agents are not, so the rule for ancestors keeps Database
  // at 1.
  EXPECT_EQ(host.TreeCheck(kTreeId, m_database), 1);
  // A click on the top box checks everything under it.
  ASSERT_TRUE(host.ClickTreeItem(kTreeId, m_database, CDialogHandle::TreePart::CheckBox));
  // Database stood at 1, so the click sets 2 on it and on everything below, including the two
  // forms that already had it.
  for (HTREEITEM item : {m_database, m_forms, m_form1, m_form2, m_views, m_agents}) EXPECT_EQ(host.TreeCheck(kTreeId, item), 2);
  // Unchecking a leaf unchecks every ancestor.
  ASSERT_TRUE(host.ClickTreeItem(kTreeId, m_form2, CDialogHandle::TreePart::CheckBox));
  EXPECT_EQ(host.TreeCheck(kTreeId, m_forms), 1);
  EXPECT_EQ(host.TreeCheck(kTreeId, m_database), 1);
  // Views is not an ancestor of Side form, so it keeps the check it got from the top box.
  EXPECT_EQ(host.TreeCheck(kTreeId, m_views), 2);

  // The state images are drawn from the state image list.
  std::filesystem::create_directories(MFC_SCREENSHOT_DIR);
  std::string shot = std::string(MFC_SCREENSHOT_DIR) + "/treeview_checks.png";
  ASSERT_TRUE(host.Screenshot(shot));
  QImage image(QString::fromStdString(shot));
  // Finds an item's check box by hit testing along the middle of its row and returns the pixel in
  // the box's centre. If no box is hit the answer is black, which matches neither expected colour,
  // so the comparison fails.
  auto boxColour = [&](HTREEITEM item) {
    TVHITTESTINFO hit{};
    RECT label{};
    // TRUE asks for the label's rectangle alone. The box lies left of it, so the scan can stop at
    // label.left.
    m_host.m_tree.GetItemRect(item, &label, TRUE);
    for (int x = 0; x < label.left; ++x) {
      // The structure is rebuilt for each x because the hit test writes its flags and item back
      // into it.
      hit = TVHITTESTINFO{POINT{x, (label.top + label.bottom) / 2}, 0, nullptr};
      SendMessage(m_host.m_tree.GetSafeHwnd(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
      if (hit.flags == TVHT_ONITEMSTATEICON) {
        // The first hit is the left edge of the box, and 6 pixels further is the middle of a cell
        // 13 wide (0 to 12). The tree sits at 0,0 in the host, so its coordinates also index the
        // picture.
        QColor c = image.pixelColor(x + 6, (label.top + label.bottom) / 2);
        return RGB(c.red(), c.green(), c.blue());
      }
    }
    return COLORREF(0);
  };
  EXPECT_EQ(boxColour(m_form1), kCheckedColour);
  EXPECT_EQ(boxColour(m_form2), kUncheckedColour);
  EXPECT_EQ(m_driver.Finish(), "");
}

TEST_F(TreeViewTest, TheOwnerRefusesAnExpandAndASelectionChange) {
  CDialogHandle host(m_host.GetSafeHwnd());
  // The children callback gives Agents a button; the owner refuses to open it.
  EXPECT_TRUE(m_host.m_tree.ItemHasChildren(m_agents));
  EXPECT_FALSE(m_host.m_tree.ItemHasChildren(m_views));
  m_host.m_refuseExpand = m_agents;
  ASSERT_TRUE(host.ClickTreeItem(kTreeId, m_agents, CDialogHandle::TreePart::Button));
  EXPECT_FALSE(host.TreeExpanded(kTreeId, m_agents));
  // Another button opens and closes.
  ASSERT_TRUE(host.ClickTreeItem(kTreeId, m_forms, CDialogHandle::TreePart::Button));
  EXPECT_FALSE(host.TreeExpanded(kTreeId, m_forms));
  ASSERT_TRUE(host.ClickTreeItem(kTreeId, m_forms, CDialogHandle::TreePart::Button));
  EXPECT_TRUE(host.TreeExpanded(kTreeId, m_forms));

  // Gives the caret a known place while changes are still allowed, so the refusal below has
  // something to preserve.
  ASSERT_TRUE(host.ClickTreeItem(kTreeId, m_views));
  EXPECT_EQ(host.TreeCaret(kTreeId), m_views);
  m_host.m_refuseSelection = true;
  // Earlier selections have already been counted, so the test compares with this value and not
  // with zero. A refused change must not be followed by TVN_SELCHANGEDW.
  int changes = m_host.m_selectionChanges;
  ASSERT_TRUE(host.ClickTreeItem(kTreeId, m_form1));
  EXPECT_EQ(host.TreeCaret(kTreeId), m_views);
  EXPECT_EQ(m_host.m_selectionChanges, changes);
  EXPECT_EQ(m_driver.Finish(), "");
}

TEST_F(TreeViewTest, AnInfoTipLongerThanItsBufferIsCut) {
  CDialogHandle host(m_host.GetSafeHwnd());
  ASSERT_TRUE(host.HoverTreeItem(kTreeId, m_views));
  std::u16string tip = host.TreeInfoTip(kTreeId);
  // The tree offers 1024 characters and the host keeps one for the null, which leaves 1023 of the
  // 3000.
  EXPECT_EQ(tip.size(), 1023u);
  EXPECT_EQ(tip, m_host.m_longTip.substr(0, 1023));
}

}  // namespace

namespace {

// Appends a text-only item as the last child of parent, using the raw message and no CTreeCtrl.
// Pass TVI_ROOT for a top-level item.
HTREEITEM AddItem(HWND tree, HTREEITEM parent, const char16_t* text) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<LPWSTR>(text);
  return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// The relation is a TVGN_ value. The caret, the root and the first visible item are looked up
// without a starting item, which is why from may stay null.
HTREEITEM Next(HWND tree, UINT relation, HTREEITEM from = nullptr) {
  return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(from)));
}

bool IsOpen(HWND tree, HTREEITEM item) {
  return (SendMessage(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

// Counts the double clicks the tree's owner hears of.
int g_doubleClicks = 0;
// The frame's procedure before a test replaced it. The three owner procedures below share this
// variable and forward through it, so only one of them may be installed at a time.
WNDPROC g_ownerProc = nullptr;
// Counts and then still forwards the message, so the frame behaves as it would without the
// counter.
LRESULT CountingOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == NM_DBLCLK) ++g_doubleClicks;
  return CallWindowProc(g_ownerProc, hwnd, message, wParam, lParam);
}

// A bare tree in a bare frame, driven by messages alone. The members are initialised in order, so
// frame must stay ahead of tree, which needs it as parent. The small height matters to the
// scrolling test.
struct PlainTree : ::testing::Test {
  HWND frame = CreateWindowW(u"KorvaneTestFrame", u"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  HWND tree = CreateWindowW(WC_TREEVIEWW, u"", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES, 0, 0, 200, 100, frame, nullptr, nullptr, nullptr);
  // Destroying the frame destroys the tree with it. A procedure installed on the frame is still in
  // place then, so it and g_ownerProc must remain usable until this point.
  ~PlainTree() override { DestroyWindow(frame); }
};

}  // namespace

// The key messages are sent straight to the tree, so neither focus nor a message loop is involved.
// Each step starts from the caret and the open items left by the one before, so their order
// matters.
TEST_F(PlainTree, KeysMoveTheCaretAndOpenAndCloseItems) {
  HTREEITEM root = AddItem(tree, TVI_ROOT, u"root");
  HTREEITEM child = AddItem(tree, root, u"child");
  HTREEITEM grandchild = AddItem(tree, child, u"grandchild");
  AddItem(tree, TVI_ROOT, u"second");
  SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(root));
  SendMessage(tree, WM_KEYDOWN, VK_UP, 0);  // nothing above: the caret stays
  EXPECT_EQ(Next(tree, TVGN_CARET), root);
  SendMessage(tree, WM_KEYDOWN, VK_MULTIPLY, 0);  // opens the whole subtree
  EXPECT_TRUE(IsOpen(tree, root) && IsOpen(tree, child));
  SendMessage(tree, WM_KEYDOWN, VK_RIGHT, 0);  // open already: steps in
  EXPECT_EQ(Next(tree, TVGN_CARET), child);
  SendMessage(tree, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(Next(tree, TVGN_CARET), grandchild);
  SendMessage(tree, WM_KEYDOWN, VK_LEFT, 0);  // closed leaf: steps out
  EXPECT_EQ(Next(tree, TVGN_CARET), child);
  SendMessage(tree, WM_KEYDOWN, VK_LEFT, 0);  // open: closes
  EXPECT_FALSE(IsOpen(tree, child));
  // Closing child left the caret on it, so the plus key acts on the same item.
  SendMessage(tree, WM_KEYDOWN, VK_ADD, 0);
  EXPECT_TRUE(IsOpen(tree, child));
  SendMessage(tree, WM_KEYDOWN, VK_SUBTRACT, 0);
  EXPECT_FALSE(IsOpen(tree, child));
}

TEST_F(PlainTree, RightPressMovesTheCaretAndTheWheelScrollsByTheBar) {
  std::vector<HTREEITEM> items;
  // Thirty rows cannot fit in a tree 100 pixels high, which gives the scroll bar a range to move
  // in.
  for (int i = 0; i < 30; ++i) items.push_back(AddItem(tree, TVI_ROOT, u"item"));
  RECT second{};
  // TVM_GETITEMRECT expects the item's handle in the first bytes of the rectangle it will fill.
  // Copying the bytes avoids writing a handle through a RECT pointer of the wrong type.
  std::memcpy(&second, &items[1], sizeof items[1]);
  ASSERT_TRUE(SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&second)));
  SendMessage(tree, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(second.left + 2, second.top + 2));
  EXPECT_EQ(Next(tree, TVGN_CARET), items[1]);
  // The signed wheel distance is in the high word, and a negative value scrolls down. One notch
  // moves three rows, so item 3 comes to the top and the bar, which counts in rows, stands at 3.
  SendMessage(tree, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);  // three rows down
  EXPECT_EQ(Next(tree, TVGN_FIRSTVISIBLE), items[3]);
  EXPECT_EQ(GetScrollPos(tree, SB_VERT), 3);
  // The low word holds the scroll code and the high word the wanted position, here row 10.
  SendMessage(tree, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10), 0);
  EXPECT_EQ(Next(tree, TVGN_FIRSTVISIBLE), items[10]);
  SendMessage(tree, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
  EXPECT_EQ(Next(tree, TVGN_FIRSTVISIBLE), items[0]);
}

TEST_F(PlainTree, LinesJoinSiblingsAndStopAtTheLast) {
  HTREEITEM root = AddItem(tree, TVI_ROOT, u"root");
  HTREEITEM first = AddItem(tree, root, u"first");
  HTREEITEM last = AddItem(tree, root, u"last");
  // The children must be showing, or they would have no rows to measure.
  SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
  // Returns an item's label rectangle. The handle travels in the rectangle's first bytes, as the
  // message demands.
  auto rowOf = [&](HTREEITEM item) {
    RECT r{};
    std::memcpy(&r, &item, sizeof item);
    SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
    return r;
  };
  const RECT firstRow = rowOf(first), lastRow = rowOf(last);
  const int column = firstRow.left / 2;  // the middle of the children's button column
  // The process id keeps test programs running at the same time from overwriting each other's
  // picture.
  const std::string path = (std::filesystem::temp_directory_path() / ("tree_lines_" + std::to_string(getpid()) + ".png")).string();
  ASSERT_TRUE(AfxSaveWindowImage(tree, path));
  QImage shot(QString::fromStdString(path));
  // The pixels are already in memory, so the file can go before the assertions and no failure
  // leaves it behind.
  std::filesystem::remove(path);
  ASSERT_FALSE(shot.isNull());
  const QColor line(GetRValue(GetSysColor(COLOR_GRAYTEXT)), GetGValue(GetSysColor(COLOR_GRAYTEXT)), GetBValue(GetSysColor(COLOR_GRAYTEXT)));
  const int firstMiddle = (firstRow.top + firstRow.bottom) / 2, lastMiddle = (lastRow.top + lastRow.bottom) / 2;
  // A rectangle's bottom edge is exclusive, so bottom - 1 is the last pixel row of the item. For
  // the first child the line must reach it, and for the last child it must not.
  EXPECT_EQ(shot.pixelColor(column, firstRow.bottom - 1), line);  // down to the next sibling
  EXPECT_EQ(shot.pixelColor(column + 3, firstMiddle), line);      // across to the item
  EXPECT_EQ(shot.pixelColor(column, lastMiddle - 1), line);       // up from the last
  EXPECT_NE(shot.pixelColor(column, lastRow.bottom - 1), line);   // and no further
}

TEST_F(PlainTree, SpaceTogglesTheCheckAndADoubleClickOpensAndTellsTheOwner) {
  // The style is added before any item exists, so root is inserted into a tree that already has
  // check boxes.
  SetWindowLongPtr(tree, GWL_STYLE, GetWindowLongPtr(tree, GWL_STYLE) | TVS_CHECKBOXES);
  HTREEITEM root = AddItem(tree, TVI_ROOT, u"root");
  AddItem(tree, root, u"child");
  // The state image number sits in bits 12 to 15 of the item state, so 0x2000 shifted right by 12
  // gives 2.
  auto check = [&] { return (SendMessage(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(root), TVIS_STATEIMAGEMASK) & TVIS_STATEIMAGEMASK) >> 12; };
  SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(root));
  SendMessage(tree, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(check(), 2u);  // checked
  SendMessage(tree, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(check(), 1u);  // unchecked
  g_ownerProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingOwnerProc)));
  // The counter is global and would otherwise keep its value when the test is repeated in one
  // process.
  g_doubleClicks = 0;
  RECT label{};
  std::memcpy(&label, &root, sizeof root);
  ASSERT_TRUE(SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label)));
  // The message goes directly to the tree, at a point just inside root's label. Root is still
  // closed, so the double click has to open it as well as notify the frame.
  SendMessage(tree, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(label.left + 2, label.top + 2));
  EXPECT_EQ(g_doubleClicks, 1);
  EXPECT_TRUE(IsOpen(tree, root));
}

namespace {

// The owner asks for item notifications and draws "marked" items in red, bold.
constexpr COLORREF kMarkedText = RGB(220, 0, 0);
// Holds the font for the picture being taken. redPixels sets it before each one, and in one of the
// calls it is a thin font.
HFONT g_boldFont = nullptr;
// Custom drawing runs in two stages: the answer to the first asks for a notification per item, and
// only then does the item stage arrive, where colour and font can be changed.
LRESULT ColouringOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == NM_CUSTOMDRAW) {
    auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(lParam);
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    TVITEMW item{};
    char16_t text[32]{};
    item.mask = TVIF_TEXT;
    // In a tree's custom draw notification dwItemSpec is the item handle, which lets the procedure
    // ask the tree for the text.
    item.hItem = reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec);
    item.pszText = text;
    item.cchTextMax = 32;
    SendMessage(draw->nmcd.hdr.hwndFrom, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    if (std::u16string(text) != u"marked") return CDRF_DODEFAULT;
    // The colour is handed back through the structure, but the font must be selected into the
    // device context. CDRF_NEWFONT then tells the tree that the font has changed.
    draw->clrText = kMarkedText;
    SelectObject(draw->nmcd.hdc, g_boldFont);
    return CDRF_NEWFONT;
  }
  return CallWindowProc(g_ownerProc, hwnd, message, wParam, lParam);
}

}  // namespace

TEST_F(PlainTree, CustomDrawSetsTheColourAndFontOfAnItemsLabel) {
  HTREEITEM marked = AddItem(tree, TVI_ROOT, u"marked");
  HTREEITEM plain = AddItem(tree, TVI_ROOT, u"plain");
  g_ownerProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ColouringOwnerProc)));
  // Takes a picture with the given font weight and counts the strongly red pixels around the
  // item's label. A failed picture gives -1, which fails both the "greater than 0" and the "equal
  // to 0" checks.
  auto redPixels = [&](HTREEITEM item, int weight) {
    g_boldFont = CreateFontW(-12, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, u"Sans");
    const std::string path = (std::filesystem::temp_directory_path() / ("tree_draw_" + std::to_string(getpid()) + ".png")).string();
    bool saved = AfxSaveWindowImage(tree, path);
    // The font must live until the picture is taken, because the owner procedure selects it during
    // the drawing.
    DeleteObject(g_boldFont);
    QImage shot(QString::fromStdString(path));
    std::filesystem::remove(path);
    if (!saved || shot.isNull()) return -1;
    RECT r{};
    std::memcpy(&r, &item, sizeof item);
    SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
    int count = 0;
    // The columns run 20 pixels past the label so that text wider than the label's rectangle still
    // counts, with the picture's width as the limit.
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right + 20 && x < shot.width(); ++x) {
        QColor c = shot.pixelColor(x, y);
        // Full text colour (220, 0, 0) counts, but an edge pixel blended half with white, about
        // (237, 127, 127), does not. Heavier strokes therefore give a higher count.
        count += c.red() > 150 && c.green() < 80 && c.blue() < 80;
      }
    return count;
  };
  const int bold = redPixels(marked, FW_BOLD);
  EXPECT_GT(bold, 0);
  EXPECT_EQ(redPixels(plain, FW_BOLD), 0);
  const int thin = redPixels(marked, FW_THIN);
  EXPECT_GT(thin, 0);
  EXPECT_GT(bold, thin);  // the owner's font draws the label
}

namespace {

// The items the tree's owner is told are deleted, in order.
std::vector<HTREEITEM> g_deleted;
// For a deletion the item is described by itemOld. The handle is only stored for comparison and is
// not used to reach the item again.
LRESULT DeletionOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == TVN_DELETEITEMW)
    g_deleted.push_back(reinterpret_cast<const NMTREEVIEWW*>(lParam)->itemOld.hItem);
  return CallWindowProc(g_ownerProc, hwnd, message, wParam, lParam);
}

}  // namespace

// A chain far deeper than a stack could recurse goes item by item, the deepest first.
TEST_F(PlainTree, AVeryDeepTreeIsDeletedDeepestFirst) {
  // Each item is the only child of the one before it, so this is the depth of the tree as well as
  // its item count.
  constexpr size_t kDepth = 100000;
  std::vector<HTREEITEM> chain{AddItem(tree, TVI_ROOT, u"top")};
  while (chain.size() < kDepth) chain.push_back(AddItem(tree, chain.back(), u"below"));
  // Installed once the chain is complete, so the recording covers just the deletion.
  g_ownerProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DeletionOwnerProc)));
  g_deleted.clear();
  EXPECT_TRUE(SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(chain.front())));
  // The chain runs from top to bottom, so its reverse is deepest first. Comparing whole vectors
  // also catches an item reported twice or not at all.
  EXPECT_EQ(g_deleted, std::vector<HTREEITEM>(chain.rbegin(), chain.rend()));
  EXPECT_EQ(Next(tree, TVGN_ROOT), nullptr);
}
