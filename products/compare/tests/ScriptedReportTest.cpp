// The scripted design report: a report database made from the template when missing and
// read back, what each flag changes in what is written, the user's options kept, the
// default title, the failures each reported with bit 0x8000, a failed report's database
// removed when the run made it, and the report databases a report may go into.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "RecordBuilder.h"
#include "VarixFixture.h"
#include "afxdriver.h"
#include "compare/options/CompareOptions.h"
#include "compare/report/ReportWriter.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "report/ReportFlags.h"
#include "report/ScriptedReport.h"

namespace {

class ScriptedReport : public VarixFixture {
 protected:
  void SetUp() override {
    VarixFixture::SetUp();
    AddDesign(m_left, NOTE_CLASS_FORM, "Order", "", "left body");
    AddDesign(m_right, NOTE_CLASS_FORM, "Order", "", "right body");
    AddDesign(m_left, NOTE_CLASS_VIEW, "All", "");
  }

  static KRVSTATUS Report(const char* reportPath, uint32_t flags, const char* title = "Nightly check",
                          const char* templateName = "") {
    ScriptedReportRequest request;
    request.firstPath = "left.nsf";
    request.secondPath = "right.nsf";
    request.reportPath = reportPath;
    request.title = title;
    request.templateName = templateName;
    request.flags = flags;
    return RunScriptedReport(request);
  }

  // An item of the header document, the first one of element type "Report".
  static std::string HeaderItem(const char* reportPath, const char* item) {
    DBHANDLE db = NULLHANDLE;
    if (DbOpenByPath(reportPath, &db) != NOERROR) return "<no database>";
    std::string text;
    for (NOTEID id : DocumentIds(db))
      if (ItemText(db, id, "frptElementType") == "Report" && text.empty()) text = ItemText(db, id, item);
    DbClose(db);
    return text;
  }
  // What a database holds: its notes of every class with their save counts.
  static std::string Contents(const char* path) {
    DBHANDLE db = NULLHANDLE;
    if (DbOpenByPath(path, &db) != NOERROR) return "<no database>";
    std::string contents;
    DbSearch(
        db, NULLHANDLE, nullptr, 0, NOTE_CLASS_ALL, nullptr,
        [](void* context, const SEARCH_MATCH* match, const void*) -> STATUS {
          auto* text = static_cast<std::string*>(context);
          *text += std::to_string(match->ID) + "@" + std::to_string(match->OriginatorID.Sequence) + " ";
          return NOERROR;
        },
        &contents, nullptr);
    DbClose(db);
    return contents;
  }
  static size_t DocumentCount(const char* reportPath) {
    DBHANDLE db = NULLHANDLE;
    if (DbOpenByPath(reportPath, &db) != NOERROR) return 0;
    const size_t count = DocumentIds(db).size();
    DbClose(db);
    return count;
  }
};

TEST_F(ScriptedReport, MakesTheReportDatabaseFromTheTemplateAndWritesIntoIt) {
  ASSERT_EQ(Report("reports.nsf", REPORT_FLAG_SILENT), 0);
  DBHANDLE db = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("reports.nsf", &db), NOERROR);
  char info[DB_INFO_SIZE] = {}, title[DB_INFO_FIELD_MAX + 1] = {};
  DbInfoGet(db, info, sizeof info);
  DbInfoFieldGet(info, INFOFIELD_TITLE, title, sizeof title);
  EXPECT_STREQ(title, "Varix Reports");
  const size_t first = DocumentIds(db).size();
  EXPECT_GT(first, 1u);
  DbClose(db);
  EXPECT_EQ(HeaderItem("reports.nsf", "frptDescription"), "Nightly check");
  EXPECT_EQ(HeaderItem("reports.nsf", "frptElementType"), "Report");

  // A second run writes into the same database.
  ASSERT_EQ(Report("reports.nsf", REPORT_FLAG_SILENT), 0);
  EXPECT_EQ(DocumentCount("reports.nsf"), 2 * first);
}

// A report database named beyond ASCII (the caller names it in the platform's text) is a
// file of that name in the data directory, made and written like any other.
TEST_F(ScriptedReport, AReportDatabaseNamedBeyondAsciiIsMadeUnderItsName) {
  const std::string name = "Rapports d'\u00e9t\u00e9 \u8868.nsf";  // its UTF-8 bytes
  const std::string path = rivov::testkit::LmbcsText(name);
  ASSERT_EQ(Report(path.c_str(), REPORT_FLAG_SILENT), 0);
  EXPECT_TRUE(std::filesystem::exists(data_dir_.File(name)));
  EXPECT_EQ(HeaderItem(path.c_str(), "frptElementType"), "Report");
}

TEST_F(ScriptedReport, EachFlagChangesTheOptionsWrittenAndTheUsersComeBack) {
  // The user's own choice (hiding one-sided notes) stays through every run.
  const std::string oneDocument = "One Document Per Design Element + ", userChoice = "Hide unique notes. + ",
                    cdFilter = " + CD Record Filter";
  const struct {
    uint32_t flags;
    std::string options;
  } cases[] = {
      {0, oneDocument + "Hide unique notes." + cdFilter},
      {REPORT_FLAG_SINGLE_DOCUMENT, "Hide unique notes." + cdFilter},
      {REPORT_FLAG_SMART_FILTER, oneDocument + "Smart Filter + Hide unique notes." + cdFilter},
      {REPORT_FLAG_HIDE_IDENTICAL, oneDocument + "Hide identical objects + Hide unique notes." + cdFilter},
      {REPORT_FLAG_HIDE_PROPERTIES, oneDocument + userChoice + "Hide Properties" + cdFilter},
      {REPORT_FLAG_HIDE_IDENTICAL_PROPERTIES, oneDocument + userChoice + "Hide Identical Properties" + cdFilter},
      {REPORT_FLAG_NO_CD_RECORD_FILTER, oneDocument + "Hide unique notes."},
  };
  CompareOptions& options = GetCompareOptions();
  options.m_reportOptions = REPORT_HIDE_UNIQUE_NOTES | REPORT_HIDE_IDENTICAL;
  options.m_displayFlags = DISPLAY_HIDE_UNIQUE_NOTES | DISPLAY_HIDE_IDENTICAL;
  int run = 0;
  for (const auto& c : cases) {
    const std::string path = "report" + std::to_string(run++) + ".nsf";
    ASSERT_EQ(Report(path.c_str(), c.flags | REPORT_FLAG_SILENT), 0) << c.flags;
    EXPECT_EQ(HeaderItem(path.c_str(), "frptOptions"), c.options) << c.flags;
    EXPECT_EQ(options.m_reportOptions, REPORT_HIDE_UNIQUE_NOTES | REPORT_HIDE_IDENTICAL) << c.flags;
    EXPECT_EQ(options.m_displayFlags, static_cast<uint32_t>(DISPLAY_HIDE_UNIQUE_NOTES | DISPLAY_HIDE_IDENTICAL))
        << c.flags;
  }
  // One document per design element writes more documents than a single report.
  EXPECT_GT(DocumentCount("report0.nsf"), DocumentCount("report1.nsf"));
  options.m_reportOptions = 0;
  options.m_displayFlags = 0;
}

TEST_F(ScriptedReport, AnEmptyTitleNamesBothCaptions) {
  ASSERT_EQ(Report("reports.nsf", REPORT_FLAG_SILENT, ""), 0);
  EXPECT_EQ(HeaderItem("reports.nsf", "frptDescription"), "'Left / Local' and 'Right / Local'");
}

TEST_F(ScriptedReport, FailuresAreReportedUnlessSilentAndMarked) {
  std::filesystem::create_directory(data_dir_.File("folder"));
  DbClose(rivov::testkit::CreateDatabase("other.nsf", "Other"));
  const struct {
    const char* what;
    const char* first;
    const char* reportPath;
    const char* templateName;
    const char* view;
    KRVSTATUS expected;  // 0: whatever the creation answered
    std::u16string shown;
  } cases[] = {
      {"missing database", "none.nsf", "reports.nsf", "", nullptr, STATUS_FILE_NOT_FOUND, u"none.nsf"},
      {"directory", "folder", "reports.nsf", "", nullptr, STATUS_PATH_IS_DIRECTORY, u"'folder'"},
      {"report directory", "left.nsf", "folder", "", nullptr, STATUS_PATH_IS_DIRECTORY, u"'folder'"},
      {"missing template", "left.nsf", "fresh.nsf", "none.izi", nullptr, STATUS_FILE_NOT_FOUND,
       u"'File does not exist' opening the report template 'none.izi'"},
      {"no first database", "", "reports.nsf", "", nullptr, MSG_NO_FIRST_DATABASE,
       u"no database given as the first database"},
      {"no report database", "left.nsf", "", "", nullptr, MSG_NO_REPORT_DATABASE,
       u"Please enter the name of a database to write the report to."},
      {"no view", "left.nsf", "reports.nsf", "", "", MSG_NO_VIEW_GIVEN, u"Error: no view given."},
      {"report into a compared database", "left.nsf", "right.nsf", "", nullptr, MSG_REPORT_IS_COMPARED,
       u"the report database 'right.nsf' is one of the databases compared"},
      {"report into another database", "left.nsf", "other.nsf", "", nullptr, MSG_NOT_A_REPORT_DATABASE,
       u"'other.nsf' is not a report database"},
  };
  for (const auto& c : cases) {
    for (bool silent : {false, true}) {
      CScriptedDriver driver;
      if (!silent) driver.ExpectBox(IDOK, c.shown);
      ScriptedReportRequest request;
      request.firstPath = c.first;
      request.secondPath = "right.nsf";
      request.reportPath = c.reportPath;
      request.templateName = c.templateName;
      request.viewName = c.view;
      request.flags = silent ? static_cast<uint32_t>(REPORT_FLAG_SILENT) : 0u;
      const KRVSTATUS status = RunScriptedReport(request);
      EXPECT_EQ(driver.Finish(), "") << c.what;
      EXPECT_TRUE(status & STATUS_REPORTED_BIT) << c.what;
      if (c.expected) EXPECT_EQ(status, c.expected | STATUS_REPORTED_BIT) << c.what;
      else EXPECT_NE(status & STATUS_CODE_BITS, 0u) << c.what;
      EXPECT_EQ(DocumentCount("reports.nsf"), 0u) << c.what;
      EXPECT_FALSE(std::filesystem::exists(data_dir_.File("fresh.nsf"))) << c.what;
      EXPECT_EQ(HostUICallback, nullptr) << c.what;
    }
  }
}

// Every document of a report is described: the script an agent keeps in its action,
// written without module headers, is a module named as the agent is.
TEST_F(ScriptedReport, EveryDocumentIsDescribedTheAgentsScriptModuleByTheAgentsName) {
  for (DBHANDLE db : {m_left, m_right}) {
    const NOTEID agent = AddDesign(db, NOTE_CLASS_FILTER, "Nightly Cleanup", "f");
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(db, agent, 0, &note), NOERROR);
    const std::string action =
        AgentScriptAction(std::string("Sub Initialize\n  Print ") + (db == m_left ? "1" : "2") + "\nEnd Sub\n");
    ASSERT_EQ(ItemAppend(note, 0, "$AssistAction", 13, TYPE_ACTION, action.data(), static_cast<uint32_t>(action.size())),
              NOERROR);
    ASSERT_EQ(NoteSave(note, UPDATE_FORCE), NOERROR);
    NoteClose(note);
  }
  ASSERT_EQ(Report("reports.nsf", REPORT_FLAG_SILENT), 0);
  DBHANDLE db = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("reports.nsf", &db), NOERROR);
  std::vector<std::string> descriptions;
  for (NOTEID id : DocumentIds(db)) descriptions.push_back(ItemText(db, id, "frptDescription"));
  DbClose(db);
  EXPECT_EQ(std::count(descriptions.begin(), descriptions.end(), ""), 0);
  EXPECT_EQ(std::count(descriptions.begin(), descriptions.end(), "NIGHTLY CLEANUP"), 1);
}

// A report that fails (a single report document with more paragraphs than one document
// holds) removes the report database its run made, so that nothing half-written is left
// for a retry, and never one that was there before.
TEST_F(ScriptedReport, AFailedReportRemovesTheDatabaseItMadeAndNoOther) {
  ASSERT_EQ(Report("existing.nsf", REPORT_FLAG_SILENT), 0);
  const size_t written = DocumentCount("existing.nsf");
  // Each differing item takes several paragraphs of the one document.
  for (DBHANDLE db : {m_left, m_right}) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(db, AddDesign(db, NOTE_CLASS_FORM, "Wide", ""), 0, &note), NOERROR);
    const std::string value = db == m_left ? "left" : "right";
    for (uint32_t i = 0; i < REPORT_MAX_PARAGRAPHS / 4; ++i)
      ItemSetText(note, ("Field" + std::to_string(i)).c_str(), value.data(), static_cast<uint16_t>(value.size()));
    ASSERT_EQ(NoteSave(note, UPDATE_FORCE), NOERROR);
    NoteClose(note);
  }
  const uint32_t oneDocument = REPORT_FLAG_SILENT | REPORT_FLAG_SINGLE_DOCUMENT;
  EXPECT_EQ(Report("made.nsf", oneDocument), MSG_REPORT_ITEM_TOO_LARGE | STATUS_REPORTED_BIT);
  EXPECT_FALSE(std::filesystem::exists(data_dir_.File("made.nsf")));
  EXPECT_EQ(Report("existing.nsf", oneDocument), MSG_REPORT_ITEM_TOO_LARGE | STATUS_REPORTED_BIT);
  EXPECT_GT(DocumentCount("existing.nsf"), written);
}

// Where a report may go, for the design and the data report alike: a missing database is
// made from the template and an existing report database written into; a compared
// database, one of another design or the template itself is refused, nothing written.
TEST_F(ScriptedReport, TheReportGoesOnlyIntoAReportDatabaseApartFromTheCompared) {
  AddDesign(m_right, NOTE_CLASS_VIEW, "All", "");
  DbClose(rivov::testkit::CreateDatabase("other.nsf", "Other"));
  ASSERT_EQ(Report("existing.nsf", REPORT_FLAG_SILENT), 0);
  const struct {
    const char* reportPath;
    KRVSTATUS refusal;  // 0: written
  } cases[] = {
      {"made.nsf", 0},
      {"existing.nsf", 0},
      {"left.nsf", MSG_REPORT_IS_COMPARED},
      {"./right.nsf", MSG_REPORT_IS_COMPARED},
      {"other.nsf", MSG_NOT_A_REPORT_DATABASE},
      {"vezezed.izi", MSG_NOT_A_REPORT_DATABASE},
  };
  for (const char* view : {static_cast<const char*>(nullptr), "All"}) {
    for (const auto& c : cases) {
      const std::string what = std::string(c.reportPath) + (view ? " (data)" : " (design)");
      const std::string before = Contents(c.reportPath);
      ScriptedReportRequest request;
      request.firstPath = "left.nsf";
      request.secondPath = "right.nsf";
      request.reportPath = c.reportPath;
      request.viewName = view;
      request.flags = REPORT_FLAG_SILENT;
      const KRVSTATUS status = RunScriptedReport(request);
      if (c.refusal) {
        EXPECT_EQ(status, c.refusal | STATUS_REPORTED_BIT) << what;
        EXPECT_EQ(Contents(c.reportPath), before) << what;
      } else {
        EXPECT_EQ(status, 0u) << what;
        EXPECT_GT(DocumentCount(c.reportPath), 0u) << what;
        EXPECT_NE(Contents(c.reportPath), before) << what;
      }
    }
  }
}

}  // namespace
