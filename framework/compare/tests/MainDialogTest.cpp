// The main compare dialog driven offscreen over two databases: the display check boxes
// rebuilding the trees, the preferences, the report command with its outcomes, and which
// ways of closing keep the options.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "afxdriver.h"
#include "compare/dialogs/DIFFPPageGeneral.h"
#include "compare/filters/FilterSet.h"
#include "compare/maindialog/DIFFNMainDialog.h"
#include "compare/nodes/DIFFNoteNodeData.h"
#include "compare/session/CompareEntryPoints.h"
#include "core/hostui/HostUICallback.h"
#include "ItemFixture.h"
#include "DialogTestSupport.h"
#include "ReportTestSupport.h"
#include "rivov/db.h"

namespace {

class MainDialog : public ItemFixture {
 protected:
  void SetUp() override {
    ItemFixture::SetUp();
    SaveOptionsShowingAll();
    m_leftNote = Form(m_left, "1");
    m_rightNote = Form(m_right, "2");
  }
  void TearDown() override {
    EXPECT_EQ(m_driver.Finish(), "");
    NoteCompareRunning = 0;
    ItemFixture::TearDown();
  }
  static void SaveOptionsShowingAll() {
    CompareOptions& options = GetCompareOptions();
    options.Reset();
    options.m_displayFlags = 0;
    options.Save();
  }
  // A saved form whose "Price" differs between the databases; the rest is the same.
  NOTEHANDLE Form(DBHANDLE db, const std::string& price) {
    NOTEHANDLE note = NewNote(db, NOTE_CLASS_FORM, "", "Order");
    SetText(note, "Subject", "shared");
    SetText(note, "Price", price);
    EXPECT_EQ(NoteSave(note, UPDATE_FORCE), NOERROR);
    return note;
  }
  // Runs the main dialog of a session over the two forms (or the left one only).
  void Run(CScriptedDriver::DialogScript script, bool bothSides = true) {
    CKRVHostUIScope host(&BoxesThroughDriver);
    CDIFFParentTree session;
    session.Initialize(true);
    NoteCompareRunning = 1;
    ASSERT_EQ(session.BuildRootPair(m_leftNote, bothSides ? m_rightNote : NULLHANDLE, 0, "Before", "After"), NOERROR);
    m_session = &session;
    m_driver.ExpectDialog(IDD_DIFF_MAIN, std::move(script));
    session.RunMainDialog();
    session.DeleteNode(TVI_ROOT);
    m_session = nullptr;
  }
  static CDIFFChildTree& Tree(CDialogHandle& d, UINT id) {
    return *static_cast<CDIFFChildTree*>(CWnd::FromHandlePermanent(d.Item(id)));
  }
  int ChildRows(CDialogHandle& d, UINT id) {
    CDIFFChildTree& tree = Tree(d, id);
    int rows = 0;
    for (HTREEITEM item = tree.GetChildItem(tree.GetRootItem()); item; item = tree.GetNextSiblingItem(item)) ++rows;
    return rows;
  }
  void OpenRoot(CDialogHandle& d) {
    ASSERT_TRUE(d.ClickTreeItem(IDC_DIFF_LEFT_TREE, Tree(d, IDC_DIFF_LEFT_TREE).GetRootItem(),
                                CDialogHandle::TreePart::Button));
  }
  static uint32_t SavedDisplayFlags() {
    CompareOptions saved;
    saved.Load();
    return saved.m_displayFlags;
  }

  CScriptedDriver m_driver;
  CDIFFParentTree* m_session = nullptr;
  NOTEHANDLE m_leftNote = NULLHANDLE;
  NOTEHANDLE m_rightNote = NULLHANDLE;
};

TEST_F(MainDialog, DisplayBoxesRebuildBothTreesWithTheNewFlags) {
  Run([&](CDialogHandle& d) {
    EXPECT_EQ(d.Text(IDC_DIFF_LEFT_ITEM), u" Before");
    EXPECT_EQ(d.Text(IDC_DIFF_RIGHT_ITEM), u" After");
    for (UINT box : {IDC_DIFF_SHOW_SMART_FILTER, IDC_DIFF_SHOW_HIDE_IDENTICAL, IDC_DIFF_SHOW_HIDE_UNIQUE})
      EXPECT_EQ(d.CheckState(box), 0) << box;
    OpenRoot(d);
    const int allRows = ChildRows(d, IDC_DIFF_RIGHT_TREE);
    EXPECT_GT(allRows, 2);

    ASSERT_TRUE(d.Check(IDC_DIFF_SHOW_HIDE_IDENTICAL, 1));
    EXPECT_EQ(GetCompareOptions().m_displayFlags, DISPLAY_HIDE_IDENTICAL);
    for (UINT tree : {IDC_DIFF_LEFT_TREE, IDC_DIFF_RIGHT_TREE}) {
      EXPECT_EQ(ChildRows(d, tree), 0) << tree;
      EXPECT_FALSE(d.TreeExpanded(tree, Tree(d, tree).GetRootItem())) << tree;
    }
    OpenRoot(d);
    const int differingRows = ChildRows(d, IDC_DIFF_RIGHT_TREE);
    EXPECT_LT(differingRows, allRows);
    EXPECT_EQ(ChildRows(d, IDC_DIFF_LEFT_TREE), differingRows);

    ASSERT_TRUE(d.Check(IDC_DIFF_SHOW_SMART_FILTER, 1));
    ASSERT_TRUE(d.Check(IDC_DIFF_SHOW_HIDE_UNIQUE, 1));
    EXPECT_EQ(GetCompareOptions().m_displayFlags, DISPLAY_SMART_FILTER | DISPLAY_HIDE_IDENTICAL | DISPLAY_HIDE_UNIQUE_NOTES);
    ASSERT_TRUE(d.Screenshot(ScreenshotPath("main_dialog.png")));
    d.Click(IDOK);
  });
}

TEST_F(MainDialog, CloseKeepsTheOptionsEscapeAndTheCloseBoxDoNot) {
  const struct {
    const char* what;
    std::function<void(CDialogHandle&)> end;
    uint32_t saved;
  } cases[] = {
      {"Close", [](CDialogHandle& d) { d.Click(IDOK); }, DISPLAY_HIDE_IDENTICAL},
      {"Escape", [](CDialogHandle& d) { d.PressKey(IDC_DIFF_LEFT_TREE, VK_ESCAPE); }, 0},
      {"close box", [](CDialogHandle& d) { d.Close(); }, 0},
  };
  for (const auto& c : cases) {
    SaveOptionsShowingAll();
    Run([&](CDialogHandle& d) {
      d.Check(IDC_DIFF_SHOW_HIDE_IDENTICAL, 1);
      c.end(d);
    });
    EXPECT_EQ(SavedDisplayFlags(), c.saved) << c.what;
  }
}

TEST_F(MainDialog, PreferencesTurnToolTipsOnAndTakeTheSmartFilterOnlyOnOk) {
  FilterSet& process = GetFilterSet();
  ASSERT_FALSE(process.m_items.empty());
  for (const int answer : {IDCANCEL, IDOK}) {
    const bool excludedBefore = process.m_items[0]->IsExcluded();
    Run([&](CDialogHandle& d) {
      CMenu* menu = CWnd::FromHandle(d.Hwnd())->GetMenu();
      ASSERT_NE(menu, nullptr);
      const bool before = GetCompareOptions().m_toolTips;
      ASSERT_TRUE(d.ChooseMenuCommand(ID_DIFF_ENABLE_TOOLTIPS));
      EXPECT_NE(GetCompareOptions().m_toolTips, before);
      EXPECT_EQ((menu->GetMenuState(ID_DIFF_ENABLE_TOOLTIPS, MF_BYCOMMAND) & MF_CHECKED) != 0, !before);
      for (UINT tree : {IDC_DIFF_LEFT_TREE, IDC_DIFF_RIGHT_TREE})
        EXPECT_EQ((Tree(d, tree).GetStyle() & TVS_INFOTIP) != 0, !before) << tree;

      OpenRoot(d);
      const int rows = ChildRows(d, IDC_DIFF_LEFT_TREE);
      m_driver.ExpectDialog(IDD_DIFF_SMART_FILTER, [&](CDialogHandle& filter) {
        filter.Select(IDC_DIFF_FILTER_TYPES, 3);  // "Items"
        filter.Select(IDC_DIFF_FILTER_NAMES, 0);  // a click flips the first entry
        filter.Click(answer);
      });
      ASSERT_TRUE(d.ChooseMenuCommand(ID_DIFF_SMART_FILTER_OPTIONS));
      EXPECT_EQ(process.m_items[0]->IsExcluded(), answer == IDOK ? !excludedBefore : excludedBefore);
      EXPECT_EQ(ChildRows(d, IDC_DIFF_LEFT_TREE), answer == IDOK ? 0 : rows);
      d.Click(IDOK);
    });
  }
}

class MainDialogReport : public MainDialog {
 protected:
  void SetUp() override {
    MainDialog::SetUp();
    char dataDir[DB_PATH_SIZE] = {};
    DataDirGet(dataDir, sizeof dataDir);
    std::filesystem::copy_file(REPORT_TEMPLATE_FILE, std::filesystem::path(dataDir) / REPORT_DATABASE_TEMPLATE);
  }
  // Chooses the path on the sheet's first page and presses OK.
  void ExpectSheet(const std::u16string& path, bool ok = true) {
    m_driver.ExpectDialog(0, [path, ok](CDialogHandle& sheet) {
      auto* pages = static_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet.Hwnd()));
      CDialogHandle general(pages->GetActivePage()->GetSafeHwnd());
      EXPECT_EQ(general.Text(IDC_DIFF_DESCRIPTION), u"'Before' and 'After'");
      general.Type(IDC_DIFF_PATH, path);
      sheet.Click(ok ? IDOK : IDCANCEL);
    });
  }
};

TEST_F(MainDialogReport, ReportsIntoANewAndAnExistingDatabaseAndKeepsThePath) {
  const struct {
    const char* what;
    bool created;
    const char16_t* box;
  } cases[] = {
      {"new", true, u"created in reports.nsf.\nTo view the report you must first add the database"},
      {"existing", false, u"The report has been successfully created in reports.nsf."},
  };
  for (const auto& c : cases) {
    Run([&](CDialogHandle& d) {
      ExpectSheet(u"reports.nsf");
      if (c.created) {
        m_driver.ExpectBox(IDYES, u"create it?");
        m_driver.ExpectDialog(IDD_DIFF_NEW_DATABASE, [](CDialogHandle& title) { title.Click(IDOK); });
      }
      m_driver.ExpectBox(IDOK, c.box);
      OpenRoot(d);
      ASSERT_TRUE(d.Click(IDC_DIFF_REPORT));
      EXPECT_EQ(ChildRows(d, IDC_DIFF_LEFT_TREE), 0) << c.what;
      d.PressKey(IDC_DIFF_LEFT_TREE, VK_ESCAPE);
    });
    ASSERT_FALSE(m_driver.Boxes().empty());
    EXPECT_EQ(m_driver.Boxes().back().text.find(u"add the database") != std::u16string::npos, c.created) << c.what;
    CompareOptions saved;
    saved.Load();
    EXPECT_STREQ(saved.m_reportDatabase.GetText(), "reports.nsf") << c.what;
  }
  DBHANDLE reports = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("reports.nsf", &reports), NOERROR);
  EXPECT_FALSE(DocumentIds(reports).empty());
  DbClose(reports);
}

TEST_F(MainDialogReport, CancelledSheetOrAMissingSideWritesNothing) {
  Run([&](CDialogHandle& d) {
    ExpectSheet(u"reports.nsf", false);
    ASSERT_TRUE(d.Click(IDC_DIFF_REPORT));
    d.Click(IDOK);
  });
  EXPECT_FALSE(std::filesystem::exists(data_dir_.File("reports.nsf")));
  // One side missing: no sheet opens (the driver fails on any dialog).
  Run(
      [&](CDialogHandle& d) {
        OpenRoot(d);
        ASSERT_TRUE(d.Click(IDC_DIFF_REPORT));
        EXPECT_EQ(ChildRows(d, IDC_DIFF_LEFT_TREE), 0);
        d.Click(IDOK);
      },
      false);
}

}  // namespace
