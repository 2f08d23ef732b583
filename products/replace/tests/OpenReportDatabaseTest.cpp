// Opening the report database: from the start page (a missing database offered for
// creation with its title asked, an existing one accepted only when made from the report
// template) and from the scripted export (any database but a directory), driven offscreen.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "ReportTestSupport.h"
#include "afxdriver.h"
#include "compare/tests/DialogTestSupport.h"
#include "core/messages/MessageText.h"
#include "core/platformcalls/DatabaseCreation.h"
#include "dialogs/DaxrDialogIds.h"
#include "messages/DaxrMessageIds.h"
#include "run/SearchRun.h"
#include "templates_out_of_reach.h"

namespace {

// What stands at the report path before the open.
enum class Existing { NOTHING, NOTHING_NO_TEMPLATE, DIRECTORY, REPORT_DATABASE, OTHER_CASE_TEMPLATE_NAME };
// Which entry opens it.
enum class Entry { START_PAGE, SCRIPTED };

// The bare name is used in two ways: the database calls take it as it stands, while
// data_dir_.File(kPath) gives the file system path for making, checking or removing what is there.
constexpr char kPath[] = "log.nsf";

class OpenReportDatabaseTest : public ReportFixture {
 protected:
  // Any text that Finish returns fails the test, and it is asked before the base fixture is torn
  // down.
  void TearDown() override {
    EXPECT_EQ(m_driver.Finish(), "");
    ReportFixture::TearDown();
  }

  // Puts the report path into the state a case starts from, relying on the loop to have removed
  // what the last case left there. A failed ASSERT leaves only this function, so the case itself
  // still runs on.
  void Prepare(Existing existing) {
    DBHANDLE db = NULLHANDLE;
    switch (existing) {
      case Existing::NOTHING:
        break;
      case Existing::NOTHING_NO_TEMPLATE:
        std::filesystem::remove(data_dir_.File("vezezed.izi"));
        break;
      case Existing::DIRECTORY:
        std::filesystem::create_directories(data_dir_.File(kPath));
        break;
      case Existing::REPORT_DATABASE:
        ASSERT_EQ(CreateDatabaseFromTemplate(kPath, "Logs", "vezezed.izi", &db), 0u);
        DbClose(db);
        break;
      case Existing::OTHER_CASE_TEMPLATE_NAME: {
        db = rivov::testkit::CreateDatabase(kPath, "Logs");
        char info[DB_INFO_SIZE] = {};
        ASSERT_EQ(DbInfoGet(db, info, sizeof info), NOERROR);
        // The info buffer is read, changed in this one field and written back whole, so the title
        // in it is kept. The database is not made from the template; it only carries this design
        // class name, which the start page refuses and the scripted entry accepts.
        ASSERT_EQ(DbInfoFieldSet(info, sizeof info, INFOFIELD_DESIGN_CLASS, "krvlogs"), NOERROR);
        ASSERT_EQ(DbInfoSet(db, info), NOERROR);
        DbClose(db);
        break;
      }
    }
  }

  // The start page entry goes through the run, which can ask questions and sets reportEnabled. The
  // scripted entry calls the report object directly with "Scripted" as the title for a new
  // database, so platformMajor plays no part there. The host scope lasts until the return and so
  // covers either call.
  KRVSTATUS Open(Entry entry, uint16_t platformMajor, SearchRun& run) {
    CKRVHostUIScope host(&BoxesThroughDriver);
    if (entry == Entry::START_PAGE) return run.OpenReportDatabase(kPath, "Nightly", platformMajor);
    return run.report.Open(kPath, m_searched, "Scripted", "Nightly", 0);
  }

  // The title dialog: the title shown, then each refused title with its box, then the
  // title accepted.
  void ExpectTitles(std::vector<std::pair<std::string, std::u16string>> refused, std::string accepted) {
    m_driver.ExpectBox(IDYES, u"The file specified does not exist. Do you want to create it?");
    // The lambda runs when the dialog comes up, after ExpectTitles has returned, so it holds its
    // own copies of both arguments.
    m_driver.ExpectDialog(IDD_DAXR_NEW_DATABASE, [this, refused, accepted](CDialogHandle& d) {
      EXPECT_EQ(d.Text(IDC_DAXR_DATABASE_TITLE), u"Pendax Report");
      for (const auto& [title, box] : refused) {
        // Widening char by char is right only for ASCII, which the titles used here are.
        d.Type(IDC_DAXR_DATABASE_TITLE, std::u16string(title.begin(), title.end()));
        // The box is queued before the click because the click itself brings it up. The dialog
        // must still be visible afterwards to take the next title.
        m_driver.ExpectBox(IDOK, box);
        d.Click(IDOK);
        EXPECT_TRUE(IsWindowVisible(d.Hwnd())) << title.size();
      }
      d.Type(IDC_DAXR_DATABASE_TITLE, std::u16string(accepted.begin(), accepted.end()));
      d.Click(IDOK);
    });
  }

  static std::string DatabaseTitle() {
    DBHANDLE db = NULLHANDLE;
    EXPECT_EQ(DbOpenByPath(kPath, &db), NOERROR);
    char info[DB_INFO_SIZE] = {}, title[DB_INFO_SIZE] = {};
    DbInfoGet(db, info, sizeof info);
    DbInfoFieldGet(info, INFOFIELD_TITLE, title, sizeof title);
    DbClose(db);
    return title;
  }

  CScriptedDriver m_driver;
};

constexpr char16_t kEmptyTitle[] = u"Please enter a database title.";
constexpr char16_t kTooLong[] = u"Database title you given is too long, please rename the title.";

TEST_F(OpenReportDatabaseTest, EachWayOfOpeningAndItsAnswer) {
  struct Case {
    const char* what;
    Existing existing;
    Entry entry;
    uint16_t platformMajor;
    std::function<void()> script;  // the questions and dialogs expected
    KRVSTATUS status;              // compared without the platform's high bits
    const char* createdTitle;      // the new database's title, or null
  };
  // These are the longest titles accepted: 32 bytes under platform 4 and 96 under platform 8. One
  // more "a" makes 33, which is refused with kTooLong before the 32 go through. Both strings must
  // outlive the table, whose createdTitle points into them.
  const std::string title32(32, 'a'), title96(96, 'b');
  const std::vector<Case> cases = {
      {"missing, answered No", Existing::NOTHING, Entry::START_PAGE, 8,
       [&] { m_driver.ExpectBox(IDNO, u"Do you want to create it?"); }, STATUS_FILE_NOT_FOUND, nullptr},
      {"missing, the title dialog cancelled", Existing::NOTHING, Entry::START_PAGE, 8,
       [&] {
         m_driver.ExpectBox(IDYES, u"Do you want to create it?");
         m_driver.ExpectDialog(IDD_DAXR_NEW_DATABASE, [](CDialogHandle& d) { d.Click(IDCANCEL); });
       },
       STATUS_FILE_NOT_FOUND, nullptr},
      {"32 bytes under platform 4", Existing::NOTHING, Entry::START_PAGE, 4,
       [&] { ExpectTitles({{"", kEmptyTitle}, {title32 + "a", kTooLong}}, title32); }, 0, title32.c_str()},
      {"96 bytes under platform 8", Existing::NOTHING, Entry::START_PAGE, 8,
       [&] { ExpectTitles({{title96 + "b", kTooLong}}, title96); }, 0, title96.c_str()},
      {"template missing after the title", Existing::NOTHING_NO_TEMPLATE, Entry::START_PAGE, 8,
       [&] { ExpectTitles({}, "Logs"); }, MSG_REPORT_TEMPLATE_MISSING, nullptr},
      {"a report database", Existing::REPORT_DATABASE, Entry::START_PAGE, 8, [] {}, 0, nullptr},
      {"a directory from the start page", Existing::DIRECTORY, Entry::START_PAGE, 8, [] {},
       MSG_DAXR_NOT_REPORT_DATABASE, nullptr},
      {"\"krvlogs\" from the start page", Existing::OTHER_CASE_TEMPLATE_NAME, Entry::START_PAGE, 8, [] {},
       MSG_DAXR_NOT_REPORT_DATABASE, nullptr},
      {"scripted, missing: made without asking", Existing::NOTHING, Entry::SCRIPTED, 8, [] {}, 0, "Scripted"},
      {"scripted, template missing", Existing::NOTHING_NO_TEMPLATE, Entry::SCRIPTED, 8, [] {},
       MSG_REPORT_TEMPLATE_MISSING, nullptr},
      {"scripted, a directory", Existing::DIRECTORY, Entry::SCRIPTED, 8, [] {}, MSG_REPORT_DB_IS_DIRECTORY, nullptr},
      {"scripted, \"krvlogs\" accepted", Existing::OTHER_CASE_TEMPLATE_NAME, Entry::SCRIPTED, 8, [] {}, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A case may have left a directory here, so the removal is recursive; nothing at the path is
    // no error.
    std::filesystem::remove_all(data_dir_.File(kPath));
    // A case without a template deletes this file, and later cases need it back to create their
    // database.
    if (!std::filesystem::exists(data_dir_.File("vezezed.izi")))
      std::filesystem::copy_file(REPORT_TEMPLATE_FILE, data_dir_.File("vezezed.izi"));
    // Declared outside the condition so that it lasts through the open and ends with this pass of
    // the loop.
    std::optional<rivov::testkit::TemplatesOutOfReach> noTemplates;
    if (c.existing == Existing::NOTHING_NO_TEMPLATE) noTemplates.emplace(data_dir_);
    Prepare(c.existing);
    // The expected questions are queued first, since they come up inside the open.
    c.script();
    SearchRun run;
    run.database = m_searched;
    const KRVSTATUS status = Open(c.entry, c.platformMajor, run);
    // Only the not-found status is masked down to its code bits; the other results must match in
    // full.
    EXPECT_EQ(c.status == STATUS_FILE_NOT_FOUND ? status & STATUS_CODE_BITS : status, c.status);
    EXPECT_EQ(run.report.open, c.status == 0 ? 1 : 0);
    // The scripted entry never goes through the run's own open, so this flag stays 0 there even
    // when the report is open.
    EXPECT_EQ(run.reportEnabled, c.status == 0 && c.entry == Entry::START_PAGE ? 1 : 0);
    // Close is called after failed opens too, and must then also return 0 and leave no handle.
    // After a successful open it comes before DatabaseTitle opens the database again.
    EXPECT_EQ(run.report.Close(0, true), 0u);
    EXPECT_EQ(run.report.database, NULLHANDLE);
    if (c.createdTitle) {
      EXPECT_EQ(DatabaseTitle(), c.createdTitle);
    }
    // Answering No or cancelling the title dialog must leave nothing at the path.
    if (c.status == STATUS_FILE_NOT_FOUND) EXPECT_FALSE(std::filesystem::exists(data_dir_.File(kPath)));
  }
}

}  // namespace
