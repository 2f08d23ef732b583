// The start dialog under the scripted driver: its defaults and the options they give, the
// rules that enable its controls, the settings it reads and writes, its refusals, and the
// report database asked for by title or picked with "Browse...".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ChooserListing.h"
#include "LinkReportFixture.h"
#include "afxdriver.h"
#include "core/entry/ProgressUICallback.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/opendb/DbDirectoryListBox.h"
#include "core/opendb/OpenFileDialog.h"
#include "core/settings/SuiteSettings.h"
#include "dialogs/MainDlg.h"
#include "dialogs/QuesselDialogIds.h"
#include "dialogs/RunLinkCheckDialog.h"
#include "records/QuesselMessageIds.h"
#include "rivov/test_controls.h"

namespace {

// The start dialog is run modally while a script clicks and types in it, and the tests then
// compare the dialog's members, the stored settings and the files on disk. Show sets the defaults,
// queues the script and calls DoModal, so a script has to close the dialog itself with Run or
// Cancel. Message boxes and nested dialogs are modal too and must be announced to the driver
// before the click that opens them. TearDown requires the driver to finish with nothing to report.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

class MainDlgTest : public LinkReportFixture {
 protected:
  void SetUp() override {
    LinkReportFixture::SetUp();
    RivovTestSetWorkspaceLoaded(1);  // boxes are the framework's own, as in the client
    // The view is added before the design is loaded, so that the dialog's view list can offer it.
    // Tests below count on it being the single entry.
    rivov::testkit::AddSortedView(checked_, "By Subject", "Subject");
    LoadDesign();
  }
  void TearDown() override {
    EXPECT_EQ(m_driver.Finish(), "");
    RivovTestSetWorkspaceLoaded(0);
    LinkReportFixture::TearDown();
  }

  // The dialog with its defaults, the script run in it; DoModal's answer.
  INT_PTR Show(CMainDlg& dialog, std::function<void(CDialogHandle&)> script) {
    dialog.SetDefaults();
    m_driver.ExpectDialog(IDD_QUESSEL_MAIN, script);
    return dialog.DoModal();
  }
  static std::string Setting(const char* key) {
    CKRVString value;
    ReadIniString(QUESSEL_SECTION, key, &value);
    return value.GetText();
  }

  // The host scope is declared before the driver, so it is constructed first and destroyed last.
  CKRVHostUIScope m_host{ProgressUICallback};
  CScriptedDriver m_driver;
};

// The controls are checked first, then what Run makes of them. Nothing is clicked except Run, so
// the result is the plain default.
TEST_F(MainDlgTest, DefaultsGiveNoEmptyFieldsAndNoKeywordFields) {
  CMainDlg dialog(checked_, design_.get());
  EXPECT_EQ(Show(dialog,
                 [&](CDialogHandle& d) {
                   EXPECT_EQ(d.Text(IDC_QUESSEL_REPORT_FILE), u"report.nsf");
                   EXPECT_EQ(d.Text(IDC_QUESSEL_REPORT_SERVER), u"");
                   EXPECT_EQ(d.Text(IDC_QUESSEL_FORMULA), u"@ALL");
                   EXPECT_EQ(d.Text(IDC_QUESSEL_DATABASE_LABEL), u"Checked / Local");
                   EXPECT_EQ(d.CheckState(IDC_QUESSEL_BY_FORMULA), 1);
                   for (UINT id : {IDC_QUESSEL_DOCUMENTS, IDC_QUESSEL_IGNORE_EMPTY, IDC_QUESSEL_NO_KEYWORDS})
                     EXPECT_EQ(d.CheckState(id), 1) << id;
                   for (UINT id : {IDC_QUESSEL_DESIGN, IDC_QUESSEL_REPORT_ALL, IDC_QUESSEL_NO_URLS,
                                   IDC_QUESSEL_NO_EXTERNAL, IDC_QUESSEL_LOCAL_REPLICAS, IDC_QUESSEL_NO_FIELDS})
                     EXPECT_EQ(d.CheckState(id), 0) << id;
                   // Implied by "Don't check keyword fields": shown checked and disabled.
                   for (UINT id : {IDC_QUESSEL_NO_WARNINGS, IDC_QUESSEL_NO_CONFLICTS}) {
                     EXPECT_EQ(d.CheckState(id), 1) << id;
                     EXPECT_FALSE(d.IsEnabled(id)) << id;
                   }
                   EXPECT_EQ(d.Count(IDC_QUESSEL_VIEW_LIST), 1);
                   d.Click(IDC_QUESSEL_RUN);
                 }),
            IDOK);
  // 0x1A0 is 0x80 for ignoring empty fields plus 0x20 and 0x100, the warning and conflict bits
  // that the keyword box stands for.
  EXPECT_EQ(dialog.options, 0x1A0u);
  EXPECT_EQ(dialog.runFlags, uint32_t{RUN_DOCUMENTS});
  EXPECT_NE(dialog.compiledFormula, NULLHANDLE);
  // Run stores the formula even when it is the untouched default.
  EXPECT_EQ(Setting(LAST_FORMULA_KEY), "@ALL");
}

TEST_F(MainDlgTest, EnableRules) {
  // Each row starts from a new dialog with its defaults, where the keyword box is already checked,
  // so one click on it clears it. That is why the "report all: warnings" row clears it first: the
  // warnings box would otherwise be disabled by the keyword box and the row would prove nothing
  // about Report all.
  const struct {
    const char* what;
    std::vector<UINT> clicks;
    UINT id;
    bool enabled, visible;
    int checked;  // -1: not looked at
  } cases[] = {
      {"documents off: selection", {IDC_QUESSEL_DOCUMENTS}, IDC_QUESSEL_FORMULA, false, true, -1},
      {"documents off: radios", {IDC_QUESSEL_DOCUMENTS}, IDC_QUESSEL_BY_VIEW, false, true, -1},
      {"documents off: label", {IDC_QUESSEL_DOCUMENTS}, IDC_QUESSEL_SELECT_BY, false, true, -1},
      {"documents back on", {IDC_QUESSEL_DOCUMENTS, IDC_QUESSEL_DOCUMENTS}, IDC_QUESSEL_FORMULA, true, true, -1},
      {"report all: URLs", {IDC_QUESSEL_REPORT_ALL}, IDC_QUESSEL_NO_URLS, false, true, -1},
      {"report all: warnings", {IDC_QUESSEL_NO_KEYWORDS, IDC_QUESSEL_REPORT_ALL}, IDC_QUESSEL_NO_WARNINGS, false, true, -1},
      {"no external clears local replicas",
       {IDC_QUESSEL_LOCAL_REPLICAS, IDC_QUESSEL_NO_EXTERNAL}, IDC_QUESSEL_LOCAL_REPLICAS, false, true, 0},
      {"no external cleared: local replicas stay clear",
       {IDC_QUESSEL_LOCAL_REPLICAS, IDC_QUESSEL_NO_EXTERNAL, IDC_QUESSEL_NO_EXTERNAL}, IDC_QUESSEL_LOCAL_REPLICAS,
       true, true, 0},
      {"no fields: empty fields", {IDC_QUESSEL_NO_FIELDS}, IDC_QUESSEL_IGNORE_EMPTY, false, true, 1},
      {"no fields: keyword fields", {IDC_QUESSEL_NO_FIELDS}, IDC_QUESSEL_NO_KEYWORDS, false, true, 1},
      {"keywords cleared: warnings free", {IDC_QUESSEL_NO_KEYWORDS}, IDC_QUESSEL_NO_WARNINGS, true, true, 0},
      {"keywords cleared: conflicts free", {IDC_QUESSEL_NO_KEYWORDS}, IDC_QUESSEL_NO_CONFLICTS, true, true, 0},
      {"view: formula hidden", {IDC_QUESSEL_BY_VIEW}, IDC_QUESSEL_FORMULA, true, false, -1},
      {"view: list shown", {IDC_QUESSEL_BY_VIEW}, IDC_QUESSEL_VIEW_LIST, true, true, -1},
      {"formula again: list hidden", {IDC_QUESSEL_BY_VIEW, IDC_QUESSEL_BY_FORMULA}, IDC_QUESSEL_VIEW_LIST, true, false,
       -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CMainDlg dialog(checked_, design_.get());
    Show(dialog, [&](CDialogHandle& d) {
      for (UINT click : c.clicks) EXPECT_TRUE(d.Click(click)) << click;
      // Enabled and visible are separate states: choosing a view hides the formula field but
      // leaves it enabled.
      EXPECT_EQ(d.IsEnabled(c.id), c.enabled);
      EXPECT_EQ(d.IsVisible(c.id), c.visible);
      if (c.checked >= 0) {
        EXPECT_EQ(d.CheckState(c.id), c.checked);
      }
      d.Click(IDCANCEL);
    });
  }
}

TEST_F(MainDlgTest, OptionsOfTheBoxes) {
  // The clicks toggle the defaults, where keyword fields and empty fields are on. Clearing the
  // keyword box drops 0x20 and 0x100 and leaves 0x80. Row one then adds 0x10 for Report all, which
  // displaces the URL and warning bits: 0x90. Row two keeps those bits: 0x80 + 0x08 + 0x20 = 0xA8.
  // Row three is 0x80 + 0x100 + 0x02 + 0x40 = 0x1C2. Row four also clears the empty-fields box,
  // which leaves 0x1 for local replicas.
  const struct {
    std::vector<UINT> clicks;
    uint32_t options;
  } cases[] = {
      // Report all stands in for URLs and warnings, even when they were checked first.
      {{IDC_QUESSEL_NO_KEYWORDS, IDC_QUESSEL_NO_URLS, IDC_QUESSEL_NO_WARNINGS, IDC_QUESSEL_REPORT_ALL}, 0x90},
      {{IDC_QUESSEL_NO_KEYWORDS, IDC_QUESSEL_NO_URLS, IDC_QUESSEL_NO_WARNINGS}, 0xA8},
      {{IDC_QUESSEL_NO_KEYWORDS, IDC_QUESSEL_NO_CONFLICTS, IDC_QUESSEL_NO_EXTERNAL, IDC_QUESSEL_NO_FIELDS}, 0x1C2},
      {{IDC_QUESSEL_NO_KEYWORDS, IDC_QUESSEL_LOCAL_REPLICAS, IDC_QUESSEL_IGNORE_EMPTY}, 0x1},
  };
  for (const auto& c : cases) {
    CMainDlg dialog(checked_, design_.get());
    Show(dialog, [&](CDialogHandle& d) {
      for (UINT click : c.clicks) EXPECT_TRUE(d.Click(click)) << click;
      d.Click(IDC_QUESSEL_RUN);
    });
    EXPECT_EQ(dialog.options, c.options);
  }
}

TEST_F(MainDlgTest, ReadsTheLastReportAndFormula) {
  // The stored report is one string with "!!" between server and path; the dialog splits it into
  // its two fields.
  ASSERT_EQ(WriteIniString(QUESSEL_SECTION, LAST_REPORT_KEY, CKRVString("Hub!!logs/links.nsf")), 0u);
  ASSERT_EQ(WriteIniString(QUESSEL_SECTION, LAST_FORMULA_KEY, CKRVString("SELECT Form = \"Memo\"")), 0u);
  CMainDlg dialog(checked_, design_.get());
  Show(dialog, [&](CDialogHandle& d) {
    EXPECT_EQ(d.Text(IDC_QUESSEL_REPORT_SERVER), u"Hub");
    EXPECT_EQ(d.Text(IDC_QUESSEL_REPORT_FILE), u"logs/links.nsf");
    EXPECT_EQ(d.Text(IDC_QUESSEL_FORMULA), u"SELECT Form = \"Memo\"");
    d.Click(IDCANCEL);
  });
  // An empty formula setting keeps the default.
  ASSERT_EQ(WriteIniString(QUESSEL_SECTION, LAST_FORMULA_KEY, CKRVString("")), 0u);
  // A second dialog is made so that the changed setting is read afresh.
  CMainDlg again(checked_, design_.get());
  Show(again, [&](CDialogHandle& d) {
    EXPECT_EQ(d.Text(IDC_QUESSEL_FORMULA), u"@ALL");
    d.Click(IDCANCEL);
  });
}

// One dialog goes through all refusals in turn, and every step repairs the previous fault so that
// the next refusal has a single cause.
TEST_F(MainDlgTest, RefusalsKeepTheDialogOpen) {
  CMainDlg dialog(checked_, design_.get());
  Show(dialog, [&](CDialogHandle& d) {
    d.Type(IDC_QUESSEL_REPORT_FILE, u"");
    // The box is announced before the click, because Run opens it while the click is still being
    // handled.
    m_driver.ExpectBox(IDOK, u"Select report database...");
    d.Click(IDC_QUESSEL_RUN);
    EXPECT_TRUE(IsWindowVisible(d.Hwnd()));
    // With a file name back in place, the next Run gets past the report check and reaches the view
    // check.
    d.Type(IDC_QUESSEL_REPORT_FILE, u"links.nsf");

    d.Click(IDC_QUESSEL_BY_VIEW);
    m_driver.ExpectBox(IDOK, u"Please select a view.");
    d.Click(IDC_QUESSEL_RUN);
    EXPECT_TRUE(IsWindowVisible(d.Hwnd()));

    // The bad characters of the formula are selected; the dialog stays.
    d.Click(IDC_QUESSEL_BY_FORMULA);
    d.Type(IDC_QUESSEL_FORMULA, u"Subject = \"A\" +* 2");
    // No text is given here, so the test does not tie itself to the wording of the formula error.
    m_driver.ExpectBox(IDOK);
    d.Click(IDC_QUESSEL_RUN);
    EXPECT_TRUE(IsWindowVisible(d.Hwnd()));
    DWORD first = 0, last = 0;
    SendMessage(d.Item(IDC_QUESSEL_FORMULA), EM_GETSEL, reinterpret_cast<WPARAM>(&first),
                reinterpret_cast<LPARAM>(&last));
    EXPECT_LT(first, last);
    // Counting from zero, the "*" of "+*" is character 15 of the formula, so the selection starts
    // exactly at the operator that cannot follow "+".
    EXPECT_EQ(first, 15u);
    EXPECT_EQ(GetFocus(), d.Item(IDC_QUESSEL_FORMULA));

    // Without documents nothing is compiled, yet the formula is kept.
    d.Click(IDC_QUESSEL_DOCUMENTS);
    // Design is switched on in place of documents, so the run has something to check and ends up
    // with RUN_DESIGN alone.
    d.Click(IDC_QUESSEL_DESIGN);
    d.Click(IDC_QUESSEL_RUN);
  });
  EXPECT_EQ(dialog.runFlags, uint32_t{RUN_DESIGN});
  EXPECT_EQ(dialog.compiledFormula, NULLHANDLE);
  // The faulty formula is stored as typed, since it is compiled just when documents are checked.
  EXPECT_EQ(Setting(LAST_FORMULA_KEY), "Subject = \"A\" +* 2");
}

// Entry 0 is the view added in SetUp. Selecting by view hands over the view's name and leaves the
// formula handle null.
TEST_F(MainDlgTest, ViewChosenFromTheList) {
  CMainDlg dialog(checked_, design_.get());
  Show(dialog, [&](CDialogHandle& d) {
    d.Click(IDC_QUESSEL_BY_VIEW);
    d.Select(IDC_QUESSEL_VIEW_LIST, 0);
    d.Click(IDC_QUESSEL_RUN);
  });
  EXPECT_STREQ(dialog.viewName.GetText(), "By Subject");
  EXPECT_EQ(dialog.compiledFormula, NULLHANDLE);
}

// The report database's title asked for before it is made.
TEST_F(MainDlgTest, MissingReportDatabaseAsksForItsTitle) {
  // The folder is for the last check of this test, where the report path names a directory.
  std::filesystem::create_directories(data_dir_.File("folder"));
  // The lengths sit around the title limits: 33 characters are refused for major version 4, while
  // 96 are accepted for version 5.
  const std::string title33(33, 't'), title96(96, 'u');
  const struct {
    const char* what;
    const char* path;
    uint16_t major;
    std::vector<std::pair<std::string, std::u16string>> titles;  // typed, then the box expected ("": none)
    bool confirm;
    KRVSTATUS status;
  } cases[] = {
      {"empty title", "a.nsf", 5, {{"", u"Please enter a database title."}, {"Links", u""}}, true, 0},
      {"too long before 5", "b.nsf", 4, {{title33, u"Database title you given is too long"}}, false, STATUS_FILE_NOT_FOUND},
      {"96 from 5", "c.nsf", 5, {{title96, u""}}, true, 0},
      {"cancelled", "d.nsf", 5, {}, false, STATUS_FILE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CMainDlg dialog(checked_, design_.get());
    // The version is overridden per row, so both title limits can be tested on one platform.
    dialog.platformMajor = c.major;
    m_driver.ExpectDialog(IDD_QUESSEL_NEW_DATABASE, [&](CDialogHandle& d) {
      EXPECT_EQ(d.Text(IDC_QUESSEL_DATABASE_TITLE), u"Quessel Report");
      for (const auto& [title, box] : c.titles) {
        // Wide turns each byte into one character, which is right for the plain ASCII titles used
        // here.
        d.Type(IDC_QUESSEL_DATABASE_TITLE, Wide(title));
        if (!box.empty()) m_driver.ExpectBox(IDOK, box);
        d.Click(IDOK);
      }
      // A refused title leaves the dialog open, so rows without an accepted title must cancel to
      // end it. In the other rows the last OK has already closed it.
      if (!c.confirm) d.Click(IDCANCEL);
    });
    // Cancelling gives back the "file not found" status of the first attempt to open the database.
    // The mask reduces the result to its code bits before the comparison.
    EXPECT_EQ(dialog.OpenReportDatabase(c.path, "Quessel Report") & STATUS_CODE_BITS, c.status);
    // The file may exist after success alone; a refused or cancelled title must leave nothing on
    // disk.
    EXPECT_EQ(std::filesystem::exists(data_dir_.File(c.path)), c.status == 0);
    // On success the database stays open in the dialog's writer, and the test has to close it.
    if (dialog.writer.reportDb) DbClose(dialog.writer.reportDb);
  }
  CMainDlg dialog(checked_, design_.get());
  // No title dialog is announced for this call: a directory is turned down with its own message
  // before a title is asked for.
  EXPECT_EQ(dialog.OpenReportDatabase("folder", "Quessel Report"), KRVSTATUS{MSG_QUESSEL_REPORT_IS_DIRECTORY});
}

// The folder "archive" and the report database must be listed. The folder "index.FT", the plain
// database and the checked database must not appear.
TEST_F(MainDlgTest, BrowseOffersFoldersAndReportDatabasesOnly) {
  std::filesystem::create_directories(data_dir_.File("archive"));
  std::filesystem::create_directories(data_dir_.File("index.FT"));
  DbClose(rivov::testkit::CreateDatabase("plain.nsf", "Plain"));
  CMainDlg maker(checked_, design_.get());
  // The title field already holds the title passed in, so OK alone creates the database as "Link
  // Reports", the name the chooser lists it under.
  m_driver.ExpectDialog(IDD_QUESSEL_NEW_DATABASE, [](CDialogHandle& d) { d.Click(IDOK); });
  ASSERT_EQ(maker.OpenReportDatabase("links.nsf", "Link Reports"), 0u);
  // The new database is closed before browsing, since creating it leaves it open in the writer.
  DbClose(maker.writer.reportDb);

  CMainDlg dialog(checked_, design_.get());
  Show(dialog, [&](CDialogHandle& d) {
    // The chooser is announced from inside the main dialog's script, because the Browse click
    // below opens it and returns once it has closed.
    m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [&](CDialogHandle& chooser) {
      EXPECT_EQ(chooser.Text(0), u"Select report database...");
      EXPECT_EQ(ListedDatabaseTitles(chooser), (std::vector<std::string>{"Link Reports", "archive"}));
      chooser.Type(IDC_KRV_OPEN_FILE_NAME, u"links.nsf");
      chooser.Click(IDOK);
    });
    d.Click(IDC_QUESSEL_BROWSE);
    EXPECT_EQ(d.Text(IDC_QUESSEL_REPORT_FILE), u"links.nsf");
    EXPECT_EQ(d.Text(IDC_QUESSEL_REPORT_SERVER), u"");
    d.Click(IDCANCEL);
  });
}

// The flow: the last report stored on Run, nothing stored on Close, the report path handed
// back as a text-list block.
TEST_F(MainDlgTest, FlowStoresTheReportAndHandsItsPathBack) {
  // The cancelled run comes first, while the settings are still unset, so empty values prove that
  // nothing was stored.
  m_driver.ExpectDialog(IDD_QUESSEL_MAIN, [](CDialogHandle& d) { d.Click(IDCANCEL); });
  ProductResult result;
  EXPECT_EQ(RunLinkCheckDialog("checked.nsf", &result), 0u);
  EXPECT_EQ(result.handle, NULLHANDLE);
  EXPECT_EQ(Setting(LAST_REPORT_KEY), "");
  EXPECT_EQ(Setting(LAST_FORMULA_KEY), "");

  m_driver.ExpectDialog(IDD_QUESSEL_MAIN, [](CDialogHandle& d) {
    d.Type(IDC_QUESSEL_REPORT_FILE, u"links1.nsf");
    d.Click(IDC_QUESSEL_RUN);
  });
  // Two dialogs are queued in the order they appear: links1.nsf does not exist yet, so Run leads
  // on to the question for its title.
  m_driver.ExpectDialog(IDD_QUESSEL_NEW_DATABASE, [](CDialogHandle& d) { d.Click(IDOK); });
  EXPECT_EQ(RunLinkCheckDialog("checked.nsf", &result), 0u);
  EXPECT_EQ(Setting(LAST_REPORT_KEY), "links1.nsf");
  // The block is longer than the ten characters of the path because it is a text list with its own
  // framing; TakeTextResult gets the plain path out of it.
  ASSERT_EQ(result.length, 17u);
  CKRVString path;
  EXPECT_EQ(TakeTextResult(&result, &path), 0u);
  EXPECT_STREQ(path.GetText(), "links1.nsf");
  EXPECT_EQ(ReadReport("links1.nsf").size(), 1u);  // the "no errors" document
}

}  // namespace

namespace {

// The main dialog is measured twice, since choosing a view swaps the formula field for the view
// list and so changes which controls are shown.
TEST_F(MainDlgTest, ItsDialogsKeepTheirControlsApart) {
  CMainDlg dialog(checked_, design_.get());
  Show(dialog, [&](CDialogHandle& d) {
    EXPECT_EQ(d.OverlappingControls(), std::vector<std::string>{}) << d.Describe();
    d.Click(IDC_QUESSEL_BY_VIEW);
    EXPECT_EQ(d.OverlappingControls(), std::vector<std::string>{}) << d.Describe();
    d.Click(IDCANCEL);
  });
  m_driver.ExpectDialog(IDD_QUESSEL_NEW_DATABASE, [](CDialogHandle& d) {
    EXPECT_EQ(d.OverlappingControls(), std::vector<std::string>{}) << d.Describe();
    d.Click(IDCANCEL);
  });
  // The status is not looked at: the script cancels the title dialog, and its layout is what
  // counts here.
  dialog.OpenReportDatabase("new.nsf", "Quessel Report");
}

}  // namespace
