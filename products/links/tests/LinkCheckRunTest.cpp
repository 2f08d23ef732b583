// Link check runs over databases made through the platform, the report read back: which
// documents a run writes, in which order, under which options, and how progress, stops
// and failures of the walk end it.
#include <algorithm>
#include <cstring>

#include "FieldCheckFixture.h"
#include "LinkReportFixture.h"
#include "core/hostui/HostUICallback.h"
#include "core/settings/SuiteSettings.h"
#include "loopback_http_server.h"
#include "records/LinkCheckKinds.h"
#include "records/QuesselMessageIds.h"
#include "rivov/agent.h"
#include "rivov/status.h"
#include "rivov/test_controls.h"
#include "run/DBLinkCheck.h"

namespace {

// The host's side: every request kind in order; the stop request answers `stopAt`'s call
// (counted from 1) with 1.
struct HostRecorder {
  std::vector<uint16_t> kinds;
  std::vector<HUIVALUE> ranges;
  // 0 never stops the run, because the counter is already 1 when it is first compared.
  int stopAt = 0;
  int stopRequests = 0;
};

// Stands in for the host window. Opening progress returns 7 as its handle, and the range is taken
// from the second value. The counter is raised before the comparison, so stopAt = 1 answers the
// first stop request with 1 and all later ones with 0.
HUIVALUE Record(uint16_t kind, HUIVALUE, HUIVALUE b, void* userData) {
  auto* host = static_cast<HostRecorder*>(userData);
  host->kinds.push_back(kind);
  if (kind == HUI_PROGRESS_RANGE) host->ranges.push_back(b);
  if (kind == HUI_PROGRESS_OPEN) return 7;
  if (kind == HUI_CHECK_BREAK) return ++host->stopRequests == host->stopAt ? 1 : 0;
  return 0;
}

int CountOf(const std::vector<uint16_t>& kinds, uint16_t kind) {
  return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind));
}

// Each test starts with one form, one sorted view and one document, none of which has anything to
// report on its own.
class LinkCheckRunTest : public LinkReportFixture {
 protected:
  void SetUp() override {
    LinkReportFixture::SetUp();
    form_ = AddNote(NOTE_CLASS_FORM, {{"$TITLE", "Memo"}});
    view_ = rivov::testkit::AddSortedView(checked_, "By Subject", "Subject");
    document_ = AddNote(NOTE_CLASS_DOCUMENT, {{"Subject", "Alpha"}});
  }
  void TearDown() override {
    if (formula_) OSMemFree(formula_);
    LinkReportFixture::TearDown();
  }

  DHANDLE Selection(const char* text) {
    uint16_t length = 0;
    EXPECT_EQ(FormulaCompile(text, static_cast<uint16_t>(std::strlen(text)), nullptr, 0, &formula_, &length, nullptr,
                             nullptr, nullptr),
              0u);
    return formula_;
  }

  // Makes one whole run into linkreport.nsf. The design is loaded before the callback scope opens,
  // so host_ records only what the run itself asks. A view name replaces the selection formula,
  // which is then 0. Tests that call this twice remove the report file and reset design_ in
  // between.
  KRVSTATUS RunCheck(uint32_t options, uint32_t flags, const char* viewName = nullptr, bool all = true) {
    LoadDesign();
    CDBLinkCheck check(checked_, design_.get());
    check.options = options;
    CKRVHostUIScope scope(Record, &host_);
    const KRVSTATUS status = check.Run("linkreport.nsf", "Links", viewName || !all ? 0 : Selection("SELECT @All"),
                                       viewName, flags);
    // Copied out because the check object ends with this function, while the tests look at the
    // counters afterwards.
    problems_ = check.problemRivov;
    timeout_ = check.urlTimeout;
    return status;
  }

  // The documents' values of one item, in report order ("-" where it is missing).
  static std::vector<std::string> Column(const std::vector<ReportDocument>& documents, const char* item) {
    // A missing item still takes a place, so entry n always belongs to document n.
    std::vector<std::string> values;
    for (const ReportDocument& document : documents) {
      const auto found = document.find(item);
      values.push_back(found == document.end() ? "-" : found->second);
    }
    return values;
  }

  NOTEID form_ = 0, view_ = 0, document_ = 0;
  DHANDLE formula_ = 0;
  HostRecorder host_;
  uint32_t problems_ = 0, timeout_ = 0;
};

// A run without results still writes one document, so an empty report cannot be confused with a
// check that never ran.
TEST_F(LinkCheckRunTest, CleanDatabaseGetsOnlyTheNoErrorsDocument) {
  ASSERT_EQ(RunCheck(0, RUN_DESIGN | RUN_DOCUMENTS), 0u);
  const auto report = ReadReport();
  ASSERT_EQ(report.size(), 1u);
  EXPECT_EQ(report[0].at("Form"), "LINKREPORT");
  EXPECT_EQ(report[0].at("frptLinkResult"), "There were no errors.");
  EXPECT_EQ(report[0].at("frptLinkNoteTitle"), "There were no errors.");
  EXPECT_EQ(report[0].at("frptLinkError"), "No Errors");
  EXPECT_EQ(report[0].at("frptLinkOptions"), "Default");
  EXPECT_EQ(report[0].at("frptLinkSourceTitle"), "Checked");
  EXPECT_EQ(report[0].at("frptLinkSourcePath"), "checked.nsf");
  EXPECT_EQ(report[0].at("frptLinkSourceDBID").size(), 16u);
  EXPECT_EQ(timeout_, URL_TIMEOUT_DEFAULT_MS);  // "URLTimeOut" is not set
}

// A response gives the run something to confirm: its parent exists, so the only test reported is
// the parent check, marked "NoError".
TEST_F(LinkCheckRunTest, ReportAllWritesConfirmationsDesignNotesFirst) {
  rivov::testkit::AddResponse(checked_, document_);
  // Has to be written before the run; the default of the test above would apply otherwise.
  ASSERT_EQ(WriteIniInt(QUESSEL_SECTION, "URLTimeOut", 1500), 0u);
  ASSERT_EQ(RunCheck(CHECK_REPORT_ALL, RUN_DESIGN | RUN_DOCUMENTS), 0u);
  EXPECT_EQ(timeout_, 1500u);
  const auto report = ReadReport();
  // The response's parent exists: one confirmation, after every design note's results.
  const auto tests = Column(report, "frptReportTestName");
  ASSERT_EQ(tests.size(), 1u);
  EXPECT_EQ(tests[0], "Verify Parent Document Exists");
  EXPECT_EQ(report[0].at("frptErrType"), "NoError");
  EXPECT_EQ(report[0].at("frptLinkOptions"), "ReportAll");
  // rfind with position 0 is a prefix test: the title has to begin with "Document: ".
  EXPECT_EQ(report[0].at("frptLinkNoteTitle").rfind("Document: ", 0), 0u);
  EXPECT_EQ(report[0].count("frptLinkSourceLink"), 1u);
  EXPECT_EQ(report[0].count("$Links"), 1u);
  // The counter is 1 although nothing failed, so it does not stand for failures alone.
  EXPECT_EQ(problems_, 1u);
}

// Every URL of a list in a text item is probed and reported once, as it stands in the text.
TEST_F(LinkCheckRunTest, EveryUrlOfAListIsCheckedAndReported) {
  LoopbackHttpServer http;
  const std::string host = "http://127.0.0.1:" + std::to_string(http.port());
  std::vector<std::string> urls;
  for (const char* page : {"/one", "/two", "/three", "/four", "/five"}) {
    // Each page answers 404, so each URL has to show up as a result without CHECK_REPORT_ALL.
    http.SetAnswer(page, {404, "Not Found", 0});
    urls.push_back(host + page);
  }
  // One blank, two blanks, a tab and a line break separate the URLs, and a full stop follows the
  // last one. None of these may end up in a reported URL.
  const std::string text = urls[0] + " " + urls[1] + "  " + urls[2] + "\t" + urls[3] + "\n" + urls[4] + ".";
  AddNote(NOTE_CLASS_DOCUMENT, {{"Subject", "Links"}, {"See", text}});
  // With the field and conflict phases off, the report holds only what the URLs produce.
  ASSERT_EQ(RunCheck(CHECK_NO_FIELDS | CHECK_NO_CONFLICTS, RUN_DOCUMENTS | RUN_NO_PROGRESS), 0u);
  const auto report = ReadReport();
  EXPECT_EQ(Column(report, "frptLinkURL"), urls);
  EXPECT_EQ(Column(report, "frptLinkResult"), std::vector<std::string>(urls.size(), "URL is invalid"));
  std::vector<std::string> requests;
  // Keeps only the GET request lines, so headers and other methods do not count.
  for (const std::string& line : http.Received())
    if (line.starts_with("GET ")) requests.push_back(line);
  // The test does not fix the order in which requests arrive, so they are sorted first. Five
  // lines, each page once, show that no URL was fetched twice.
  std::sort(requests.begin(), requests.end());
  EXPECT_EQ(requests, (std::vector<std::string>{"GET /five HTTP/1.1", "GET /four HTTP/1.1", "GET /one HTTP/1.1",
                                                "GET /three HTTP/1.1", "GET /two HTTP/1.1"}));
}

// Calls CheckNote without Run, so the test itself does the steps that must come first: open the
// report, prepare the writer, set the progress handle.
TEST_F(LinkCheckRunTest, UnopenableNoteIsOneLoadResultWithoutProgressStep) {
  LoadDesign();
  CDBLinkCheck check(checked_, design_.get());
  ASSERT_EQ(check.OpenReportDatabase("linkreport.nsf", "Links"), 0u);
  check.writer.Prepare(checked_);
  // A progress handle is set, so a missing step request cannot be put down to progress being off.
  check.progress = 7;
  CKRVHostUIScope scope(Record, &host_);
  // No note has this ID. The call returns 0 because a note that cannot be opened is a result in
  // the report and does not end the run.
  EXPECT_EQ(check.CheckNote(0x7FF0), 0u);
  // Run is not there to close the report, so the test does it before reading the file back.
  DbClose(check.writer.reportDb);
  EXPECT_EQ(check.problemRivov, 0u);
  EXPECT_EQ(CountOf(host_.kinds, HUI_PROGRESS_STEP), 0);
  const auto report = ReadReport();
  ASSERT_EQ(report.size(), 1u);
  EXPECT_EQ(report[0].at("frptLinkResult"), "Document/Note was not found");
  EXPECT_EQ(report[0].at("frptLinkNoteSourceID"), "0x7ff0");
  EXPECT_NE(report[0].at("frptLinkErrorNum"), "0");
}

// The same conflict document is checked twice: CHECK_NO_KEYWORD_FIELDS also turns off the conflict
// phase, and without it the conflict is reported.
TEST_F(LinkCheckRunTest, ConflictsFollowTheNoKeywordFieldsChoice) {
  // The conflict's $REF has to name its original, so the originator ID of document_ is read first.
  ORIGINATORID oid{};
  NoteInfoById(checked_, document_, &oid, nullptr, nullptr);
  NOTEHANDLE conflict = 0;
  ASSERT_EQ(NoteCreate(checked_, &conflict), 0u);
  WriteTextItem(conflict, "$Conflict", CKRVString(""));
  // The buffer is 20 bytes: a 2-byte type word, a 2-byte count and the 16-byte ID of the parent.
  std::vector<uint8_t> ref(2 + 2 + 16);
  ref[0] = TYPE_NOTEREF_LIST;
  // Low byte of the count, which says that one reference follows.
  ref[2] = 1;
  // Only the first 16 bytes of the originator ID, the part that identifies the note; the sequence
  // data after them is not part of a reference.
  std::memcpy(ref.data() + 4, &oid, 16);
  // The type is passed as an argument, so the value starts after the type word: offset 2, 18 bytes
  // long.
  ItemAppend(conflict, 0, "$REF", 4, TYPE_NOTEREF_LIST, ref.data() + 2, static_cast<uint32_t>(ref.size() - 2));
  ASSERT_EQ(NoteSave(conflict, 0), 0u);
  NoteClose(conflict);

  ASSERT_EQ(RunCheck(CHECK_NO_KEYWORD_FIELDS, RUN_DOCUMENTS), 0u);
  auto report = ReadReport();
  EXPECT_EQ(Column(report, "frptLinkResult"), std::vector<std::string>{"There were no errors."});
  // The one option bit is listed under two names, on separate lines.
  EXPECT_EQ(report[0].at("frptLinkOptions"), "NoWarning\nNoConflicts");

  // The second run needs a new report, or the first run's document would be counted with its own.
  std::filesystem::remove(std::filesystem::path(data_dir_.path()) / "linkreport.nsf");
  design_.reset();
  ASSERT_EQ(RunCheck(0, RUN_DOCUMENTS), 0u);
  report = ReadReport();
  ASSERT_EQ(Column(report, "frptDetailType"), std::vector<std::string>{"CONFLICT"});
  EXPECT_EQ(report[0].at("frptReportTestName"), "Verify Replication or Save Conflicts");
  EXPECT_EQ(report[0].at("frptLinkError"), "A conflict document has been found.");
  // The original is named by its note ID in decimal, unlike the hexadecimal IDs of other items.
  EXPECT_EQ(report[0].at("frptOriginalID"), std::to_string(document_));
  EXPECT_EQ(report[0].count("frptSCLink"), 1u);
}

// Gives the form a Color field whose only choice is "Red" and the document the value "Blue", then
// checks which phases each option leaves on. CHECK_NO_KEYWORD_FIELDS drops the keyword result
// alone; CHECK_NO_FIELDS drops both, which leaves the no-errors document and its "-".
TEST_F(LinkCheckRunTest, FieldPhasesWriteKeywordAndFieldResults) {
  using namespace field_fixture;
  NOTEHANDLE form = 0;
  ASSERT_EQ(NoteOpenById(checked_, form_, 0, &form), 0u);
  const std::string body = composite_test::Records({FieldRecord({"Color", TYPE_TEXT, 0x0200, "", TextList({"Red"})})});
  ItemAppend(form, 0, "$Body", 5, TYPE_COMPOSITE, body.data(), static_cast<uint32_t>(body.size()));
  ASSERT_EQ(NoteSave(form, 0), 0u);
  NoteClose(form);
  NOTEHANDLE document = 0;
  ASSERT_EQ(NoteOpenById(checked_, document_, 0, &document), 0u);
  // Ties the document to the form whose $TITLE is "Memo"; without it the check could not find the
  // choices.
  WriteTextItem(document, "Form", CKRVString("Memo"));
  WriteTextItem(document, "Color", CKRVString("Blue"));
  ASSERT_EQ(NoteSave(document, 0), 0u);
  NoteClose(document);

  const struct {
    uint32_t options;
    std::vector<std::string> tests;
  } cases[] = {
      {0, {"Verify Keyword values", "Verify Field Consistency"}},
      {CHECK_NO_KEYWORD_FIELDS, {"Verify Field Consistency"}},
      {CHECK_NO_FIELDS, {"-"}},  // the no-errors document
  };
  for (const auto& c : cases) {
    std::filesystem::remove(std::filesystem::path(data_dir_.path()) / "linkreport.nsf");
    design_.reset();
    ASSERT_EQ(RunCheck(c.options, RUN_DOCUMENTS), 0u);
    const auto report = ReadReport();
    EXPECT_EQ(Column(report, "frptReportTestName"), c.tests) << c.options;
    // Two expected tests means that the keyword phase ran, and its document comes first, so the
    // wrong value is in the first row.
    EXPECT_EQ(Column(report, "frptKWFieldValuesWrong").front(), c.tests.size() == 2 ? "Blue" : "-") << c.options;
  }
}

// With Beta the view has two entries, so the range is set once, to 2, and two steps follow before
// progress is closed once.
TEST_F(LinkCheckRunTest, SelectionByViewCountsItsEntries) {
  AddNote(NOTE_CLASS_DOCUMENT, {{"Subject", "Beta"}});
  ASSERT_EQ(RunCheck(0, RUN_DOCUMENTS, "By Subject"), 0u);
  EXPECT_EQ(host_.ranges, std::vector<HUIVALUE>{2});
  EXPECT_EQ(CountOf(host_.kinds, HUI_PROGRESS_STEP), 2);
  EXPECT_EQ(CountOf(host_.kinds, HUI_PROGRESS_CLOSE), 1);
}

// The view is looked up before the host hears anything, and no report document is written, not
// even the no-errors one.
TEST_F(LinkCheckRunTest, MissingViewEndsTheRunBeforeAnyProgress) {
  EXPECT_NE(RunCheck(0, RUN_DOCUMENTS, "No Such View"), 0u);
  EXPECT_TRUE(host_.kinds.empty());
  EXPECT_TRUE(ReadReport().empty());
}

// If the count of stop requests equals the count of all requests, nothing else was asked. The
// second check is needed because an empty recording would satisfy the first.
TEST_F(LinkCheckRunTest, NoProgressStillAsksWhetherToStop) {
  ASSERT_EQ(RunCheck(0, RUN_DOCUMENTS | RUN_NO_PROGRESS), 0u);
  EXPECT_EQ(CountOf(host_.kinds, HUI_CHECK_BREAK), static_cast<int>(host_.kinds.size()));
  EXPECT_GT(host_.kinds.size(), 0u);
}

// A stop still ends with a closing document, so a reader can tell a cut-off report from a complete
// one. After the host has said stop, it is not asked again.
TEST_F(LinkCheckRunTest, StopAfterTheLinksPhaseClosesWithStoppedDocument) {
  host_.stopAt = 1;  // without progress the first request follows the links phase
  EXPECT_EQ(RunCheck(0, RUN_DOCUMENTS | RUN_NO_PROGRESS), static_cast<KRVSTATUS>(STATUS_STOPPED));
  const auto report = ReadReport();
  ASSERT_EQ(report.size(), 1u);
  EXPECT_EQ(report[0].at("frptLinkResult"), "The check was stopped before it finished; the report is incomplete.");
  EXPECT_EQ(host_.stopRequests, 1);
}

// The report path names an existing folder. The open fails with its own message, and the writer's
// handle stays 0, so there is nothing to close.
TEST_F(LinkCheckRunTest, ReportPathThatIsADirectoryIsRefused) {
  std::filesystem::create_directories(std::filesystem::path(data_dir_.path()) / "folder");
  LoadDesign();
  CDBLinkCheck check(checked_, design_.get());
  EXPECT_EQ(check.OpenReportDatabase("folder", "Links"), MSG_QUESSEL_REPORT_IS_DIRECTORY);
  EXPECT_EQ(check.writer.reportDb, 0u);
}


TEST_F(LinkCheckRunTest, DesignRunListsOrphanedAgentData) {
  // An agent whose run data names its data note: that note is not orphaned.
  const NOTEID agent = AddNote(NOTE_CLASS_FILTER, {{"$Flags", "fL"}, {"$TITLE", "Nightly"}});
  const AGENT_RUN_INFO info{};
  // Gives the agent run data; what this stores must not appear in the orphan list.
  ASSERT_EQ(RivovTestWriteAgentRunData(checked_, agent, &info, "ran"), 0u);
  // $Flags "X" (3 bytes with its type word) and 95 text bytes (97): 100 bytes before the save.
  const NOTEID data = AddNote(0x0200, {{"$Flags", "X"}, {"Data", std::string(95, 'd')}});
  ASSERT_EQ(RunCheck(0, RUN_DESIGN), 0u);
  const auto report = ReadReport();
  ASSERT_EQ(Column(report, "frptDetailType"), std::vector<std::string>{"AGENTDATA"});
  char name[16];
  // At least four lower-case hex digits, the form in which the report writes note IDs. The longest
  // result, "0x" and eight digits, fits the 16 bytes.
  std::snprintf(name, sizeof name, "0x%.4x", data);
  EXPECT_EQ(report[0].at("frptAgentdataList"), name);
  EXPECT_EQ(report[0].at("frptAgentdataNumber"), "1");
  // A lower bound only, because saving can add to the 100 bytes written here.
  EXPECT_GE(std::stoi(report[0].at("frptAgentdataByteSize")), 100);
  EXPECT_EQ(problems_, 1u);
}

}  // namespace
