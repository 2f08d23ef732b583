// Design trees: the node tree and its list entries, expansion hooks, navigation, and the
// tree in a dialog driven by keys and clicks, with its drawing checked pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "afxdriver.h"
#include "core/trees/ADesignerTree.h"
#include "screenshots.h"

namespace {

constexpr UINT IDD_TREE_TEST = 9201;
constexpr UINT IDC_TREE = 100;
constexpr int VISIBLE_ROWS = 4;

// A design tree whose nodes load their children when first expanded, as the comparison
// trees do: "A" gets A1 and A2, "A1" gets A1a; a node named "Locked" refuses to change.
class CTestTree : public ADesignerTree {
 public:
  std::vector<std::string> deleted;
  std::vector<std::pair<UINT, std::string>> expanding;

  ATreeNode* Add(HTREEITEM parent, const std::u16string& text, UINT state = 0, int image = -1) {
    m_texts.push_back(text);
    TVITEMW item{};
    item.mask = ATREE_MASK_TEXT | ATREE_MASK_STATE | ATREE_MASK_IMAGE;
    item.state = state;
    item.pszText = m_texts.back().data();
    item.iImage = image;
    return NewNode(parent, TVI_LAST, &item);
  }
  static std::string Name(const ATreeNode* node) {
    std::string name;
    for (const char16_t* c = node->item.pszText; *c; ++c) name.push_back(static_cast<char>(*c));
    return name;
  }
  // The entries' names, separated by spaces.
  std::string Entries() {
    std::string out;
    for (int i = 0; i < GetCount(); ++i) out += (i ? " " : "") + Name(NodeAt(i));
    return out;
  }
  std::string Selected() {
    std::string out;
    for (ATreeNode* node = NextNode(TVI_ROOT, ATREE_NEXT_SELECTED); node;
         node = NextNode(reinterpret_cast<HTREEITEM>(node), ATREE_NEXT_SELECTED))
      out += (out.empty() ? "" : " ") + Name(node);
    return out;
  }
  ATreeNode* Find(const std::string& name) {
    for (ATreeNode* node = NextNode(TVI_ROOT, ATREE_NEXT); node; node = NextNode(reinterpret_cast<HTREEITEM>(node), ATREE_NEXT))
      if (Name(node) == name) return node;
    return nullptr;
  }
  using ATree::NodeAt;

  BOOL OnItemExpanding(UINT action, TVITEMW* item) override {
    auto* node = reinterpret_cast<ATreeNode*>(item->hItem);
    expanding.emplace_back(action, Name(node) + ((item->state & ATREE_STATE_FOCUSED) ? "*" : ""));
    if (Name(node) == "Locked") return TRUE;
    if ((action & 0xFF) == TVE_EXPAND && !(node->item.state & ATREE_STATE_CHILDREN_LOADED)) {
      node->item.state |= ATREE_STATE_CHILDREN_LOADED;
      if (Name(node) == "A") {
        Add(item->hItem, u"A1");
        Add(item->hItem, u"A2", ATREE_STATE_CHILDREN_LOADED);
      } else if (Name(node) == "A1") {
        Add(item->hItem, u"A1a", ATREE_STATE_CHILDREN_LOADED);
      }
    }
    return FALSE;
  }
  void OnDeleteNode(ATreeNode* node) override { deleted.push_back(Name(node)); }

 private:
  std::deque<std::u16string> m_texts;
};

// Top level: A (loads on demand), B with three loaded children, C loaded without
// children, Locked, E and F.
void BuildSample(CTestTree& tree) {
  tree.Add(TVI_ROOT, u"A", 0, 1);
  HTREEITEM b = reinterpret_cast<HTREEITEM>(tree.Add(TVI_ROOT, u"B", ATREE_STATE_CHILDREN_LOADED, 2));
  int image = 3;
  for (const char16_t* name : {u"B1", u"B2", u"B3"}) tree.Add(b, name, ATREE_STATE_CHILDREN_LOADED, image++);
  for (const char16_t* name : {u"C", u"Locked", u"E", u"F"}) tree.Add(TVI_ROOT, name, ATREE_STATE_CHILDREN_LOADED, image++);
}

class WindowlessTree : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.SetModelStyle(LBS_OWNERDRAWFIXED);
    BuildSample(tree);
  }
  HTREEITEM Item(const std::string& name) { return reinterpret_cast<HTREEITEM>(tree.Find(name)); }
  CTestTree tree;
};

TEST_F(WindowlessTree, ExpandingListsChildrenAndCollapsingMovesTheCaretUp) {
  EXPECT_EQ(tree.Entries(), "A B C Locked E F");
  // Under a collapsed parent a node gets no entry until the parent expands.
  tree.SetNodeState(tree.Find("B"), TVE_EXPAND);
  EXPECT_EQ(tree.Entries(), "A B B1 B2 B3 C Locked E F");
  tree.SetNodeState(tree.Find("A"), TVE_TOGGLE);
  EXPECT_EQ(tree.Entries(), "A A1 A2 B B1 B2 B3 C Locked E F");
  EXPECT_EQ(tree.expanding, (std::vector<std::pair<UINT, std::string>>{{TVE_EXPAND, "B"}, {TVE_EXPAND, "A"}}));
  tree.SetCaretIndex(5);  // B2
  tree.SetNodeState(tree.Find("B"), TVE_TOGGLE);
  EXPECT_EQ(tree.Entries(), "A A1 A2 B C Locked E F");
  EXPECT_EQ(tree.GetCaretIndex(), 3);
  // Deleting a node removes its entry and its visible subtree.
  tree.SetNodeState(tree.Find("B"), TVE_EXPAND);
  tree.DeleteNode(Item("B"));
  EXPECT_EQ(tree.Entries(), "A A1 A2 C Locked E F");
  EXPECT_EQ(tree.deleted, (std::vector<std::string>{"B1", "B2", "B3", "B"}));
}

TEST_F(WindowlessTree, VetoesResetsAndTheRootMarker) {
  tree.SetNodeState(tree.Find("Locked"), TVE_EXPAND);
  EXPECT_FALSE(tree.Find("Locked")->IsExpanded());
  EXPECT_EQ(tree.Entries(), "A B C Locked E F");  // re-listed all the same

  // Collapse and reset frees the loaded children; the next expansion loads them again.
  tree.SetNodeState(tree.Find("A"), TVE_EXPAND);
  tree.SetNodeState(tree.Find("A"), TVE_COLLAPSE | TVE_COLLAPSERESET);
  EXPECT_EQ(tree.deleted, (std::vector<std::string>{"A1", "A2"}));
  EXPECT_EQ(tree.Find("A")->firstChild, nullptr);
  EXPECT_EQ(tree.Find("A")->item.state & ATREE_STATE_CHILDREN_LOADED, 0u);
  EXPECT_TRUE(tree.NodeHasChildren(tree.Find("A")));
  tree.SetNodeState(tree.Find("A"), TVE_EXPAND);
  EXPECT_EQ(tree.Entries(), "A A1 A2 B C Locked E F");

  // The whole tree expanded from the root marker, children made on demand included.
  tree.SetBranchState(TVI_ROOT, TVE_EXPAND, 0);
  EXPECT_EQ(tree.Entries(), "A A1 A2 B C Locked E F");
  tree.SetBranchState(TVI_ROOT, TVE_EXPAND, ATREE_WHOLE_BRANCH);
  EXPECT_EQ(tree.Entries(), "A A1 A1a A2 B B1 B2 B3 C Locked E F");

  tree.deleted.clear();
  tree.DeleteNode(TVI_ROOT);
  EXPECT_EQ(tree.GetCount(), 0);
  EXPECT_EQ(tree.deleted.size(), 12u);
  EXPECT_EQ(tree.NextNode(TVI_ROOT, ATREE_TOP), nullptr);
  tree.Add(TVI_ROOT, u"Again");
  EXPECT_EQ(tree.Entries(), "Again");
}

TEST_F(WindowlessTree, NavigationCodes) {
  tree.SetNodeState(tree.Find("B"), TVE_EXPAND);
  tree.Find("B2")->item.state |= ATREE_STATE_SELECTED;
  tree.Find("E")->item.state |= ATREE_STATE_SELECTED;
  tree.SetCaretIndex(3);
  auto name = [](ATreeNode* node) { return node ? CTestTree::Name(node) : std::string("-"); };
  struct Case {
    const char* from;  // "" for the root marker
    UINT code;
    const char* expected;
  };
  const Case cases[] = {
      {"", ATREE_NEXT, "A"},          {"B3", ATREE_NEXT, "C"},           {"F", ATREE_NEXT, "-"},
      {"B", ATREE_NEXT, "B1"},        {"B2", ATREE_PREVIOUS, "B1"},      {"B1", ATREE_PREVIOUS, "B"},
      {"", ATREE_PREVIOUS, "A"},      {"", ATREE_NEXT_VISIBLE, "A"},     {"A", ATREE_NEXT_VISIBLE, "B"},
      {"B", ATREE_NEXT_VISIBLE, "B1"}, {"", ATREE_CARET, "B2"},           {"", ATREE_TOP, "A"},
      {"", ATREE_NEXT_SELECTED, "B2"}, {"B2", ATREE_NEXT_SELECTED, "E"}, {"E", ATREE_NEXT_SELECTED, "-"},
      {"A", 99, "-"},
  };
  for (const Case& c : cases) {
    HTREEITEM from = *c.from ? Item(c.from) : TVI_ROOT;
    EXPECT_EQ(name(tree.NextNode(from, c.code)), c.expected) << c.from << " code " << c.code;
  }
  // A top-level node without a previous sibling answers the root record.
  EXPECT_EQ(tree.NextNode(Item("A"), ATREE_PREVIOUS), tree.Root());
  EXPECT_EQ(tree.NextNode(reinterpret_cast<HTREEITEM>(tree.Root()), ATREE_PREVIOUS), tree.Find("A"));

  // EnsureVisible expands the ancestors and puts the caret there.
  tree.SetNodeState(tree.Find("B"), TVE_COLLAPSE);
  EXPECT_EQ(tree.EnsureVisible(tree.Find("B3")), tree.Find("B3"));
  EXPECT_EQ(tree.GetCaretIndex(), 4);
  tree.ClearSelection();
  EXPECT_EQ(tree.NextNode(TVI_ROOT, ATREE_NEXT_SELECTED), nullptr);
  // The Delete key is the tree's only when its option says so.
  EXPECT_FALSE(tree.OnKey(VK_DELETE));
  tree.m_options = ATREE_OPTION_TAKE_DELETE;
  EXPECT_TRUE(tree.OnKey(VK_DELETE));
}

TEST(DesignTreeLayout, ExpandButtonHitsAndEntryHeight) {
  CTestTree tree;
  tree.SetModelStyle(LBS_OWNERDRAWFIXED);
  ATreeNode* top = tree.Add(TVI_ROOT, u"Top");
  ATreeNode* child = tree.Add(reinterpret_cast<HTREEITEM>(top), u"Child");
  for (auto [x, hit] : {std::pair{12, false}, {13, true}, {15, true}, {31, true}, {32, false}})
    EXPECT_EQ(tree.HitExpandButton(top, x, 0), hit) << x;
  EXPECT_TRUE(tree.HitExpandButton(child, 27, 0));
  EXPECT_FALSE(tree.HitExpandButton(child, 26, 0));
  int height = 0;
  EXPECT_EQ(tree.GetNodeHeight(&height), 0);
  EXPECT_GE(height, DESIGNER_TREE_MIN_HEIGHT);
  // The base tree has no entry height, so no point hits an entry.
  ATree bare;
  bare.SetModelStyle(LBS_OWNERDRAWFIXED);
  TVITEMW item{};
  bare.NewNode(TVI_ROOT, TVI_LAST, &item);
  EXPECT_EQ(bare.ItemFromPoint(0, 5), -1);
  // Dialogs create the trees by their run-time class names.
  EXPECT_STREQ(RUNTIME_CLASS(ATree)->m_lpszClassName, "ATree");
  EXPECT_STREQ(RUNTIME_CLASS(ADesignerTree)->m_lpszClassName, "ADesignerTree");
}

// ---- Drawing ----

// Pixels of a bitmap resource, row by row.
std::vector<COLORREF> BitmapPixels(UINT id, int sourceX, int width, int height) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CBitmap bitmap;
  EXPECT_TRUE(bitmap.LoadBitmap(id)) << id;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* previous = dc.SelectObject(&bitmap);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(dc.GetPixel(sourceX + x, y));
  dc.SelectObject(previous);
  return pixels;
}

// A node drawn into a 200x18 entry of a memory bitmap.
class DrawnEntry {
 public:
  DrawnEntry(CTestTree& tree, ATreeNode* node, BOOL focus = FALSE) {
    // A bitmap compatible with the screen has its colours (a memory DC's own is monochrome).
    HDC screen = ::GetDC(nullptr);
    m_bitmap.CreateCompatibleBitmap(CDC::FromHandle(screen), 200, 18);
    ::ReleaseDC(nullptr, screen);
    m_dc.CreateCompatibleDC(nullptr);
    m_previous = m_dc.SelectObject(&m_bitmap);
    m_dc.SetBkColor(RGB(255, 255, 255));
    tree.DrawNode(node, focus, &m_dc, RECT{0, 0, 200, 18});
  }
  ~DrawnEntry() { m_dc.SelectObject(m_previous); }
  std::vector<COLORREF> Pixels(int left, int top, int width, int height) {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels.push_back(m_dc.GetPixel(left + x, top + y));
    return pixels;
  }

 private:
  CDC m_dc;
  CBitmap m_bitmap;
  CBitmap* m_previous = nullptr;
};

TEST(DesignTreeDrawing, LevelsButtonsImagesAndMarkerAtTheirPlaces) {
  CTestTree tree;
  tree.SetModelStyle(LBS_OWNERDRAWFIXED);
  ATreeNode* top = tree.Add(TVI_ROOT, u"Top", ATREE_STATE_EXPANDED | ATREE_STATE_CHILDREN_LOADED, 0);
  ATreeNode* child = tree.Add(reinterpret_cast<HTREEITEM>(top), u"Child", ATREE_STATE_SELECTED, 2);
  const auto marker = BitmapPixels(IDB_TREE_SELECTION_MARKER, 0, 8, 12);
  const auto collapsed = BitmapPixels(IDB_TREE_BUTTON_COLLAPSED, 0, 13, 13);
  const auto expanded = BitmapPixels(IDB_TREE_BUTTON_EXPANDED, 0, 13, 13);
  ASSERT_NE(collapsed, expanded);
  {
    // Level 0, expanded with a child: button at 18, image cell 0 at 33; no marker.
    DrawnEntry entry(tree, top);
    EXPECT_EQ(entry.Pixels(18, 2, 13, 13), expanded);
    EXPECT_EQ(entry.Pixels(33, 2, 14, 13), BitmapPixels(IDB_TREE_IMAGE_STRIP, 0, 14, 13));
    EXPECT_NE(entry.Pixels(3, 2, 8, 12), marker);
  }
  {
    // Level 1, selected, children not loaded: marker at 3, button at 32, cell 2 at 47.
    DrawnEntry entry(tree, child);
    EXPECT_EQ(entry.Pixels(3, 2, 8, 12), marker);
    EXPECT_EQ(entry.Pixels(32, 2, 13, 13), collapsed);
    EXPECT_EQ(entry.Pixels(47, 2, 14, 13), BitmapPixels(IDB_TREE_IMAGE_STRIP, 28, 14, 13));
  }
  // Without the expand-button column (drawing option 0) the image starts 15 pixels left.
  child->item.mask |= ATREE_MASK_DRAW_OPTION;
  child->item.lParam = 0;
  {
    DrawnEntry entry(tree, child);
    EXPECT_EQ(entry.Pixels(32, 2, 14, 13), BitmapPixels(IDB_TREE_IMAGE_STRIP, 28, 14, 13));
  }
  // Loaded without children: no button.
  top->item.state &= ~ATREE_STATE_EXPANDED;
  tree.DeleteNode(reinterpret_cast<HTREEITEM>(child));
  {
    DrawnEntry entry(tree, top);
    EXPECT_NE(entry.Pixels(18, 2, 13, 13), collapsed);
    EXPECT_NE(entry.Pixels(18, 2, 13, 13), expanded);
  }
}

// ---- The tree in a dialog ----

class CTreeDialog : public CDialog {
 public:
  CTreeDialog() : CDialog(IDD_TREE_TEST) {}
  CTestTree tree;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    tree.SubclassTreeItem(IDC_TREE, this);
    int height = 0;
    tree.GetItemHeight(&height);
    tree.MoveWindow(0, 0, 220, VISIBLE_ROWS * height);
    BuildSample(tree);
    return TRUE;
  }
};

// One step of the user and what the tree shows afterwards.
struct TreeStep {
  const char* action;
  UINT key;         // for "key"
  int row, x;       // for clicks: the entry's row below the top, and x
  WPARAM keys;      // MK_CONTROL or MK_SHIFT held
  const char* entries;
  int caret, top;
  const char* selected;
};

TEST(DesignTreeDialog, KeysAndClicksGiveEntriesCaretAndTop) {
  const TreeStep steps[] = {
      {"key", VK_DOWN, 0, 0, 0, "A B C Locked E F", 1, 0, ""},
      {"key", VK_ADD, 0, 0, 0, "A B B1 B2 B3 C Locked E F", 1, 0, ""},
      {"key", VK_END, 0, 0, 0, "A B B1 B2 B3 C Locked E F", 8, 5, ""},
      {"key", VK_SUBTRACT, 0, 0, 0, "A B B1 B2 B3 C Locked E F", 8, 5, ""},
      {"key", VK_HOME, 0, 0, 0, "A B B1 B2 B3 C Locked E F", 0, 0, ""},
      {"key", VK_MULTIPLY, 0, 0, 0, "A A1 A1a A2 B B1 B2 B3 C Locked E F", 0, 0, ""},
      {"click", 0, 2, 60, 0, "A A1 A1a A2 B B1 B2 B3 C Locked E F", 2, 0, "A1a"},
      {"click", 0, 3, 60, MK_CONTROL, "A A1 A1a A2 B B1 B2 B3 C Locked E F", 3, 0, "A1a A2"},
      {"click", 0, 0, 15, 0, "A B B1 B2 B3 C Locked E F", 0, 0, "A"},
      {"click", 0, 0, 32, 0, "A B B1 B2 B3 C Locked E F", 0, 0, "A"},
      {"click", 0, 2, 60, MK_SHIFT, "A B B1 B2 B3 C Locked E F", 2, 0, "A B B1"},
      {"key", VK_SUBTRACT, 0, 0, 0, "A B B1 B2 B3 C Locked E F", 2, 0, "A B B1"},
      {"key", VK_UP, 0, 0, 0, "A B B1 B2 B3 C Locked E F", 1, 0, "A B B1"},
      {"key", VK_RETURN, 0, 0, 0, "A B C Locked E F", 1, 0, "B"},
      {"key", VK_SPACE, 0, 0, 0, "A B C Locked E F", 1, 0, "B"},
      {"double", 0, 1, 60, 0, "A B B1 B2 B3 C Locked E F", 1, 0, "B"},
      {"key", VK_NEXT, 0, 0, 0, "A B B1 B2 B3 C Locked E F", 4, 1, "B"},
      {"click", 0, 3, 60, 0, "A B B1 B2 B3 C Locked E F", 4, 1, "B3"},
      {"key", VK_DOWN, 0, 0, 0, "A B B1 B2 B3 C Locked E F", 5, 2, "B3"},
      {"key", VK_DOWN, 0, 0, 0, "A B B1 B2 B3 C Locked E F", 6, 3, "B3"},
      {"key", VK_ADD, 0, 0, 0, "A B B1 B2 B3 C Locked E F", 6, 3, "B3"},
  };
  const std::filesystem::path shots = ScreenshotFolder();
  CScriptedDriver driver;
  CTreeDialog dialog;
  driver.ExpectDialog(IDD_TREE_TEST, [&](CDialogHandle& d) {
    CTestTree& tree = dialog.tree;
    int height = 0;
    tree.GetItemHeight(&height);
    HWND list = d.Item(IDC_TREE);
    for (size_t i = 0; i < std::size(steps); ++i) {
      const TreeStep& step = steps[i];
      const std::string action = step.action;
      const LPARAM at = MAKELPARAM(step.x, step.row * height + height / 2);
      if (action == "key") {
        d.PressKey(IDC_TREE, step.key);
      } else if (action == "double") {
        SendMessage(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
      } else if (step.keys) {
        SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON | step.keys, at);
        SendMessage(list, WM_LBUTTONUP, step.keys, at);
      } else {
        d.Drag(list, POINT{step.x, step.row * height + height / 2}, list, POINT{step.x, step.row * height + height / 2}, 1);
      }
      EXPECT_EQ(tree.Entries(), step.entries) << "step " << i;
      EXPECT_EQ(tree.GetCaretIndex(), step.caret) << "step " << i;
      EXPECT_EQ(tree.GetTopIndex(), step.top) << "step " << i;
      EXPECT_EQ(tree.Selected(), step.selected) << "step " << i;
    }
    // Enter stays with the tree instead of pressing the default button.
    EXPECT_EQ(SendMessage(list, WM_GETDLGCODE, VK_RETURN, 0) & DLGC_WANTMESSAGE, DLGC_WANTMESSAGE);
    tree.SetTopIndex(0);
    EXPECT_TRUE(d.Screenshot((shots / "design_tree.png").string()));
    d.Close();
  });
  dialog.DoModal();
  EXPECT_EQ(driver.Finish(), "");
}

}  // namespace
