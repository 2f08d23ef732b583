// The report sheet driven offscreen: every refusal of the General page, a report database
// made from the report template, the report database chooser, the report options the
// pages store, and the CD Filter page editing only the sheet's copy of the filters.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "afxdriver.h"
#include "compare/dialogs/CompareDialogIds.h"
#include "compare/dialogs/DIFFNPSheetReport.h"
#include "compare/filters/FilterSet.h"
#include "compare/options/CompareOptions.h"
#include "core/opendb/DbDirectoryListBox.h"
#include "core/opendb/OpenFileDialog.h"
#include "core/string/WideText.h"
#include "data_dir.h"
#include "DialogTestSupport.h"
#include "fixture_notes.h"
#include "rivov/db.h"
#include "templates_out_of_reach.h"

namespace {

// Drives the real modal sheet through scripts that are queued before the window they answer opens.
// Run installs the message box host, builds a new sheet and blocks in DoModal while the script
// types and clicks. The sheet stays in m_sheet afterwards, so tests read what it stored until the
// next Run replaces it, and settings shared across the process are read from GetCompareOptions and
// GetFilterSet.
class ReportSheet : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    GetCompareOptions().Reset();
    DbClose(rivov::testkit::CreateDatabase("existing.nsf", "Existing"));
  }
  void TearDown() override { EXPECT_EQ(m_driver.Finish(), ""); }

  void CopyReportTemplate() const {
    std::filesystem::copy_file(REPORT_TEMPLATE_FILE, data_dir_.File(REPORT_DATABASE_TEMPLATE));
  }

  // Runs a sheet; the script sees the sheet, and the shown page through Page().
  INT_PTR Run(CScriptedDriver::DialogScript script, uint16_t platformMajor = 5) {
    // Lives for the whole of DoModal, since boxes raised by the sheet must reach the driver
    // instead of waiting for a user.
    CKRVHostUIScope host(&BoxesThroughDriver);
    m_sheet = std::make_unique<CDIFFNPSheetReport>(u"Report", CKRVString("Nightly"));
    // Has to be set before the modal loop starts; with 4 the new-database dialog refuses a 33-byte
    // title, while with 5 it accepts 96 bytes.
    m_sheet->GetGeneralPage().m_platformMajor = platformMajor;
    m_driver.ExpectDialog(0, std::move(script));
    return m_sheet->DoModal();
  }
  // Looks the page up on each call, so after ClickTab the same expression addresses the newly
  // shown page.
  CDialogHandle Page() { return CDialogHandle(m_sheet->GetActivePage()->GetSafeHwnd()); }
  bool IsOpen(CDialogHandle& sheet) { return IsWindow(sheet.Hwnd()) && IsWindowVisible(sheet.Hwnd()); }

  CScriptedDriver m_driver;
  std::unique_ptr<CDIFFNPSheetReport> m_sheet;
};

// One sheet takes all the cases in turn, so each one also starts from the state the previous
// refusal left behind.
TEST_F(ReportSheet, EachRefusalOfTheGeneralPageKeepsTheSheetOpen) {
  // Held for the whole test so that the last case gets as far as creating the database and fails
  // there.
  const rivov::testkit::TemplatesOutOfReach noTemplates(data_dir_);
  std::filesystem::create_directories(data_dir_.File("folder"));
  const std::string tooLong(300, 'p');
  const std::string title33(33, 't');
  struct Case {
    const char* what;
    std::string path;
    std::vector<std::pair<int, std::u16string>> boxes;  // answers and texts, in order
    std::function<void(CDialogHandle&)> titleDialog;    // null: none opens
  };
  auto typeTitle = [](std::string title) {
    // The title is captured by value because the script runs only when the dialog opens, after
    // typeTitle has returned.
    return [title](CDialogHandle& d) {
      d.Type(IDC_DIFF_DATABASE_TITLE, std::u16string(title.begin(), title.end()));
      d.Click(IDOK);
      // OK was refused, so the dialog must still be there, and Cancel is what ends it without
      // creating anything.
      EXPECT_TRUE(IsWindowVisible(d.Hwnd()));
      d.Click(IDCANCEL);
    };
  };
  // Box texts may be fragments: the same question appears here in three lengths.
  const std::vector<Case> cases = {
      {"empty path", "", {{IDOK, u"Please enter the name of a database to write the report to."}}, nullptr},
      {"unbuildable path", tooLong, {{IDOK, u"Unable to construct a valid path"}}, nullptr},
      {"a folder", "folder", {{IDOK, u"Unable to construct a valid path"}}, nullptr},
      {"no to creating it", "new.nsf", {{IDNO, u"The database does not exist. Do you want to create it?"}}, nullptr},
      {"empty title", "new.nsf", {{IDYES, u"Do you want to create it?"}, {IDOK, u"Please enter a database title."}}, typeTitle("")},
      {"33 bytes before release 5", "new.nsf", {{IDYES, u"create it?"}, {IDOK, u"Database title you given is too long"}}, typeTitle(title33)},
      {"the template is missing", "new.nsf", {{IDYES, u"create it?"}, {IDOK, u"Unable to create the database."}},
       [](CDialogHandle& d) { d.Click(IDOK); }},
  };
  const INT_PTR result = Run(
      [&](CDialogHandle& sheet) {
        for (const Case& c : cases) {
          SCOPED_TRACE(c.what);
          Page().Type(IDC_DIFF_PATH, std::u16string(c.path.begin(), c.path.end()));
          for (const auto& [answer, text] : c.boxes) {
            // The dialog opens between the Yes question and the error box, and expectations are
            // queued in that order. IDOK marks the error box, which works because a case with a
            // title dialog has exactly one.
            if (c.titleDialog && answer == IDOK) m_driver.ExpectDialog(IDD_DIFF_NEW_DATABASE, c.titleDialog);
            m_driver.ExpectBox(answer, text);
          }
          sheet.Click(IDOK);
          EXPECT_TRUE(IsOpen(sheet));
          EXPECT_EQ(m_sheet->GetActiveIndex(), 0);
        }
        sheet.Click(IDCANCEL);
      },
      4);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_FALSE(std::filesystem::exists(data_dir_.File("new.nsf")));
  EXPECT_EQ(m_sheet->m_created, 0);
}

// The titles the open-database dialog lists.
std::vector<std::string> ListedTitles(CDialogHandle& d) {
  // FromHandlePermanent gives null for a window with no attached object, and the loop then yields
  // an empty list.
  auto* list = static_cast<CDbDirectoryListBox*>(CWnd::FromHandlePermanent(d.Item(IDC_KRV_OPEN_DATABASES)));
  std::vector<std::string> titles;
  for (int i = 0; list && i < list->GetCount(); ++i) titles.emplace_back(list->Entry(i)->Title.GetText());
  return titles;
}

TEST_F(ReportSheet, CreatesTheReportDatabaseFromTheTemplateAndTheChooserListsOnlyReportDatabases) {
  CopyReportTemplate();
  const std::string title96(96, 'r');
  const INT_PTR result = Run([&](CDialogHandle& sheet) {
    EXPECT_EQ(Page().Text(IDC_DIFF_DESCRIPTION), u"Nightly");
    Page().Type(IDC_DIFF_PATH, u"reports.nsf");
    m_driver.ExpectBox(IDYES, u"create it?");
    m_driver.ExpectDialog(IDD_DIFF_NEW_DATABASE, [&](CDialogHandle& d) {
      EXPECT_EQ(d.Text(IDC_DIFF_DATABASE_TITLE), u"Varix Reports");
      d.Type(IDC_DIFF_DATABASE_TITLE, std::u16string(title96.begin(), title96.end()));
      d.Click(IDOK);
    });
    sheet.Click(IDOK);
  });
  ASSERT_EQ(result, IDOK);
  EXPECT_EQ(m_sheet->m_created, 1);
  EXPECT_STREQ(m_sheet->m_reportDatabase, "reports.nsf");
  EXPECT_STREQ(m_sheet->m_description, "Nightly");
  EXPECT_STREQ(GetCompareOptions().m_reportDatabase, "reports.nsf");
  DBHANDLE db = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("reports.nsf", &db), NOERROR);
  char info[DB_INFO_SIZE] = {}, title[DB_INFO_SIZE] = {};
  DbInfoGet(db, info, sizeof info);
  DbInfoFieldGet(info, INFOFIELD_TITLE, title, sizeof title);
  // All 96 characters must come back, so a shortened title shows up too.
  EXPECT_EQ(std::string(title), title96);
  DbClose(db);

  // The chooser: folders and report databases (by design template or by category) only.
  std::filesystem::create_directories(data_dir_.File("archive"));
  DBHANDLE tagged = rivov::testkit::CreateDatabase("tagged.nsf", "Tagged");
  char taggedInfo[DB_INFO_SIZE] = {};
  // The buffer starts empty instead of being read from the database, so the title has to be put in
  // beside the categories.
  DbInfoFieldSet(taggedInfo, sizeof taggedInfo, INFOFIELD_TITLE, "Tagged");
  // The report category comes second in the list, so a match on the whole string would miss it.
  DbInfoFieldSet(taggedInfo, sizeof taggedInfo, INFOFIELD_CATEGORIES, "Logs, KRVLogs");
  DbInfoSet(tagged, taggedInfo);
  DbClose(tagged);
  Run([&](CDialogHandle& sheet) {
    m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [&](CDialogHandle& d) {
      EXPECT_EQ(d.Text(0), u"Select Report Database");
      std::vector<std::string> titles = ListedTitles(d);
      std::sort(titles.begin(), titles.end());
      // Existing, created in SetUp, has neither mark and must be absent. Sorting makes the check
      // independent of the dialog's order; capitals sort before lower case, hence Tagged first.
      EXPECT_EQ(titles, (std::vector<std::string>{"Tagged", "archive", title96}));
      d.Type(IDC_KRV_OPEN_FILE_NAME, u"tagged.nsf");
      d.Click(IDOK);
    });
    Page().Click(IDC_DIFF_SELECT_DATABASE);
    EXPECT_EQ(Page().Text(IDC_DIFF_PATH), u"tagged.nsf");
    EXPECT_EQ(Page().Text(IDC_DIFF_SERVER), u"");
    sheet.Click(IDOK);
  });
  EXPECT_STREQ(m_sheet->m_reportDatabase, "tagged.nsf");
  EXPECT_EQ(m_sheet->m_created, 0);
}

TEST_F(ReportSheet, ReportOptionsThePagesStore) {
  CompareOptions& options = GetCompareOptions();
  // OK straight from the General page: its store sets the record filter option.
  options.m_reportOptions = REPORT_CD_RECORD_FILTER | REPORT_HIDE_PROPERTIES;
  Run([&](CDialogHandle& sheet) {
    EXPECT_EQ(Page().CheckState(IDC_DIFF_REPORT_HIDE_PROPERTIES), 1);
    EXPECT_EQ(Page().CheckState(IDC_DIFF_REPORT_SMART_FILTER), 0);
    Page().Check(IDC_DIFF_REPORT_SMART_FILTER, 1);
    Page().Check(IDC_DIFF_REPORT_HIDE_PROPERTIES, 0);
    Page().Type(IDC_DIFF_PATH, u"existing.nsf");
    sheet.Click(IDOK);
  });
  // Hide was cleared, the smart filter set and the record filter kept; equality rules out any
  // leftover bit.
  EXPECT_EQ(options.m_reportOptions, REPORT_CD_RECORD_FILTER | REPORT_SMART_FILTER);
  EXPECT_STREQ(m_sheet->m_reportDatabase, "existing.nsf");

  // CD Filter after General: clearing its box clears the option; a record deselected
  // there changes the sheet's copy only.
  const CDIFFFilterNode& first = *GetFilterSet().m_richText.front();
  // Remembered from the process-wide set, so the last check can tell whether the sheet changed the
  // original entry.
  const bool excludedBefore = first.IsExcluded();
  Run([&](CDialogHandle& sheet) {
    sheet.ClickTab(AFX_IDC_TAB_CONTROL, 2);
    EXPECT_EQ(Page().CheckState(IDC_DIFF_CD_FILTER), 1);
    EXPECT_EQ(Page().ItemText(IDC_DIFF_FILTER_TYPES, 0), u"CD Records");
    // Ties row 0 of the list to the front of m_richText, which the selection below and the checks
    // after the run rely on.
    EXPECT_EQ(Page().ItemText(IDC_DIFF_FILTER_NAMES, 0), ToWideString(first.GetName()));
    Page().Check(IDC_DIFF_CD_FILTER, 0);
    Page().Select(IDC_DIFF_FILTER_NAMES, 0);
    sheet.Click(IDOK);
  });
  EXPECT_FALSE(options.m_reportOptions & REPORT_CD_RECORD_FILTER);
  // Selecting the row flips the flag, whichever way it stood before.
  EXPECT_EQ(m_sheet->m_filterSet.m_richText.front()->IsExcluded(), !excludedBefore);
  EXPECT_EQ(first.IsExcluded(), excludedBefore);

  // "&Default" on Appearance, then Cancel: the fonts option stays cleared.
  options.m_reportOptions |= REPORT_USER_FONTS;
  // Clicking Default changes the process-wide options at once, and Cancel doesn't bring the bit
  // back.
  Run([&](CDialogHandle& sheet) {
    sheet.ClickTab(AFX_IDC_TAB_CONTROL, 1);
    EXPECT_EQ(Page().CheckState(IDC_DIFF_CUSTOM_FONTS), 1);
    EXPECT_TRUE(Page().IsEnabled(IDC_DIFF_DEFAULT));
    Page().Click(IDC_DIFF_DEFAULT);
    EXPECT_EQ(Page().Text(IDC_DIFF_LEFT_FONT), u"Helv, 10 Pt, Dark Green.");
    sheet.Click(IDCANCEL);
  });
  EXPECT_FALSE(options.m_reportOptions & REPORT_USER_FONTS);
}

}  // namespace
