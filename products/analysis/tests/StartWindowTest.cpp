// The start window as the user sees it through the driver entry: its three pages (saved as
// pictures, each with its help topic), the button row under the page shown, the audit page's switch, its class list
// and the rules database chooser's refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "QordInteractiveFixture.h"
#include "StoreDamage.h"
#include "core/about/KRVNDialogsAbout.h"
#include "core/opendb/OpenFileDialog.h"
#include "design/dialogs/CDesignTreeDlgEx.h"
#include "screenshots.h"
#include "win/shell.h"

namespace qord_interactive {
namespace {

// Every control of the audit page's two groups.
constexpr int AUDIT_GROUP_CONTROLS[] = {
    IDC_QORD_RULES_GROUP, IDC_QORD_RULES_TEXT,          IDC_QORD_CHOOSE_RULES,  IDC_QORD_CLASS_LABEL,
    IDC_QORD_CLASS_LIST,  IDC_QORD_OUTPUT_GROUP,        IDC_QORD_OUTPUT_SERVER_LABEL, IDC_QORD_OUTPUT_SERVER,
    IDC_QORD_OUTPUT_PATH_LABEL, IDC_QORD_OUTPUT_PATH,   IDC_QORD_SELECT_OUTPUT,
};

class StartWindow : public InteractiveFixture {
 protected:
  // The page shown is saved, none of its controls overlap another, and the window's Help
  // opens the page's topic.
  static void Picture(CDialogHandle& d, const char* name, const std::u16string& helpTopic) {
    EXPECT_TRUE(d.Screenshot(ScreenshotPath(name))) << name;
    for (const std::string& overlap : d.OverlappingControls()) ADD_FAILURE() << name << ": " << overlap;
    win::shell::ClearRequests();
    d.Click(IDC_QORD_TABBED_HELP);
    const auto opened = win::shell::Requests();
    ASSERT_EQ(opened.size(), 1u) << name;
    EXPECT_NE(opened[0].file.find(helpTopic), std::u16string::npos) << name;
  }
  // The button row: Help and About from the left, OK and Cancel from the right, on one line;
  // the window keeps the size it opened with, whichever page is shown.
  void ExpectButtonRow(CDialogHandle& d) {
    RECT window{};
    GetWindowRect(d.Hwnd(), &window);
    const SIZE size{window.right - window.left, window.bottom - window.top};
    if (m_windowSize.cx == 0) m_windowSize = size;
    EXPECT_EQ(size.cx, m_windowSize.cx);
    EXPECT_EQ(size.cy, m_windowSize.cy);
    const int width = window.right - window.left;
    const RECT help = d.Rect(IDC_QORD_TABBED_HELP), about = d.Rect(IDC_QORD_TABBED_ABOUT);
    const RECT ok = d.Rect(IDOK), cancel = d.Rect(IDCANCEL);
    EXPECT_EQ(help.left, 10);
    EXPECT_EQ(about.left, (help.right - help.left) + 15);
    EXPECT_EQ(cancel.left, width - (cancel.right - cancel.left) - 17);
    EXPECT_EQ(ok.left, width - (ok.right - ok.left) - (cancel.right - cancel.left) - 22);
    for (const RECT& button : {about, ok, cancel}) EXPECT_EQ(button.top, help.top);
  }

  SIZE m_windowSize{0, 0};
};

// Both pages' "Select..." take the database picked in the platform's chooser.
TEST_F(StartWindow, SelectButtonsTakeThePickedDatabase) {
  MakeDatabaseOfDesignClass("old-analysis.nsf", "Old analysis", "QORDTemplate");
  MakeDatabaseOfDesignClass("reports.nsf", "Reports", "KRVLogs");
  const auto pick = [this](const char16_t* caption, const char16_t* file) {
    m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [caption, file](CDialogHandle& chooser) {
      EXPECT_EQ(chooser.Text(0), caption);
      chooser.Type(IDC_KRV_OPEN_FILE_NAME, file);
      chooser.Click(IDOK);
    });
  };
  ExpectStart([&](CDialogHandle& d) {
    pick(u"Select Analysis Database", u"old-analysis.nsf");
    d.Click(IDC_QORD_SELECT_ANALYSIS);
    EXPECT_EQ(d.Text(IDC_QORD_ANALYSIS_PATH), u"old-analysis.nsf");
    ShowAuditPage(d);
    d.Check(IDC_QORD_AUDIT, 1);
    pick(u"Select audit output database", u"reports.nsf");
    d.Click(IDC_QORD_SELECT_OUTPUT);
    EXPECT_EQ(d.Text(IDC_QORD_OUTPUT_PATH), u"reports.nsf");
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(Perform("orders.nsf"), "<none>");
}

TEST_F(StartWindow, ThreePagesAndTheButtonRow) {
  ExpectStart([this](CDialogHandle& d) {
    EXPECT_TRUE(d.IsVisible(IDC_QORD_ANALYSIS_PATH));
    ExpectButtonRow(d);
    Picture(d, "qord_start_main.png", u"orimex/starting");
    ShowAuditPage(d);
    ExpectButtonRow(d);
    Picture(d, "qord_start_audit.png", u"orimex/auditing");
    d.ClickTab(IDC_TABBED_TABS, 2);
    EXPECT_TRUE(d.IsVisible(IDC_DESIGN_TREE));
    // The page has no Help of its own: the window's serves it.
    EXPECT_EQ(GetDlgItem(GetParent(d.Item(IDC_DESIGN_TREE)), IDC_PAGE_HELP_BUTTON), nullptr);
    ExpectButtonRow(d);
    Picture(d, "qord_start_design.png", u"orimex/designtab");
    m_driver.ExpectDialog(IDD_KRV_ABOUT, [](CDialogHandle& about) { about.Click(IDOK); });
    d.Click(IDC_QORD_TABBED_ABOUT);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(Perform("orders.nsf"), "<none>");
}

// The class list comes from the rules database the page opens: the stored class selected,
// else the first; a database that does not open is said in place of its name.
TEST_F(StartWindow, AuditPageShowsTheStoredRulesDatabase) {
  const struct {
    const char* rules;
    const char* storedClass;
    std::u16string shown;
    int classes, selected;
  } cases[] = {
      {"qordrules.nsf", "Standards", u"Orimex Sample Rules / Local (qordrules.nsf)", 2, 1},
      {"qordrules.nsf", "Gone", u"Orimex Sample Rules / Local (qordrules.nsf)", 2, 0},
      {"none.nsf", "Standards", u"Could not open specified filters database.", 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.storedClass);
    Store(QORD_KEY_FILTERS_IN, c.rules);
    Store(QORD_KEY_FILTER_CLASS, c.storedClass);
    ExpectStart([&c](CDialogHandle& d) {
      ShowAuditPage(d);
      EXPECT_EQ(d.Text(IDC_QORD_RULES_TEXT), c.shown);
      ASSERT_EQ(d.Count(IDC_QORD_CLASS_LIST), c.classes);
      if (c.classes) {
        EXPECT_EQ(d.ItemText(IDC_QORD_CLASS_LIST, 0), u"Performance");
        EXPECT_EQ(d.ItemText(IDC_QORD_CLASS_LIST, 1), u"Standards");
      }
      EXPECT_EQ(d.Selection(IDC_QORD_CLASS_LIST), c.selected);
      d.Click(IDCANCEL);
    });
    EXPECT_EQ(Perform("orders.nsf"), "<none>");
    EXPECT_EQ(m_driver.Finish(), "");
  }
}

TEST_F(StartWindow, AuditSwitchAndTheRulesChooser) {
  ASSERT_TRUE(std::filesystem::create_directory(data_dir_.File("rules-folder")));
  MakeRulesDatabase("bare.nsf", true, false);
  MakeRulesDatabase("empty.nsf", false, true);
  Store(QORD_KEY_FILTERS_IN, "qordrules.nsf");
  Store(QORD_KEY_FILTER_CLASS, "Standards");
  ExpectStart([this](CDialogHandle& d) {
    ShowAuditPage(d);
    EXPECT_EQ(d.CheckState(IDC_QORD_AUDIT), 0);
    for (int id : AUDIT_GROUP_CONTROLS) EXPECT_FALSE(d.IsEnabled(id)) << id;
    d.Check(IDC_QORD_AUDIT, 1);
    for (int id : AUDIT_GROUP_CONTROLS) EXPECT_TRUE(d.IsEnabled(id)) << id;

    // Each refusal is said and the chooser stays; a rules database without classes is taken.
    m_driver.ExpectDialog(IDD_QORD_SELECT_RULES, [this](CDialogHandle& s) {
      EXPECT_EQ(s.Text(IDC_QORD_RULES_PATH), u"qordrules.nsf");
      const struct {
        std::u16string path;
        const char16_t* refusal;
      } refusals[] = {
          {u"", u"Please specify the filter database."},
          {std::u16string(300, u'p'), u"Please specify the filter database."},  // no network path
          {u"none.nsf", u"Could not open specified filters database."},
          {u"rules-folder", u"The filter database is directory."},
          {u"empty.nsf", u"This database either contains no filters or is not an Orimex Filter database."},
      };
      for (const auto& r : refusals) {
        s.Type(IDC_QORD_RULES_PATH, r.path);
        m_driver.ExpectBox(IDOK, r.refusal);
        s.Click(IDOK);
      }
      s.Type(IDC_QORD_RULES_PATH, u"bare.nsf");
      s.Click(IDOK);
    });
    d.Click(IDC_QORD_CHOOSE_RULES);
    EXPECT_EQ(d.Text(IDC_QORD_RULES_TEXT), u"Rules / Local (bare.nsf)");
    EXPECT_EQ(d.Count(IDC_QORD_CLASS_LIST), 0);
    d.Type(IDC_QORD_OUTPUT_PATH, u"audit.nsf");
    ExpectNewAnalysisAccepted();
    m_driver.ExpectDialog(IDD_QORD_NEW_AUDIT_DB, [](CDialogHandle& n) {
      n.Type(IDC_QORD_TITLE, u"Findings");
      n.Click(IDOK);
    });
    d.Click(IDOK);
  });
  EXPECT_EQ(Perform("orders.nsf"), "ANALYSIS.NSF");
  EXPECT_EQ(Setting(QORD_KEY_FILTERS_IN), "bare.nsf");
  EXPECT_EQ(Setting(QORD_KEY_VERIFY_FILTERS), "1");
  EXPECT_EQ(Setting(QORD_KEY_FILTER_CLASS), "<none>");  // emptied: the class list was
  ExpectNothingLeftOpen();
}

// The damaged notes of the database are listed last, apart, without check boxes: a click
// or the space bar leaves them so, and ticking everything off and on again passes them by.
TEST_F(StartWindow, DamagedNotesAreListedApartAndCannotBeTicked) {
  DBHANDLE source = NULLHANDLE;
  NOTEID view = 0;
  ASSERT_EQ(DbOpenByPath("orders.nsf", &source), NOERROR);
  ASSERT_EQ(DesignNoteFind(source, "All Orders", NOTE_CLASS_VIEW, &view), NOERROR);
  DbClose(source);
  DamageItemRow(data_dir_.File("orders.nsf"), view);
  char label[32];
  std::snprintf(label, sizeof label, "Note NT%08X", view);
  ExpectStart([&label](CDialogHandle& d) {
    d.ClickTab(IDC_TABBED_TABS, 2);
    const HTREEITEM root = d.TreeChildren(IDC_DESIGN_TREE, nullptr).front();
    const std::vector<HTREEITEM> headings = d.TreeChildren(IDC_DESIGN_TREE, root);
    ASSERT_EQ(headings.size(), 3u);  // forms, agents and the damaged notes: the only view is one
    EXPECT_EQ(d.TreeItemText(IDC_DESIGN_TREE, headings.back()), u"Damaged Notes (cannot be read)");
    const std::vector<HTREEITEM> damaged = d.TreeChildren(IDC_DESIGN_TREE, headings.back());
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(d.TreeItemText(IDC_DESIGN_TREE, damaged[0]), std::u16string(label, label + std::strlen(label)));
    d.ClickTreeItem(IDC_DESIGN_TREE, damaged[0], CDialogHandle::TreePart::CheckBox);
    EXPECT_EQ(d.TreeCheck(IDC_DESIGN_TREE, damaged[0]), 0);
    d.ClickTreeItem(IDC_DESIGN_TREE, damaged[0]);
    d.PressKey(IDC_DESIGN_TREE, VK_SPACE);
    EXPECT_EQ(d.TreeCaret(IDC_DESIGN_TREE), damaged[0]);
    EXPECT_EQ(d.TreeCheck(IDC_DESIGN_TREE, damaged[0]), 0);
    d.ClickTreeItem(IDC_DESIGN_TREE, root, CDialogHandle::TreePart::CheckBox);
    d.ClickTreeItem(IDC_DESIGN_TREE, root, CDialogHandle::TreePart::CheckBox);
    EXPECT_EQ(d.TreeCheck(IDC_DESIGN_TREE, root), 2);
    EXPECT_EQ(d.TreeCheck(IDC_DESIGN_TREE, headings.back()), 0);
    EXPECT_EQ(d.TreeCheck(IDC_DESIGN_TREE, damaged[0]), 0);
    EXPECT_TRUE(d.Screenshot(ScreenshotPath("qord_start_design_damaged.png")));
    for (const std::string& overlap : d.OverlappingControls()) ADD_FAILURE() << overlap;
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(Perform("orders.nsf"), "<none>");
}

}  // namespace
}  // namespace qord_interactive
