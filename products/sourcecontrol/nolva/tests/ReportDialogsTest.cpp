// The report and change-report dialogs: the report database checked on OK (no path, a
// path that cannot be built, a missing database made from the report template on Yes or
// refused without it), and the change report's labels and options deciding OK.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "afxdriver.h"
#include "core/opendb/DbDirectoryListBox.h"
#include "core/opendb/OpenFileDialog.h"
#include "DialogTestSupport.h"
#include "nolva/dialogs/NOLVANDiffReportDialog.h"
#include "nolva/dialogs/NOLVANReportDialog.h"
#include "nolva/dialogs/NolvaDialogIds.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "core/settings/SuiteSettings.h"
#include "engine/config/ConfigLocation.h"
#include "nolva/reports/ChangeReport.h"
#include "OperationsFixture.h"
#include "templates_out_of_reach.h"

namespace {

// Drives the report dialogs through scripted handlers and checks what they accept, refuse and hand
// back. A handler is registered before the call that opens its dialog, since DoModal, or a click
// that opens a nested dialog, does not return until that dialog has closed. Refusals are counted
// through the fixture's record of the messages asked, and results are read from the dialog
// object's members after OK. Tests that need a report database first copy the report template into
// the data directory, and one test keeps templates out of reach instead.
class ReportDialogsTest : public OperationsFixture {
 protected:
  // The driver is finished first: a text other than the empty one fails the test, and then the
  // base fixture is taken down.
  void TearDown() override {
    EXPECT_EQ(m_driver.Finish(), "");
    OperationsFixture::TearDown();
  }
  // copy_file throws when the target exists, so call this once in a test.
  void WithReportTemplate() { std::filesystem::copy_file(REPORT_TEMPLATE_FILE, data_dir_.File("vezezed.izi")); }
  // Fills in the name alone; a test that depends on when a label was made has to set its time
  // itself.
  static LogLabelEntry Label(const char* name) {
    LogLabelEntry label;
    label.label = CKRVString(name);
    return label;
  }

  CScriptedDriver m_driver;
};

TEST_F(ReportDialogsTest, TheReportDatabaseIsCheckedOnOk) {
  WithReportTemplate();
  const std::u16string tooLong(300, u'x');
  const struct {
    std::u16string path;
    KRVSTATUS refusal;
  } refusals[] = {{u"", MSG_NOLVA_REPORT_PATH_EMPTY}, {tooLong, MSG_NOLVA_BAD_REPORT_PATH}};
  CNOLVANReportDialog dialog(DefaultReportTitle(), CKRVString(), CKRVString());
  m_driver.ExpectDialog(IDD_NOLVA_REPORT, [&](CDialogHandle& d) {
    // rfind with position 0 tests for a prefix; the rest of the title varies with the time of
    // creation.
    EXPECT_EQ(d.Text(IDC_NOLVA_REPORT_TITLE).rfind(u"Nolva! Report created on: ", 0), 0u);
    // A refused path leaves the dialog open, so the next one can be typed into the same dialog.
    for (const auto& r : refusals) {
      d.Type(IDC_NOLVA_REPORT_PATH, r.path);
      d.Click(IDOK);
      EXPECT_EQ(Asked(r.refusal), 1) << r.refusal;
    }
    // A usable path with no database behind it yet, so OK leads to the question about creating one
    // and then to the title dialog.
    d.Type(IDC_NOLVA_REPORT_PATH, u"reports.nsf");
    EXPECT_TRUE(d.Screenshot(ScreenshotPath("nolva-report.png")));
    // Registered inside the outer handler because the OK click below opens this dialog before it
    // returns.
    m_driver.ExpectDialog(IDD_NOLVA_NEW_DB, [](CDialogHandle& title) {
      EXPECT_EQ(title.Text(IDC_NOLVA_NEW_DB_TITLE), u"Nolva! Reports");
      title.Click(IDOK);
    });
    d.Click(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(Asked(MSG_NOLVA_CREATE_REPORT_DB), 1);
  EXPECT_TRUE(dialog.m_target.m_created);
  EXPECT_STREQ(dialog.m_target.m_networkPath.GetText(), "reports.nsf");
  // Opening the file proves that the database was really made, beyond what the dialog's members
  // say.
  DBHANDLE made = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("reports.nsf", &made), NOERROR);
  DbClose(made);

  // The database is there now, so OK accepts the proposed path with no title dialog, and m_created
  // stays false.
  CNOLVANReportDialog again(CKRVString("Again"), CKRVString(), CKRVString("reports.nsf"));
  m_driver.ExpectDialog(IDD_NOLVA_REPORT, [](CDialogHandle& d) { d.Click(IDOK); });
  ASSERT_EQ(again.DoModal(), IDOK);
  EXPECT_FALSE(again.m_target.m_created);
}

TEST_F(ReportDialogsTest, TheChooserOffersOnlyFoldersAndReportDatabases) {
  WithReportTemplate();
  DBHANDLE db = NULLHANDLE;
  ASSERT_EQ(DbCreateFromTemplate("vezezed.izi", "reports.nsf", NOTE_CLASS_ALLNONDATA, 0, 0, &db), NOERROR);
  DbClose(db);
  std::filesystem::create_directories(data_dir_.File("archive"));
  // This one does not come from the template; its categories have to get it into the chooser's
  // list.
  db = rivov::testkit::CreateDatabase("tagged.nsf", "Tagged");
  // The buffer starts out empty, so the title is put in again beside the categories before the
  // whole buffer is written to the database.
  char info[DB_INFO_SIZE] = {};
  DbInfoFieldSet(info, sizeof info, INFOFIELD_TITLE, "Tagged");
  DbInfoFieldSet(info, sizeof info, INFOFIELD_CATEGORIES, "Logs, KRVLogs");
  DbInfoSet(db, info);
  DbClose(db);
  CNOLVANReportDialog dialog(CKRVString("Report"), CKRVString(), CKRVString());
  m_driver.ExpectDialog(IDD_NOLVA_REPORT, [&](CDialogHandle& d) {
    m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [&](CDialogHandle& chooser) {
      EXPECT_EQ(chooser.Text(0), u"Select Report Database");
      auto* list = static_cast<CDbDirectoryListBox*>(CWnd::FromHandlePermanent(chooser.Item(IDC_KRV_OPEN_DATABASES)));
      std::vector<std::string> kinds;
      // Without a list the loop is skipped and the count check below fails, rather than a null
      // pointer being followed.
      for (int i = 0; list && i < list->GetCount(); ++i) kinds.emplace_back(list->Entry(i)->Title.GetText());
      std::sort(kinds.begin(), kinds.end());
      // An exact count, so a further database shown by the chooser would fail the test as well.
      EXPECT_EQ(kinds.size(), 3u);  // the folder, the report database and the tagged one
      EXPECT_TRUE(std::find(kinds.begin(), kinds.end(), "Tagged") != kinds.end());
      EXPECT_TRUE(std::find(kinds.begin(), kinds.end(), "archive") != kinds.end());
      chooser.Type(IDC_KRV_OPEN_FILE_NAME, u"tagged.nsf");
      chooser.Click(IDOK);
    });
    d.Click(IDC_NOLVA_REPORT_SELECT);
    // The chooser's OK carries the chosen name back into the report dialog's path field.
    EXPECT_EQ(d.Text(IDC_NOLVA_REPORT_PATH), u"tagged.nsf");
    d.Click(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(dialog.m_target.m_created);
}

TEST_F(ReportDialogsTest, WithoutTheReportTemplateTheDatabaseIsNotMade) {
  // Stays in effect until the test ends, so the creation attempt below finds no template to work
  // from.
  const rivov::testkit::TemplatesOutOfReach noTemplates(data_dir_);
  CNOLVANReportDialog dialog(CKRVString("Report"), CKRVString(), CKRVString("reports.nsf"));
  m_driver.ExpectDialog(IDD_NOLVA_REPORT, [&](CDialogHandle& d) {
    m_driver.ExpectDialog(IDD_NOLVA_NEW_DB, [](CDialogHandle& title) { title.Click(IDOK); });
    d.Click(IDOK);
    EXPECT_EQ(Asked(MSG_NOLVA_REPORT_DB_NOT_CREATED), 1);
    // The failed creation leaves the report dialog open, so the script has to cancel it for
    // DoModal to return.
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(ReportDialogsTest, ChangeReportLabelsAndOptionsDecideOk) {
  WithReportTemplate();
  DBHANDLE reports = NULLHANDLE;
  ASSERT_EQ(DbCreateFromTemplate("vezezed.izi", "reports.nsf", NOTE_CLASS_ALLNONDATA, 0, 0, &reports), NOERROR);
  DbClose(reports);
  // The dialog takes its proposed path from this setting. The database was created above, so OK
  // has nothing to ask about it.
  ASSERT_EQ(WriteIniString(NOLVA_SETTINGS_SECTION, "NOLVAReportFile", CKRVString("reports.nsf")), 0u);
  const std::vector<LogLabelEntry> labels = {Label("V1"), Label("V2"), Label("V3")};
  const ChangeReportChoices shown = {1, 1, 1, 0, 0};
  struct Case {
    int upTo, from;
    bool ok;
    const char *end, *start;
  };
  // "Up to" has "Current" at index 0, so its labels sit one place further down than in "From". Up
  // to 1 and from 0 are therefore both V1, which disables OK. Up to 1 and from 2 are V1 and V3,
  // chosen backwards, and the dialog hands them back as start V1 and end V3.
  const Case cases[] = {
      {1, 0, false, nullptr, nullptr},            // V1 twice
      {0, 1, true, CHANGE_REPORT_CURRENT_LABEL, "V2"},  // "Current" pairs with the start
      {1, 2, true, "V3", "V1"},                   // the later label ends the span
  };
  for (const Case& c : cases) {
    CNOLVANDiffReportDialog dialog(labels, shown);
    m_driver.ExpectDialog(IDD_NOLVA_CHANGE_REPORT, [&](CDialogHandle& d) {
      EXPECT_EQ(d.ItemText(IDC_NOLVA_REPORT_UP_TO, 0), u"Current");
      EXPECT_EQ(d.Text(IDC_NOLVA_REPORT_PATH), u"reports.nsf");
      EXPECT_EQ(d.CheckState(IDC_NOLVA_REPORT_WITH_DIFFERENCE), BST_UNCHECKED);
      d.Select(IDC_NOLVA_REPORT_UP_TO, c.upTo);
      d.Select(IDC_NOLVA_REPORT_FROM, c.from);
      EXPECT_EQ(d.IsEnabled(IDOK), c.ok) << c.upTo << " " << c.from;
      if (!c.ok) {
        EXPECT_TRUE(d.Screenshot(ScreenshotPath("nolva-change-report.png")));
        d.Click(IDCANCEL);
        return;
      }
      d.Click(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), c.ok ? IDOK : IDCANCEL);
    // A cancelled dialog has no chosen labels to compare.
    if (!c.ok) continue;
    EXPECT_STREQ(dialog.m_endLabel.label.GetText(), c.end);
    EXPECT_STREQ(dialog.m_startLabel.label.GetText(), c.start);
    // The options were not touched, so they must come back as they were shown.
    EXPECT_EQ(dialog.m_choices, shown);
  }

  // The log's order, newest first: the later label still ends the span.
  std::vector<LogLabelEntry> newestFirst = {Label("V2"), Label("V1")};
  // The pairs hold pointers, so each parsed time is written into the entry in the vector and not
  // into a copy.
  for (auto& [label, when] : {std::pair<LogLabelEntry*, const char*>{&newestFirst[0], "2026-02-01 10:00:00"},
                              {&newestFirst[1], "2026-01-01 10:00:00"}})
    ASSERT_EQ(TextToTime(nullptr, nullptr, when, static_cast<uint16_t>(std::strlen(when)), &label->time), NOERROR);
  // Both ways round must give V1 as the start and V2 as the end. V2 stands first in the list but
  // carries the later time, so the time decides and not the position.
  for (const auto& [upTo, from] : {std::pair<const char16_t*, const char16_t*>{u"V1", u"V2"}, {u"V2", u"V1"}}) {
    CNOLVANDiffReportDialog dialog(newestFirst, shown);
    m_driver.ExpectDialog(IDD_NOLVA_CHANGE_REPORT, [&](CDialogHandle& d) {
      d.SelectText(IDC_NOLVA_REPORT_UP_TO, upTo);
      d.SelectText(IDC_NOLVA_REPORT_FROM, from);
      d.Click(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(dialog.m_endLabel.label.GetText(), "V2");
    EXPECT_STREQ(dialog.m_startLabel.label.GetText(), "V1");
  }

  CNOLVANDiffReportDialog options(labels, shown);
  m_driver.ExpectDialog(IDD_NOLVA_CHANGE_REPORT, [](CDialogHandle& d) {
    // The difference option is already off, as is the fifth choice, so clearing these three leaves
    // nothing to report and OK is disabled.
    for (UINT id : {IDC_NOLVA_REPORT_WHO, IDC_NOLVA_REPORT_CHECK_IN_TIME, IDC_NOLVA_REPORT_COMMENT})
      d.Check(id, BST_UNCHECKED);
    EXPECT_FALSE(d.IsEnabled(IDOK));
    // One option is enough to enable OK again, which also shows that the labels selected by
    // default make a valid span.
    d.Check(IDC_NOLVA_REPORT_WITH_DIFFERENCE, BST_CHECKED);
    EXPECT_TRUE(d.IsEnabled(IDOK));
    d.Click(IDOK);
  });
  ASSERT_EQ(options.DoModal(), IDOK);
  // The three cleared options come back as 0 and the difference, fourth in the record, as 1.
  EXPECT_EQ(options.m_choices, (ChangeReportChoices{0, 0, 0, 1, 0}));
}

}  // namespace
