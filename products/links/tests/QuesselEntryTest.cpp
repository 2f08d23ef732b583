// The link checker as callers load it: exactly its exports, the driver interface's run
// with its result block, the scripted report as one table of flags and failures, a second
// entry refused while a check runs, the message texts, and the main job's program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "LinkReportFixture.h"
#include "afxdriver.h"
#include "core/messages/MessageText.h"
#include "core/settings/SuiteSettings.h"
#include "dialogs/MainDlg.h"
#include "dialogs/QuesselDialogIds.h"
#include "exported_names.h"
#include "libloaderapi.h"
#include "records/QuesselMessageIds.h"
#include "report/LinkReportWriter.h"
#include "rivov/hosts.h"
#include "rivov/test_controls.h"
#include "win/module.h"

namespace {

// The function-local static loads the library on the first call and hands every later caller the
// same handle. Nothing here frees it, so whatever the module keeps between calls carries over from
// one test to the next in the same process.
HMODULE Quessel() {
  static HMODULE module = LoadLibraryW(u"ndbquessel.dll");
  return module;
}

// Gives null when the library has no export of that name, so the callers check the pointer before
// they call it. The cast takes Proc on trust: a signature that differs from the export's compiles
// and goes wrong only at the call.
template <typename Proc>
Proc Entry(const char* name) {
  return reinterpret_cast<Proc>(GetProcAddress(Quessel(), name));
}

using GenerateReportProc = KRVSTATUS (*)(const char*, const char*, const char*, const char*, uint32_t);

// Puts a newline before a word only when text already holds something, so {"a", "b"} gives "a\nb"
// with no newline at either end, and an empty list gives "". The parentheses matter: without them
// the plus would bind to the "\n" branch alone.
std::string Joined(const std::vector<CKRVString>& words) {
  std::string text;
  for (const CKRVString& word : words) text += (text.empty() ? "" : "\n") + std::string(word.GetText());
  return text;
}

// Each test gets the loaded library, the workspace flag set and a scripted driver that stands in
// for the user. Boxes and dialogs come up inside the call under test, so a test registers what it
// expects on m_driver before it makes the call.
class QuesselEntryTest : public LinkReportFixture {
 protected:
  void SetUp() override {
    LinkReportFixture::SetUp();
    ASSERT_NE(Quessel(), nullptr);
    RivovTestSetWorkspaceLoaded(1);
    // The base SetUp has to come first, because the view goes into its checked_ database. The
    // scripted report's "a view by name" row selects by this view's name.
    rivov::testkit::AddSortedView(checked_, "By Subject", "Subject");
    m_generate = Entry<GenerateReportProc>("LINKGenerateReport");
    ASSERT_NE(m_generate, nullptr);
  }
  void TearDown() override {
    // Asked in TearDown so that every test of the fixture is held to its script without asking for
    // it. An empty text is the pass; anything else is printed as the failure.
    EXPECT_EQ(m_driver.Finish(), "");
    // The flag is set through a global control and not through the fixture, so it is put back
    // before another fixture runs in the same process.
    RivovTestSetWorkspaceLoaded(0);
    LinkReportFixture::TearDown();
  }
  // Starts from an empty value and does not look at the outcome of the read, so the tests compare
  // a key that was not stored with "".
  static std::string Setting(const char* key) {
    CKRVString value;
    ReadIniString(QUESSEL_SECTION, key, &value);
    return value.GetText();
  }

  GenerateReportProc m_generate = nullptr;
  CScriptedDriver m_driver;
};

TEST_F(QuesselEntryTest, ExportsExactlyItsNames) {
  // Comparing whole sets fails on an extra export as well as on a missing one, so a new export has
  // to be added here too. The order of the names does not matter.
  std::set<std::string> expected = {
      "DBDInit", "RunQuessel", "_GetFileVersion$4", "_DBDTerm$4", "_DBDOpen$8", "_DBDClose$8",
      "_DBDSetOpenContext$24", "_DBDPerformFunction$32", "LINKGenerateReport", "_LINKGenerateReport$20",
      "LINKStringLoad", "_LINKStringLoad$12"};
#if QUESSEL_WITH_JAVA
  expected.insert({"Java_com_korvane_designer_quessel_Quessel_invoke",
                   "_Java_com_korvane_designer_quessel_Quessel_invoke$12"});
#endif
  EXPECT_EQ(win::testkit::ExportedNames(win::ModuleFilePath(Quessel())), expected);
  // The set above spells this name with a dollar sign, the lookup with an at sign. Both the
  // decorated and the plain name must lead to the same function.
  EXPECT_EQ(GetProcAddress(Quessel(), "_LINKGenerateReport@20"), GetProcAddress(Quessel(), "LINKGenerateReport"));
}

TEST_F(QuesselEntryTest, DriverRunHandsTheReportPathBack) {
  DHANDLE result = NULLHANDLE;
  uint32_t length = 0;
  // Without a database the run still returns NOERROR. The box is the only sign of the refusal, and
  // the result handle stays null.
  m_driver.ExpectBox(IDOK, u"Quessel: Please select a database first.");
  EXPECT_EQ(DriverRun("ndbquessel", "", &result, &length), NOERROR);
  EXPECT_EQ(result, NULLHANDLE);

  // Close: nothing stored, nothing handed back.
  m_driver.ExpectDialog(IDD_QUESSEL_MAIN, [](CDialogHandle& d) { d.Click(IDCANCEL); });
  EXPECT_EQ(DriverRun("ndbquessel", "checked.nsf", &result, &length), NOERROR);
  EXPECT_EQ(result, NULLHANDLE);
  EXPECT_EQ(Setting(LAST_REPORT_KEY), "");
  EXPECT_EQ(Setting(LAST_FORMULA_KEY), "");

  // Clicking Run with the name of a database that does not exist yet brings up the new-database
  // dialog, so that second dialog is scripted before the run starts.
  m_driver.ExpectDialog(IDD_QUESSEL_MAIN, [](CDialogHandle& d) {
    d.Type(IDC_QUESSEL_REPORT_FILE, u"links1.nsf");
    d.Click(IDC_QUESSEL_RUN);
  });
  m_driver.ExpectDialog(IDD_QUESSEL_NEW_DATABASE, [](CDialogHandle& d) { d.Click(IDOK); });
  EXPECT_EQ(DriverRun("ndbquessel", "checked.nsf", &result, &length), NOERROR);
  // Three 16-bit words, the ten characters of "links1.nsf" and its terminating zero: 6 + 10 + 1 =
  // 17.
  ASSERT_EQ(length, 17u);
  ASSERT_NE(result, NULLHANDLE);
  const auto* block = static_cast<const uint8_t*>(MemLock(result));
  // The words are read byte by byte, low byte first, so the test depends neither on the machine's
  // byte order nor on alignment. 1281 is 0x0501, that is 1 in block[0] and 5 in block[1]. The
  // third word, 10, is the path's length without its zero.
  EXPECT_EQ(block[0] | block[1] << 8, 1281);
  EXPECT_EQ(block[2] | block[3] << 8, 1);
  EXPECT_EQ(block[4] | block[5] << 8, 10);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block + 6)), "links1.nsf");
  MemUnlock(result);
  // The block belongs to the caller once the run has returned it, so it is unlocked and then freed
  // here. The pointer block must not be used after this.
  MemFree(result);
  EXPECT_EQ(Setting(LAST_REPORT_KEY), "links1.nsf");

  // The launcher's entry opens the same dialog on the database of its command line.
  auto run = Entry<void (*)(const char16_t*)>("RunQuessel");
  ASSERT_NE(run, nullptr);
  m_driver.ExpectDialog(IDD_QUESSEL_MAIN, [](CDialogHandle& d) {
    EXPECT_EQ(d.Text(IDC_QUESSEL_DATABASE_LABEL), u"Checked / Local");
    EXPECT_EQ(d.Text(IDC_QUESSEL_REPORT_FILE), u"links1.nsf");  // the last report
    d.Click(IDCANCEL);
  });
  run(u"\"checked.nsf\"");
}

TEST_F(QuesselEntryTest, ScriptedReport) {
  LoadDesign();
  CKRVNoteSetNode* node = nullptr;
  // The expected status of the missing view comes from the same kind of lookup, so the table does
  // not fix its number. The assertion that follows keeps a successful lookup from turning that row
  // into one that expects success.
  const KRVSTATUS missingView = design_->FindByName("No Such View", DESIGN_KIND_VIEW, nullptr, &node);
  ASSERT_NE(missingView, 0u);
  constexpr uint32_t kQuiet = 0x8;
  const struct {
    const char* what;
    const char *source, *report, *selection;
    uint32_t flags;
    KRVSTATUS status;
    // These are the report's own option bits and not a copy of the flags: the row passing 0x61
    // expects 0x28, and the one passing 0xF83 expects 0x1C3. ListOptionWords turns them into the
    // words that the first document is compared with.
    int options;  // of the report's documents; -1: none written
  } cases[] = {
      {"report all wins over the rest", "checked.nsf", "r1.nsf", "SELECT @All", 0x31 | kQuiet, 0, 0x10},
      {"no warnings and no URLs", "checked.nsf", "r2.nsf", "SELECT @All", 0x61 | kQuiet, 0, 0x28},
      {"the rest of the flags", "checked.nsf", "r3.nsf", "SELECT @All", 0xF83 | kQuiet, 0, 0x1C3},
      {"a view by name", "checked.nsf", "r4.nsf", "By Subject", 0x5 | kQuiet, 0, 0},
      {"a missing view", "checked.nsf", "r5.nsf", "No Such View", 0x5 | kQuiet, missingView, -1},
      {"a formula that does not compile", "checked.nsf", "r6.nsf", "Subject = +* 2", 0x1 | kQuiet,
       STATUS_FORMULA_SYNTAX, -1},
      {"source marked", "!checked.nsf", "r7.nsf", "", 0x2, MSG_QUESSEL_SOURCE_NAME_INVALID, -1},
      {"source empty", "", "r7.nsf", "", 0x2, MSG_QUESSEL_SOURCE_NAME_INVALID, -1},
      {"no source", nullptr, "r7.nsf", "", 0x2, MSG_QUESSEL_SOURCE_NAME_INVALID, -1},
      {"report empty", "checked.nsf", "", "", 0x2, MSG_QUESSEL_REPORT_NAME_INVALID, -1},
      {"report marked", "checked.nsf", "!r7.nsf", "", 0x2, MSG_QUESSEL_REPORT_NAME_INVALID, -1},
      {"source missing", "none.nsf", "r7.nsf", "", 0x2, STATUS_FILE_NOT_FOUND, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The reported bit may come along with a status, so it is masked off and the table holds bare
    // codes.
    EXPECT_EQ(m_generate(c.source, c.report, "Links", c.selection, c.flags) & ~STATUS_REPORTED_BIT, c.status);
    if (c.options < 0) continue;
    const std::vector<ReportDocument> documents = ReadReport(c.report);
    // An empty list has no front(), so this has to be an assertion. It ends the whole test, and
    // the rows after it do not run.
    ASSERT_FALSE(documents.empty());
    EXPECT_EQ(documents.front().at("frptLinkOptions"), Joined(ListOptionWords(static_cast<uint32_t>(c.options))));
  }
}

// Every note of a database, design notes and hidden views included, with its sequence.
std::map<NOTEID, uint32_t> NotesWithSequence(DBHANDLE db) {
  std::map<NOTEID, uint32_t> notes;
  // The callback is a plain function pointer and can capture nothing, so the map travels through
  // the context argument and is cast back inside.
  DbSearch(db, 0, nullptr, 0, NOTE_CLASS_ALL, nullptr,
           [](void* context, const SEARCH_MATCH* match, const void*) -> STATUS {
             (*static_cast<std::map<NOTEID, uint32_t>*>(context))[match->ID] = match->OriginatorID.Sequence;
             return 0;
           },
           &notes, nullptr);
  return notes;
}

// A check reads the database it checks: no note added (no index view either), none changed.
TEST_F(QuesselEntryTest, ScriptedCheckWritesNothingToTheCheckedDatabase) {
  AddNote(NOTE_CLASS_FORM, {{"$TITLE", "Memo"}});
  AddNote(NOTE_CLASS_DOCUMENT, {{"Subject", "Gone"}, {"Ref", "rivov:///checked.nsf/Deleted+View?OpenView"}});
  // Taken after the two notes are added, because adding them changes the database too. From here
  // to the second snapshot only the check may touch it.
  const std::map<NOTEID, uint32_t> before = NotesWithSequence(checked_);
  TIMEDATE data{}, design{};
  ASSERT_EQ(DbModifiedTimes(checked_, &data, &design), 0u);
  ASSERT_EQ(m_generate("checked.nsf", "r1.nsf", "Links", "SELECT @All", 0x3 | 0x8), 0u);
  // Shows that the check really ran and wrote its report. Without this, a run that did nothing
  // would pass the comparisons below.
  EXPECT_FALSE(ReadReport("r1.nsf").empty());
  EXPECT_EQ(NotesWithSequence(checked_), before);
  TIMEDATE dataAfter{}, designAfter{};
  ASSERT_EQ(DbModifiedTimes(checked_, &dataAfter, &designAfter), 0u);
  EXPECT_EQ(std::memcmp(&data, &dataAfter, sizeof data), 0);
  EXPECT_EQ(std::memcmp(&design, &designAfter, sizeof design), 0);
}

// The mend: the callback slots are the module's, so an entry that comes while a check runs
// is turned away, and the running check keeps its slots (its boxes still reach the user).
TEST_F(QuesselEntryTest, SecondEntryDuringARunIsRefused) {
  // The handler runs while the outer DriverRun is still inside its dialog, which is what makes the
  // two calls in it second entries.
  m_driver.ExpectDialog(IDD_QUESSEL_MAIN, [&](CDialogHandle& d) {
    DHANDLE result = NULLHANDLE;
    uint32_t length = 0;
    // One box for two refused entries: the driver interface shows the text and returns NOERROR,
    // while the scripted call returns the busy status and has no box scripted. The report file
    // must not exist either, so the refusal comes before anything is created.
    m_driver.ExpectBox(IDOK, u"Quessel is already checking a database.");
    EXPECT_EQ(DriverRun("ndbquessel", "checked.nsf", &result, &length), NOERROR);
    EXPECT_EQ(result, NULLHANDLE);
    EXPECT_EQ(m_generate("checked.nsf", "r1.nsf", "Links", "SELECT @All", 0x9), KRVSTATUS{MSG_QUESSEL_RUN_BUSY});
    EXPECT_FALSE(std::filesystem::exists(data_dir_.File("r1.nsf")));
    // An empty report name makes Run answer with a box and leaves the dialog open, so it still
    // needs the click on Cancel to end.
    d.Type(IDC_QUESSEL_REPORT_FILE, u"");
    m_driver.ExpectBox(IDOK, u"Select report database...");
    d.Click(IDC_QUESSEL_RUN);
    d.Click(IDCANCEL);
  });
  DHANDLE result = NULLHANDLE;
  uint32_t length = 0;
  EXPECT_EQ(DriverRun("ndbquessel", "checked.nsf", &result, &length), NOERROR);
  // Once the run has ended the next entry is served.
  EXPECT_EQ(m_generate("checked.nsf", "r1.nsf", "Links", "SELECT @All", 0x9), 0u);
}

TEST_F(QuesselEntryTest, MessageTextsThroughTheExport) {
  auto load = Entry<KRVSTATUS (*)(KRVSTATUS, char*, uint32_t)>("LINKStringLoad");
  ASSERT_NE(load, nullptr);
  char text[64] = {};
  EXPECT_EQ(load(MSG_QUESSEL_REPORT_TITLE, text, sizeof text), 0u);
  EXPECT_STREQ(text, "Quessel Report");
  // Only a nonzero status is asked for, not a particular code.
  EXPECT_NE(load(0x7FFFF, text, sizeof text), 0u);
}

// The main job's program: the report's path and its documents by error type (a document's
// missing form once); names beyond ASCII typed on the command line name those databases.
TEST_F(QuesselEntryTest, ReportProgramPrintsTheReportByErrorType) {
  AddNote(NOTE_CLASS_DOCUMENT,
          {{"Form", "Memo"}, {"Subject", "Gone"}, {"Ref", "rivov:///checked.nsf/Deleted+View?OpenView"}});
  // The program is looked for beside the running test's own executable, so both have to be built
  // into the same directory. The /proc link ties this test to Linux.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "quesselreport";
  char dataDir[DB_PATH_SIZE] = {};
  DataDirGet(dataDir, sizeof dataDir);
  // The second name is given as UTF-8 bytes and holds spaces as well. A hex escape runs on through
  // every hex digit that follows it, so a changed name must not put a letter from a to f or a
  // digit right after one.
  for (const std::string report : {"links.nsf", "liens v\xC3\xA9rifi\xC3\xA9s \xE5\xA0\xB1\xE5\x91\x8A.nsf"}) {
    // The variable in front of the command gives the child process the same data directory as this
    // test. The single quotes keep the spaces together, so none of the quoted parts may itself
    // contain one.
    const std::string command =
        "RIVOV_DATA='" + std::string(dataDir) + "' '" + program.string() + "' checked.nsf '" + report + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char line[512];
    while (fgets(line, sizeof line, pipe)) output += line;
    // The loop above reads to the end of the output first, so the program is not cut off while
    // writing. pclose then waits for it and gives its exit status.
    EXPECT_EQ(pclose(pipe), 0) << output;
    EXPECT_NE(output.find("report database: "), std::string::npos) << output;
    EXPECT_NE(output.find(report + "\n"), std::string::npos) << output;
    EXPECT_NE(output.find("View was not found"), std::string::npos) << output;
    // The second search starts one character past the first hit and must find nothing. Had the
    // first found nothing, npos + 1 would wrap to 0 and the second would simply search from the
    // start.
    const size_t missingForm = output.find("Could not find Form: Memo");
    EXPECT_NE(missingForm, std::string::npos) << output;
    EXPECT_EQ(output.find("Could not find Form: Memo", missingForm + 1), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dataDir) / report)) << report;
  }
}

}  // namespace
