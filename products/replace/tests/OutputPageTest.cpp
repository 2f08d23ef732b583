// The "Output" page and the report of a run from the search window: the page's settings
// and enabling, the report database chooser, a refused and an accepted report database,
// and whole runs with the progress window.
#include <gtest/gtest.h>

#include <filesystem>

#include "ReportTestSupport.h"
#include "SearchWindowFixture.h"
#include "dialogs/SearchHistory.h"
#include "compare/dialogs/DIFFOpenReportDialog.h"
#include "core/opendb/DbDirectoryListBox.h"
#include "core/opendb/OpenFileDialog.h"
#include "core/platformcalls/DatabaseCreation.h"
#include "dialogs/DAXRNProgressDialog.h"
#include "rivov/memory.h"

namespace {

constexpr char kReportPath[] = "log.nsf";

class OutputPage : public SearchWindowFixture {
 protected:
  // The template goes in after the base SetUp, under the name that MakeReportDatabase asks for.
  void SetUp() override {
    SearchWindowFixture::SetUp();
    std::filesystem::copy_file(REPORT_TEMPLATE_FILE, data_dir_.File("vezezed.izi"));
  }
  void MakeReportDatabase() {
    DBHANDLE db = NULLHANDLE;
    ASSERT_EQ(CreateDatabaseFromTemplate(kReportPath, "Logs", "vezezed.izi", &db), 0u);
    DbClose(db);
  }
  // Find All of "x" with the report of `path` asked for on the "Output" page.
  INT_PTR FindAllWithReport(const char* path, const std::vector<int>& answers = {}) {
    // The first callback works on the search page, the second on the "Output" page. The result is
    // the one the window closed with, IDOK when the search was accepted.
    return ShowWindow(
        [&](CDialogHandle& d) {
          // One box is queued for each answer, here in the first callback, because the click on
          // Find All that brings them up ends the second.
          for (int answer : answers) m_driver.ExpectBox(answer, MessageText(MSG_DAXR_INVALID_REPORT_DB));
          d.Type(IDC_DAXR_FIND_TEXT, u"x");
        },
        [&](CDialogHandle& output) {
          // The check box goes first: the other report controls are disabled while it is off.
          output.Check(IDC_DAXR_REPORT_ON, 1);
          output.Type(IDC_DAXR_REPORT_TITLE, u"Nightly");
          output.Check(IDC_DAXR_REPORT_PER_ELEMENT, 1);
          output.Type(IDC_DAXR_REPORT_PATH, ToWideString(CKRVString(path)));
          // Find All belongs to the search page, so its tab is brought back before the click; the
          // tabs are in the window that is the parent of both pages.
          CDialogHandle(GetParent(output.Hwnd())).ClickTab(IDC_TABBED_TABS, 0);
          CDialogHandle(m_page->GetSafeHwnd()).Click(IDC_DAXR_FIND_ALL);
        });
  }
  // The run's steps as the interactive flow takes them after OK; `atEnd` sees the
  // progress window waiting for the user, who closes it.
  void RunSteps(const std::function<void(CDialogHandle&)>& atEnd) {
    // Takes the run that an accepted window left in the page through its three steps in order. The
    // progress dialog is queued before BeginRun so that the driver has an answer for it whenever
    // it waits, and atEnd can be held by reference because the steps finish before this function
    // returns.
    SearchRun& run = m_page->Run();
    m_driver.ExpectDialog(IDD_DAXR_PROGRESS, [&](CDialogHandle& d) {
      atEnd(d);
      d.Click(IDCANCEL);
    });
    EXPECT_EQ(run.BeginRun(), 0u);
    EXPECT_EQ(run.RunSearch(), 0u);
    run.EndRun();
    // Without this, a second window or run in the same test would have no host callback.
    InstallHostUICallback(Host);  // the end of a run clears it
  }
  static std::vector<std::string> LogLines(const CDialogHandle& d) { return Entries(d, IDC_DAXR_PROGRESS_LOG); }
};

// The keys are written before MakePage, and the case without keys comes first because nothing
// removes them between cases. The stored "Srv/Org!!logs\run.nsf" is split at the "!!" into server
// and path.
TEST_F(OutputPage, SettingsComeFromTheKeysAndTheCheckBoxEnablesTheRest) {
  struct Case {
    const char* name;
    bool keys;
    int reportOn, perElement;
    std::u16string server, path, title;
  };
  const Case cases[] = {
      {"no keys", false, 0, 0, u"", u"", u""},
      {"the last report", true, 1, 1, u"Srv/Org", u"logs\\run.nsf", u"Nightly"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.keys) {
      WriteIniInt(DAXR_SETTINGS_SECTION, "DAXRReportLogEnabled", 1);
      SetKey("DAXRReportLastUsed", "Srv/Org!!logs\\run.nsf");
      SetKey("DAXRReportLastTitle", "Nightly");
      WriteIniInt(DAXR_SETTINGS_SECTION, "DAXRReportMultiDocs", 1);
    }
    MakePage();
    ShowWindow([](CDialogHandle&) {},
               [&](CDialogHandle& d) {
                 EXPECT_EQ(d.CheckState(IDC_DAXR_REPORT_ON), c.reportOn);
                 EXPECT_EQ(d.CheckState(IDC_DAXR_REPORT_PER_ELEMENT), c.perElement);
                 EXPECT_EQ(d.Text(IDC_DAXR_REPORT_SERVER), c.server);
                 EXPECT_EQ(d.Text(IDC_DAXR_REPORT_PATH), c.path);
                 EXPECT_EQ(d.Text(IDC_DAXR_REPORT_TITLE), c.title);
                 // Starts with the loaded state and then flips it: a loaded 0 gives the order 0, 1
                 // and a loaded 1 gives 1, 0, so both directions of the switch are covered.
                 for (int on : {c.reportOn, 1 - c.reportOn}) {
                   d.Check(IDC_DAXR_REPORT_ON, on);
                   for (UINT id : {IDC_DAXR_REPORT_SERVER, IDC_DAXR_REPORT_PATH, IDC_DAXR_REPORT_TITLE,
                                   IDC_DAXR_REPORT_PER_ELEMENT})
                     EXPECT_EQ(d.IsEnabled(id), on == 1) << id;
                 }
               });
  }
}

// A database is shown when its design template is exactly "KRVLogs", letter case included, or when
// its categories contain that name, as in "Reports, KRVLogs". A template is hidden even with both.
// Directories and the parent entry are shown, except the one named "mail.FT".
TEST_F(OutputPage, TheChooserOffersDirectoriesAndReportDatabasesOnly) {
  struct Case {
    int32_t kind;
    const char* title;
    const char* designTemplate;
    const char* categories;
    bool shown;
  };
  const Case cases[] = {
      {DB_ENTRY_DATABASE, "Logs", "KRVLogs", "", true},
      {DB_ENTRY_DATABASE, "Tagged", "", "Reports, KRVLogs", true},
      {DB_ENTRY_DATABASE, "Other case", "krvlogs", "", false},
      {DB_ENTRY_DATABASE, "Plain", "", "", false},
      {DB_ENTRY_TEMPLATE, "Log template", "KRVLogs", "KRVLogs", false},
      {DB_ENTRY_DIRECTORY, "mail.FT", "", "", false},
      {DB_ENTRY_DIRECTORY, "apps", "", "", true},
      {DB_ENTRY_PARENT, "..", "", "", true},
  };
  // The dialog is never opened; ShowEntry is asked directly about entries built by hand.
  CDIFFOpenReportDialog chooser;
  for (const Case& c : cases) {
    DbDirectoryEntry entry;
    entry.Kind = c.kind;
    // Name and title get the same text, so the directory cases can be told apart by name.
    entry.Name = entry.Title = CKRVString(c.title);
    entry.DesignTemplateName = CKRVString(c.designTemplate);
    entry.InfoField1 = CKRVString(c.categories);
    EXPECT_EQ(chooser.ShowEntry(entry), c.shown) << c.title;
  }
}

// The database must exist before the chooser lists the directory. The list is compared as a whole,
// so the template file copied in SetUp must not appear beside "Logs".
TEST_F(OutputPage, SelectPicksAReportDatabaseFromTheChooser) {
  MakeReportDatabase();
  MakePage();
  ShowWindow([](CDialogHandle&) {},
             [&](CDialogHandle& d) {
               // Queued before the click on Select, which opens the chooser and returns after it
               // has closed.
               m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [](CDialogHandle& chooser) {
                 EXPECT_EQ(chooser.Text(0), u"Select Log Database");
                 // FromHandlePermanent gives only an object already attached to the window, or
                 // null, hence the check below. The cast itself is unchecked and relies on the
                 // chooser using its own list box class.
                 auto* list = static_cast<CDbDirectoryListBox*>(
                     CWnd::FromHandlePermanent(chooser.Item(IDC_KRV_OPEN_DATABASES)));
                 ASSERT_NE(list, nullptr);
                 std::vector<std::string> titles;
                 for (int i = 0; i < list->GetCount(); ++i) titles.emplace_back(list->Entry(i)->Title.GetText());
                 EXPECT_EQ(titles, std::vector<std::string>{"Logs"});
                 chooser.Select(IDC_KRV_OPEN_DATABASES, 0);
                 chooser.Click(IDOK);
               });
               d.Click(IDC_DAXR_REPORT_SELECT);
               EXPECT_EQ(d.Text(IDC_DAXR_REPORT_PATH), u"log.nsf");
               EXPECT_EQ(d.Text(IDC_DAXR_REPORT_SERVER), u"");
             });
}

// Both answers leave the run without a report; they differ in whether the window ends with IDOK.
// The check box setting is stored as 1 either way, but the refused path is not remembered, so the
// next page does not offer it.
TEST_F(OutputPage, ARefusedReportDatabaseAsksWhetherToGoOnWithoutIt) {
  struct Case {
    const char* name;
    int answer;
    INT_PTR result;
  };
  const Case cases[] = {{"cancel corrects it", IDCANCEL, IDCANCEL}, {"OK runs without a report", IDOK, IDOK}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakePage();
    EXPECT_EQ(FindAllWithReport("search.nsf", {c.answer}), c.result);
    EXPECT_EQ(m_page->Run().reportEnabled, 0);
    EXPECT_EQ(IntKey("DAXRReportLogEnabled"), 1);
    EXPECT_EQ(Key("DAXRReportLastUsed"), "");
  }
}

// The three keys and the run's own fields must agree with what was typed on the page. The report
// is read back only after RunSteps has ended the run.
TEST_F(OutputPage, AnAcceptedReportDatabaseIsKeptAndTakesTheRunsLog) {
  MakeReportDatabase();
  MakePage();
  // The rest needs a run that was accepted, so a refusal stops the test here.
  ASSERT_EQ(FindAllWithReport(kReportPath), IDOK);
  EXPECT_EQ(Key("DAXRReportLastUsed"), kReportPath);
  EXPECT_EQ(Key("DAXRReportLastTitle"), "Nightly");
  EXPECT_EQ(IntKey("DAXRReportMultiDocs"), 1);
  EXPECT_EQ(m_page->Run().reportEnabled, 1);
  EXPECT_EQ(m_page->Run().report.responsePerElement, 1);
  RunSteps([](CDialogHandle& d) {
    const std::vector<std::string> lines = LogLines(d);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Action performed: Find All"), lines.end());
    // The last line must be the selected one; with 5 lines that is index 4.
    EXPECT_EQ(d.Selection(IDC_DAXR_PROGRESS_LOG), d.Count(IDC_DAXR_PROGRESS_LOG) - 1);
  });
  const auto documents = report_support::ReadDocuments(kReportPath);
  EXPECT_FALSE(documents.empty());
}

// The page is made once, outside the loop, so both runs share one SearchRun and the second must
// replace the formula handle that the first left in it.
TEST_F(OutputPage, TwoRunsFromOnePageKeepOneCompiledFormula) {
  MakePage();
  DHANDLE first = NULLHANDLE;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_EQ(ShowWindow([](CDialogHandle& d) {
                d.Type(IDC_DAXR_FIND_TEXT, u"x");
                d.Check(IDC_DAXR_DOCUMENTS, 1);
                d.Type(IDC_DAXR_DATA_FORMULA, u"Form = \"Memo\"");
                d.Click(IDC_DAXR_FIND_ALL);
              }),
              IDOK);
    ASSERT_NE(m_page->Run().dataFormula, NULLHANDLE);
    // Kept only from the first pass, to compare with the handle the page holds after the second.
    if (run == 0) first = m_page->Run().dataFormula;
    RunSteps([](CDialogHandle& d) {
      EXPECT_EQ(d.Text(0), u"Korvane Pendax");
      EXPECT_FALSE(d.IsVisible(IDC_DAXR_NEXT_DATABASE));
    });
  }
  // The first run's formula was freed before the second was compiled.
  if (m_page->Run().dataFormula != first) EXPECT_EQ(MemLock(first), nullptr);
}

TEST_F(OutputPage, ScreenshotsOfBothPages) {
  // The history is stored before the page is made so that the page can load it.
  SetKeys(FIND_HISTORY_KEY, {"Subject", "@Command"});
  MakePage();
  ShowWindow(
      [](CDialogHandle& d) {
        d.Type(IDC_DAXR_FIND_TEXT, u"Subject");
        d.Check(IDC_DAXR_DOCUMENTS, 1);
        // The picture is taken of the parent, so it shows the whole window with its tabs, while
        // the overlap check looks at the page's own controls.
        EXPECT_TRUE(CDialogHandle(GetParent(d.Hwnd())).Screenshot(ScreenshotPath("pendax_search_page.png")));
        EXPECT_EQ(d.OverlappingControls(), std::vector<std::string>{});
      },
      [&](CDialogHandle& output) {
        // Turned on so that the picture shows the report controls enabled.
        output.Check(IDC_DAXR_REPORT_ON, 1);
        EXPECT_TRUE(CDialogHandle(GetParent(output.Hwnd())).Screenshot(ScreenshotPath("pendax_output_page.png")));
        EXPECT_EQ(output.OverlappingControls(), std::vector<std::string>{});
      });
}

}  // namespace
