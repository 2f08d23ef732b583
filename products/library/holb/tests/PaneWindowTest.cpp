// The panes in a window: drawing a node (fonts, colours, icons), screenshots of a filled
// pane and of a drag, and dragging from the Library pane onto the other pane with the
// cursors and the drop command.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PaneFixture.h"
#include "afxdriver.h"
#include "screenshots.h"

namespace {

using Lines = std::vector<std::string>;

constexpr UINT IDD_PANES = 9301;
constexpr UINT IDC_DATABASE_PANE = 1006;
constexpr UINT IDC_LIBRARY_PANE = 1007;
constexpr int PANE_WIDTH = 240;
constexpr int PANE_HEIGHT = 220;

// The Database pane's side of a drag: a node under the cursor accepts the drop and becomes
// the drop target; hovering expands it.
class CDropPane : public CTestPane {
 public:
  CDropPane() : CTestPane("HolbrineDb") {}
  std::vector<std::string> hovered;

 protected:
  ATreeNode* NodeAtPoint(LPARAM point) {
    const int index = ItemFromPoint(static_cast<int16_t>(LOWORD(point)), static_cast<int16_t>(HIWORD(point)));
    return index >= 0 ? NodeAt(index) : nullptr;
  }
  LRESULT OnDragOver(WPARAM point, LPARAM accept) {
    m_dropTarget = NodeAtPoint(static_cast<LPARAM>(point));
    *reinterpret_cast<int32_t*>(accept) = m_dropTarget != nullptr;
    Invalidate();
    return 0;
  }
  LRESULT OnDragLeave(WPARAM, LPARAM) {
    m_dropTarget = nullptr;
    Invalidate();
    return 0;
  }
  LRESULT OnHover(WPARAM, LPARAM point) {
    if (ATreeNode* node = NodeAtPoint(point)) hovered.push_back(Text(node));
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDropPane, CTestPane)
  ON_MESSAGE(HOLB_DRAG_OVER, &CDropPane::OnDragOver)
  ON_MESSAGE(HOLB_DRAG_LEAVE, &CDropPane::OnDragLeave)
  ON_MESSAGE(WM_MOUSEHOVER, &CDropPane::OnHover)
END_MESSAGE_MAP()

// The main window's stand-in: the two panes side by side; the drop command copies.
class CPanesDialog : public CDialog, public CTestOwner {
 public:
  CPanesDialog() : CDialog(IDD_PANES) { window = this; }
  CTestPane library{"HolbrineLib"};
  CDropPane database;
  std::vector<DBHANDLE> libraries, targets;
  int drops = 0;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    library.SetOwner(this);
    database.SetOwner(this);
    library.m_dragAllowed = true;
    library.CreatePane(RECT{0, 0, PANE_WIDTH, PANE_HEIGHT}, this, IDC_LIBRARY_PANE);
    database.CreatePane(RECT{PANE_WIDTH + 10, 0, 2 * PANE_WIDTH + 10, PANE_HEIGHT}, this, IDC_DATABASE_PANE);
    for (DBHANDLE db : libraries) library.AddDatabase(db, true, false);
    for (DBHANDLE db : targets) database.AddDatabase(db, false, false);
    CTestOwner::libraries.clear();
    CHOLBDatabase* record = nullptr;
    for (size_t position = 0; library.NextDatabase(&position, &record) == NOERROR;)
      CTestOwner::libraries.push_back(record);
    return TRUE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) != HOLB_COMMAND_DROP) return CDialog::OnCommand(wParam, lParam);
    ++drops;
    if (dropSource && dropTarget == &database) dropSource->CopyElementsTo(database, false, true);
    return TRUE;
  }
};

class PaneWindowTest : public PaneFixture {
 protected:
  void SetUp() override {
    PaneFixture::SetUp();
    m_lib = MakeDatabase("lib.ntf", "Lib", "StdLib");
    rivov::testkit::AddIconNote(m_lib, "Lib\n\nStdLib\n");
    AddNote(m_lib, NOTE_CLASS_FORM, "Beta", {{"$Class", "StdLib"}});
    AddNote(m_lib, NOTE_CLASS_FORM, "Zeta");
    AddActionElement(m_lib, "Orders", {{"Zulu"}, {"Linked", SHARED, 1}});
    AddActionElement(m_lib, "$ACTIONS", {{"Go", SHARED, 1}}, WITH_BOTH, SHARED_ACTIONS_FLAGS, 1);
    for (const char* title : {"T1", "T2"}) {
      m_targets.push_back(MakeDatabase(std::string(title) + ".nsf", title, ""));
      rivov::testkit::AddIconNote(m_targets.back(), std::string(title) + "\n\n\n");
    }
  }
  void TearDown() override {
    DbClose(m_lib);
    for (DBHANDLE db : m_targets) DbClose(db);
  }
  static std::filesystem::path Shots() { return ScreenshotFolder(); }
  DBHANDLE m_lib = NULLHANDLE;
  std::vector<DBHANDLE> m_targets;
};

// One node drawn into a white bitmap.
class DrawnNode {
 public:
  DrawnNode(AHolbrineTree& pane, ATreeNode* node) {
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    m_dc.CreateCompatibleDC(&screen);
    m_bitmap.CreateBitmap(PANE_WIDTH, 18, 1, 32, nullptr);
    m_previous = m_dc.SelectObject(&m_bitmap);
    m_dc.SetBkColor(RGB(255, 255, 255));
    pane.DrawNode(node, FALSE, &m_dc, RECT{0, 0, PANE_WIDTH, 18});
  }
  ~DrawnNode() { m_dc.SelectObject(m_previous); }
  // Whether some text pixel leans to red (0) or blue (2): its channel well above the others
  // (text edges are smoothed, so the exact colour is not required).
  bool TextLeansTo(int channel) {
    for (int y = 0; y < 18; ++y)
      for (int x = 40; x < PANE_WIDTH; ++x) {
        const COLORREF pixel = m_dc.GetPixel(x, y);
        const int values[3] = {GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)};
        if (values[channel] - std::max(values[(channel + 1) % 3], values[(channel + 2) % 3]) > TINT) return true;
      }
    return false;
  }
  static constexpr int TINT = 60;
  // How many pixels of the text area are not white: bold text has more.
  int Ink() {
    int ink = 0;
    for (int y = 0; y < 18; ++y)
      for (int x = 40; x < PANE_WIDTH; ++x) ink += m_dc.GetPixel(x, y) != RGB(255, 255, 255);
    return ink;
  }

 private:
  CDC m_dc;
  CBitmap m_bitmap;
  CBitmap* m_previous = nullptr;
};

TEST_F(PaneWindowTest, NodesDrawnInTheirFontsAndColours) {
  CTestPane pane;
  pane.SetModelStyle(LBS_OWNERDRAWFIXED);
  Add(pane, m_lib);
  pane.ExpandAll();
  const int plain = DrawnNode(pane, pane.Find("Zeta")).Ink();
  // "Beta" inherits: bold; a linked action is italic; the drop target is red.
  EXPECT_GT(DrawnNode(pane, pane.Find("Beta")).Ink(), plain);
  EXPECT_FALSE(DrawnNode(pane, pane.Find("Zeta")).TextLeansTo(0));
  pane.m_dropTarget = pane.Find("Zeta");
  EXPECT_TRUE(DrawnNode(pane, pane.Find("Zeta")).TextLeansTo(0));
  pane.m_dropTarget = pane.Find("Linked");
  EXPECT_FALSE(DrawnNode(pane, pane.Find("Linked")).TextLeansTo(0));
  // In the editor's tree a dependency is underlined in dark blue.
  pane.m_dropTarget = nullptr;
  pane.m_mainPane = false;
  AHolbrineTree::DataOf(pane.Find("Zeta"))->SetEntryFlags(HOLB_ENTRY_DEPENDENCY, HOLB_ENTRY_DEPENDENCY);
  EXPECT_TRUE(DrawnNode(pane, pane.Find("Zeta")).TextLeansTo(2));
}

TEST_F(PaneWindowTest, DragOntoANodeCopiesIntoItOnlyOtherDropsRefused) {
  CPanesDialog dialog;
  dialog.libraries = {m_lib};
  dialog.targets = m_targets;
  CScriptedDriver driver;
  const std::filesystem::path shots = Shots();
  driver.ExpectDialog(IDD_PANES, [&](CDialogHandle& d) {
    const HWND library = d.Item(IDC_LIBRARY_PANE), database = d.Item(IDC_DATABASE_PANE);
    int height = 0;
    dialog.library.GetItemHeight(&height);
    auto row = [height](int index) { return POINT{60, index * height + height / 2}; };
    const HCURSOR single = dialog.library.Cursor(HOLB_CURSOR_SINGLE);
    const HCURSOR refused = dialog.library.Cursor(HOLB_CURSOR_REFUSED);
    const HCURSOR selection = dialog.library.Cursor(HOLB_CURSOR_SELECTION);
    ASSERT_TRUE(single && refused && selection);
    EXPECT_TRUE(d.Screenshot((shots / "library_pane_filled.png").string()));

    // Rows of the library: 0 Lib, 1 [1], 2 Beta, 3 Orders, ...
    dialog.library.SetNodeState(dialog.library.Find("[1]"), TVE_EXPAND);
    const int beta = 2;
    ASSERT_EQ(CTestPane::Text(dialog.library.NodeAt(beta)), "Beta");
    dialog.library.ClearSelection();
    EXPECT_TRUE(d.PressMouse(library, row(beta)));
    EXPECT_TRUE(d.MoveMouse(library, row(beta + 1)));
    EXPECT_EQ(GetCursor(), refused);  // the Library pane refuses
    EXPECT_TRUE(d.MoveMouse(database, row(1)));
    EXPECT_EQ(GetCursor(), dialog.library.SelectedNodes().empty() ? single : selection);
    EXPECT_EQ(CTestPane::Text(dialog.database.m_dropTarget), "T2 (Local)");
    d.Hover(database, row(1), 600);
    EXPECT_TRUE(d.Screenshot((shots / "library_pane_drag.png").string()));
    EXPECT_TRUE(d.MoveMouse(database, POINT{60, PANE_HEIGHT - 4}));
    EXPECT_EQ(GetCursor(), refused);  // empty space
    EXPECT_TRUE(d.MoveMouse(database, row(1)));
    EXPECT_TRUE(d.ReleaseMouse(database, row(1)));
    d.Wait(50);

    // Over empty space the release drops nothing.
    EXPECT_TRUE(d.Drag(library, row(beta), database, POINT{60, PANE_HEIGHT - 4}));
    d.Wait(50);
    EXPECT_TRUE(d.Click(IDOK));
  });
  dialog.DoModal();
  EXPECT_EQ(driver.Finish(), "");
  EXPECT_EQ(dialog.drops, 1);
  EXPECT_EQ(NotesOf(m_targets[0], NOTE_CLASS_FORM).size(), 0u);
  ASSERT_EQ(NotesOf(m_targets[1], NOTE_CLASS_FORM).size(), 1u);
  EXPECT_EQ(Text(m_targets[1], NotesOf(m_targets[1], NOTE_CLASS_FORM)[0], "$TITLE"), "Beta");
  EXPECT_EQ(dialog.database.hovered, Lines{"T2 (Local)"});
}

}  // namespace
