// The main window's own behaviour under the scripted driver: its layout at several sizes
// and its smallest size, the splitter, the tool bar's tips, the command states, the
// placement kept between runs, and screenshots.
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "afxext.h"
#include "core/settings/SuiteSettings.h"
#include "holb/CHOLBNRecentFileList.h"

namespace {

// Measures and drives the window from outside. Read collects the children's rectangles through
// ChildRect, all in client coordinates, so the layout test can compare edges that must meet. The
// other window tests act by mouse, key, menu or a direct call and then read sizes, command states,
// tips and texts back. The placement test goes through the settings file: a run takes up what was
// written before it and saves its own placement when it ends. The recent list is tested alone,
// without a window.
struct Rectangles {
  CRect library, database, splitter, notebook, libraryPane, info;
};

// In the window's client coordinates (below its menu bar).
CRect ChildRect(CWnd& window, UINT id) {
  CRect rect;
  window.GetDlgItem(id)->GetWindowRect(&rect);
  window.ScreenToClient(&rect);
  return rect;
}

// The initialisers follow the order of the members of Rectangles. All are CRect, so two swapped
// entries would still compile and be compared under the wrong names.
Rectangles Read(CWnd& window) {
  return {ChildRect(window, IDC_HOLB_LIBRARY_FRAME), ChildRect(window, IDC_HOLB_DATABASE_FRAME),
          ChildRect(window, IDC_HOLB_SPLITTER),      ChildRect(window, IDC_HOLB_NOTEBOOK_FRAME),
          ChildRect(window, IDC_HOLB_LIBRARY_PANE),  ChildRect(window, IDC_HOLB_INFO_VIEW)};
}

class MainWindowTest : public MainWindowFixture {};

TEST_F(MainWindowTest, LayoutFollowsTheSizeDownToTheMinimum) {
  Run(nullptr, [&](CDialogHandle& d, CHOLBNMainDialog& window) {
    for (const CSize size : {CSize(900, 640), CSize(700, 500), CSize(560, 400)}) {
      window.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
      CRect client;
      window.GetClientRect(&client);
      const Rectangles r = Read(window);
      SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
      // Two equal pane holders side by side, the splitter under them, the notebook at the bottom.
      EXPECT_EQ(r.library.left, 2);
      EXPECT_EQ(r.database.right, client.Width() - 2);
      // Two margins of 2 and the splitter's thickness come off the width, and the rest is halved.
      // The division drops a remainder: with 891 pixels left each holder gets 445, and the odd
      // pixel widens the gap between them.
      EXPECT_EQ(r.library.Width(), (client.Width() - 4 - HOLB_SPLITTER_THICKNESS) / 2);
      EXPECT_EQ(r.database.Width(), r.library.Width());
      EXPECT_EQ(r.library.top, r.database.top);
      EXPECT_EQ(r.library.bottom, r.splitter.top);
      EXPECT_EQ(r.splitter.Height(), HOLB_SPLITTER_THICKNESS);
      EXPECT_EQ(r.notebook.top, r.splitter.bottom);
      EXPECT_EQ(r.notebook.Height(), HOLB_NOTEBOOK_HEIGHT);
      EXPECT_EQ(r.notebook.bottom, client.Height() - 2);
      EXPECT_EQ(r.libraryPane, CRect(r.library.left + 1, r.library.top + 1, r.library.right - 1, r.library.bottom - 1));
      EXPECT_EQ(r.info.bottom, r.notebook.bottom - 1);
      EXPECT_GT(r.library.top, 20);  // below the tool bar
      EXPECT_TRUE(d.Screenshot((Shots() / ("holb_main_" + std::to_string(size.cx) + ".png")).string()));
    }
    // The window must stop at its minimum instead of taking this size. The outer rectangle is
    // compared, since SetWindowPos sets the outer size.
    window.SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    CRect outer;
    window.GetWindowRect(&outer);
    EXPECT_EQ(outer.Size(), CSize(HOLB_MIN_WIDTH, HOLB_MIN_HEIGHT));
  });
}

// Dragged 30 pixels up, the notebook grows by 30; Escape ends a drag and keeps the move.
TEST_F(MainWindowTest, SplitterMovesTheNotebookAlsoWhenEndedWithEscape) {
  Run(nullptr, [&](CDialogHandle& d, CHOLBNMainDialog& window) {
    HWND bar = d.Item(IDC_HOLB_SPLITTER);
    const int notebook = CRect(d.Rect(IDC_HOLB_NOTEBOOK_FRAME)).Height();
    // The points are in the bar's own coordinates: from y = 1 to y = -29 is 30 pixels up.
    d.PressMouse(bar, POINT{40, 1});
    d.MoveMouse(bar, POINT{40, -29});
    EXPECT_TRUE(d.Screenshot((Shots() / "holb_main_splitter_tracking.png").string()));
    d.ReleaseMouse(bar, POINT{40, -29});
    EXPECT_EQ(window.GetNotebookHeight(), HOLB_NOTEBOOK_HEIGHT + 30);
    EXPECT_EQ(CRect(d.Rect(IDC_HOLB_NOTEBOOK_FRAME)).Height(), notebook + 30);
    EXPECT_EQ(d.Rect(IDC_HOLB_LIBRARY_FRAME).bottom, d.Rect(IDC_HOLB_SPLITTER).top);

    // The bar has moved up with the first drag, so the same points mean 30 pixels more, 60 in all.
    d.PressMouse(bar, POINT{40, 1});
    d.MoveMouse(bar, POINT{40, -29});
    // Escape goes to the splitter while it tracks and must end only the drag. In a dialog Escape
    // otherwise means Cancel, so the window is checked to be still there.
    d.PressKey(IDC_HOLB_SPLITTER, VK_ESCAPE);
    EXPECT_TRUE(::IsWindowVisible(d.Hwnd()));
    EXPECT_EQ(CRect(d.Rect(IDC_HOLB_NOTEBOOK_FRAME)).Height(), notebook + 60);
    EXPECT_TRUE(d.Screenshot((Shots() / "holb_main_splitter_after.png").string()));
  });
}

// The tool bar's Copy is a command of its own, HOLB_CMD_COPY_PLAIN, apart from the menu's
// HOLB_CMD_COPY.
TEST_F(MainWindowTest, ToolTipsComeFromTheStringTable) {
  Run(nullptr, [&](CDialogHandle& d, CHOLBNMainDialog&) {
    const struct {
      UINT command;
      std::u16string tip;
    } cases[] = {{HOLB_CMD_OPEN_LIBRARY, u"Open Library"},
                 {HOLB_CMD_COPY_INHERITED, u"Copy with Inheritance"},
                 {HOLB_CMD_COPY_PLAIN, u"Copy"},
                 {HOLB_CMD_SHOW_DATABASE_PREVIEW, u"Database Preview"}};
    for (const auto& c : cases) EXPECT_EQ(d.ToolButtonTip(AFX_IDW_TOOLBAR, c.command), c.tip) << c.command;
  });
}

// Which commands are enabled for a selection in each pane and a focused pane.
TEST_F(MainWindowTest, CommandStatesFollowTheSelectionsAndTheFocus) {
  // The enabled commands are gathered in this order and compared as a vector, so each case must
  // list its commands in the same order. Paste, Unlink and Edit Group Object are in no case's list
  // and must be off throughout.
  constexpr UINT watched[] = {HOLB_CMD_CLOSE_LIBRARY, HOLB_CMD_COPY, HOLB_CMD_PASTE, HOLB_CMD_SELECT_DEPENDENCIES,
                              HOLB_CMD_COMPARE, HOLB_CMD_COPY_INHERITED, HOLB_CMD_UNLINK_SELECTED,
                              HOLB_CMD_CREATE_GROUP_OBJECT, HOLB_CMD_EDIT_GROUP_OBJECT, HOLB_CMD_CLOSE_DATABASE,
                              HOLB_CMD_OPEN_INHERITED_DATABASES, HOLB_CMD_PROHIBIT_ALL};
  struct Case {
    const char* name;
    std::vector<std::string> library, database;
    UINT focus;  // pane id
    std::vector<UINT> enabled;
  };
  // Compare needs two elements, in one pane or one in each; a form beside a selected database is
  // not enough. Copy follows the focus: in the last case Invoice is still selected, but with the
  // Database pane focused Copy is off.
  const Case cases[] = {
      {"nothing selected", {}, {}, IDC_HOLB_LIBRARY_PANE, {}},
      {"a library form, Library focused",
       {"Invoice"},
       {},
       IDC_HOLB_LIBRARY_PANE,
       {HOLB_CMD_CLOSE_LIBRARY, HOLB_CMD_COPY, HOLB_CMD_SELECT_DEPENDENCIES, HOLB_CMD_OPEN_INHERITED_DATABASES}},
      {"a library form and a target database",
       {"Invoice"},
       {"Orders (Local)"},
       IDC_HOLB_LIBRARY_PANE,
       {HOLB_CMD_CLOSE_LIBRARY, HOLB_CMD_COPY, HOLB_CMD_SELECT_DEPENDENCIES, HOLB_CMD_COPY_INHERITED,
        HOLB_CMD_CLOSE_DATABASE, HOLB_CMD_OPEN_INHERITED_DATABASES, HOLB_CMD_PROHIBIT_ALL}},
      {"two target forms, Database focused",
       {},
       {"Customer", "Product"},
       IDC_HOLB_DATABASE_PANE,
       {HOLB_CMD_SELECT_DEPENDENCIES, HOLB_CMD_COMPARE, HOLB_CMD_CREATE_GROUP_OBJECT, HOLB_CMD_CLOSE_DATABASE,
        HOLB_CMD_PROHIBIT_ALL}},
      {"one form in each pane",
       {"Invoice"},
       {"Customer"},
       IDC_HOLB_DATABASE_PANE,
       {HOLB_CMD_CLOSE_LIBRARY, HOLB_CMD_SELECT_DEPENDENCIES, HOLB_CMD_COMPARE, HOLB_CMD_COPY_INHERITED,
        HOLB_CMD_CREATE_GROUP_OBJECT, HOLB_CMD_CLOSE_DATABASE, HOLB_CMD_OPEN_INHERITED_DATABASES,
        HOLB_CMD_PROHIBIT_ALL}},
  };
  Run("orders.nsf", [&](CDialogHandle& d, CHOLBNMainDialog& window) {
    window.GetLibraryPane().OpenDatabase("stdlib.ntf", false, false);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // Both panes are set for each case, an empty list clearing the pane, so nothing is left over
      // from the case before.
      SelectOnly(window.GetLibraryPane(), c.library);
      SelectOnly(window.GetDatabasePane(), c.database);
      ::SetFocus(d.Item(c.focus));
      std::vector<UINT> enabled;
      for (UINT command : watched)
        if (window.IsCommandEnabled(command)) enabled.push_back(command);
      EXPECT_EQ(enabled, c.enabled);
    }
    // The check marks show the switches and the notebook's page.
    EXPECT_EQ(window.CommandCheck(HOLB_CMD_INHERIT_ON_COPY), 1);
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_INHERIT_ON_COPY));
    EXPECT_EQ(window.CommandCheck(HOLB_CMD_INHERIT_ON_COPY), 0);
    // The notebook's pages exclude each other: showing the preview must leave the log without its
    // mark.
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_SHOW_DATABASE_PREVIEW));
    EXPECT_EQ(window.CommandCheck(HOLB_CMD_SHOW_DATABASE_PREVIEW), 1);
    EXPECT_EQ(window.CommandCheck(HOLB_CMD_SHOW_LOG), 0);
  });
}

// The element a pane shows gives label 1001 its comment; none empties it.
TEST_F(MainWindowTest, CommentOfTheElementShown) {
  AddNote(m_lib, NOTE_CLASS_FORM, "Quote", {{"$Comment", "Prices for a customer"}});
  Run(nullptr, [&](CDialogHandle& d, CHOLBNMainDialog& window) {
    ALibraryView& library = window.GetLibraryPane();
    library.OpenDatabase("stdlib.ntf", false, false);
    library.ExpandAll();
    library.ShowInPreview(AHolbrineTree::DataOf(Find(library, "Quote")));
    EXPECT_EQ(d.Text(IDC_HOLB_COMMENT_TEXT), u"Prices for a customer");
    EXPECT_EQ(window.GetInfoView().GetCurrentTab(), HOLB_PAGE_LIBRARY);
    library.ShowInPreview(nullptr);
    EXPECT_EQ(d.Text(IDC_HOLB_COMMENT_TEXT), u"");
  });
}

// A saved placement comes back; one less than an icon's size on the screen is ignored.
TEST_F(MainWindowTest, PlacementRestoredUnlessOffTheScreen) {
  // The first four fields are top, left, bottom and right: 60,80,560,780 gives a window at x 80, y
  // 60, 700 wide and 500 high.
  ASSERT_EQ(WriteIniString(HOLB_SETTINGS_SECTION, "WindowInfo", CKRVString("60,80,560,780,0")), NOERROR);
  CRect shown;
  Run(nullptr, [&](CDialogHandle&, CHOLBNMainDialog& window) {
    window.GetWindowRect(&shown);
    // At x 90, y 70 with 640 by 480 the right edge is at 730 and the bottom at 550, so
    // 70,90,550,730 must be saved. The restored rectangle is read before this move.
    window.SetWindowPos(nullptr, 90, 70, 640, 480, SWP_NOZORDER);
  });
  EXPECT_EQ(shown, CRect(80, 60, 780, 560));
  CKRVString saved;
  ASSERT_TRUE(ReadIniString(HOLB_SETTINGS_SECTION, "WindowInfo", &saved));
  EXPECT_STREQ(saved.GetText(), "70,90,550,730,0");

  const int right = GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  // Left is 10 pixels short of the right edge of the whole virtual screen, so only a strip 10
  // pixels wide would show. The window must come up further left than that.
  const std::string offScreen = "100," + std::to_string(right - 10) + ",600," + std::to_string(right + 690) + ",0";
  ASSERT_EQ(WriteIniString(HOLB_SETTINGS_SECTION, "WindowInfo", CKRVString(offScreen.c_str())), NOERROR);
  Run(nullptr, [&](CDialogHandle&, CHOLBNMainDialog& window) { window.GetWindowRect(&shown); });
  EXPECT_LT(shown.left, right - 10);
}

// Menu texts of recent databases: local paths shortened as usual, network paths by the
// server's common name and the path, or only the file's name when that is too long.
TEST(HolbRecentFileList, DisplayNames) {
  // With the server cut to its common name the second path has 23 characters and fits. The last
  // would still have 59, so only the file's name is kept after the server.
  const struct {
    std::u16string path, shown;
  } cases[] = {
      {u"orders.nsf", u"orders.nsf"},
      {u"CN=Hub/O=Korvane!!apps\\orders.nsf", u"CN=Hub!!apps\\orders.nsf"},
      {u"Hub!!orders.nsf", u"Hub!!orders.nsf"},
      {u"CN=Hub/O=Korvane!!applications\\sales\\regional\\archive\\orders-2026.nsf",
       u"CN=Hub!!...orders-2026.nsf"},
  };
  for (const auto& c : cases) {
    CHOLBNRecentFileList list(HOLB_CMD_RECENT_DATABASE, u"HolbrineRecentDatabases", u"file%d", HOLB_RECENT_ENTRIES,
                              HOLB_RECENT_DISPLAY_LENGTH);
    list.Add(c.path.c_str());
    CString shown;
    ASSERT_TRUE(list.GetDisplayName(shown, 0, nullptr, 0));
    EXPECT_EQ(std::u16string(shown.GetString()), c.shown);
  }
}

}  // namespace
