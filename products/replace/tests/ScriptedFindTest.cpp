// The scripted find and replace as its exports run it: the argument checks and flag
// translation, what search flags 0x05 and the item names select, the report, and the
// silent run on a server.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "ReportTestSupport.h"
#include "RunFixture.h"
#include "core/messages/FrameworkMessageIds.h"
#include "rivov/environment.h"
#include "rivov/formula.h"
#include "rivov/status.h"
#include "scripted/ScriptedFindAndReplace.h"

namespace {

// Drives RunScriptedFindAndReplace against a throwaway database and checks the returned status,
// the three totals, the log lines and the kinds of host request. A test fills the database, takes
// the plain request from Request, changes the fields it is about and passes it to Call. Call
// empties the log and the recorded kinds first, so what a test reads afterwards belongs to the
// latest call alone. RecordKinds sits between the run and the base fixture's host, noting each
// kind before handing the request on.
class ScriptedFind : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    // The report cases need this template in the data folder. A copy that fails throws, so the
    // test stops here and not later at a report.
    std::filesystem::copy_file(REPORT_TEMPLATE_FILE, data_dir_.File("vezezed.izi"));
  }
  void TearDown() override {
    // AServerRunIsSilent sets this to 2. Clearing it here also covers a test that stopped early,
    // so that the tests after it do not run as on a server.
    EnvironmentSetText("KitType", "");
    RunFixture::TearDown();
  }
  // A silent Find All of "needle" over the design of the fixture's database.
  static ScriptedFindRequest Request() {
    // The request holds pointers, not copies: literals are fine here, but a test that puts in a
    // std::string must keep it alive until Call returns.
    ScriptedFindRequest request;
    request.databasePath = "search.nsf";
    request.findText = "needle";
    request.searchFlags = SCRIPTED_SEARCH_DESIGN;
    request.options = SEARCH_OPTION_SILENT;
    return request;
  }
  KRVSTATUS Call(const ScriptedFindRequest& request) {
    m_log.clear();
    m_kinds.clear();
    // The callback is a plain function with no object passed to it, so it reaches this test's
    // vector through a static pointer. The pointer is set just for the run and cleared after it,
    // since the callback stays installed and the vector goes away with the test.
    s_kinds = &m_kinds;
    InstallHostUICallback(RecordKinds);
    const KRVSTATUS status = RunScriptedFindAndReplace(request, ScriptedFindTotals{&m_searched, &m_found, &m_replaced});
    s_kinds = nullptr;
    return status;
  }
  // A saved document with the form and the items given as text.
  NOTEID AddDocument(const std::string& form, const std::vector<std::pair<std::string, std::string>>& items) {
    // Lengths are cast to 16 bits, so a form name or value must stay below 65536 bytes.
    NOTEHANDLE note = NewNote(NOTE_CLASS_DOCUMENT);
    EXPECT_EQ(ItemSetText(note, "Form", form.data(), static_cast<uint16_t>(form.size())), NOERROR);
    for (const auto& [name, value] : items)
      EXPECT_EQ(ItemSetText(note, name.c_str(), value.data(), static_cast<uint16_t>(value.size())), NOERROR);
    return SaveAndClose(note);
  }
  // The fixture's host, recording every request's kind as well.
  static HUIVALUE RecordKinds(uint16_t kind, HUIVALUE a, HUIVALUE b) {
    if (s_kinds) s_kinds->push_back(kind);
    return Host(kind, a, b);
  }

  // No count is -1, so a zero after the first call was written by that call. Call does not reset
  // the totals: a later call that wrote none would show those of the call before.
  int32_t m_searched = -1, m_found = -1, m_replaced = -1;
  std::vector<uint16_t> m_kinds;
  static inline std::vector<uint16_t>* s_kinds = nullptr;
};

TEST_F(ScriptedFind, ArgumentsAreCheckedInTheirOrder) {
  // This form matches the unchanged request, so a refused request that searched all the same would
  // find 1 and fail the check for 0.
  AddForm("Form needle");
  std::filesystem::create_directory(data_dir_.File("folder"));
  const std::string find254(254, 'n'), find255(255, 'n'), view256(256, 'v'), replace1024(1024, 'r'),
      replace1025(1025, 'r');
  constexpr char kBadFormula[] = "Form = (";
  DHANDLE compiled = NULLHANDLE;
  // The expected status is taken from the platform's own compile of the same text, without its
  // closing NUL. Had the formula compiled, the case below would expect success and prove nothing,
  // hence the assert.
  const STATUS badFormula = FormulaCompile(kBadFormula, sizeof kBadFormula - 1, nullptr, 0, &compiled, nullptr,
                                           nullptr, nullptr, nullptr);
  ASSERT_NE(badFormula, NOERROR);
  const std::string opening = "3|Error: 'File does not exist' opening database 'missing.nsf'.";
  struct Case {
    const char* name;
    std::function<void(ScriptedFindRequest&)> change;
    KRVSTATUS status;
  } cases[] = {
      {"bang path, nothing opened", [](ScriptedFindRequest& r) { r.databasePath = "!missing.nsf"; },
       MSG_DAXR_BAD_SOURCE_DATABASE},
      {"no path", [](ScriptedFindRequest& r) { r.databasePath = nullptr; }, MSG_DAXR_BAD_SOURCE_DATABASE},
      {"find of 254 bytes", [&](ScriptedFindRequest& r) { r.findText = find254.c_str(); }, 0},
      {"find of 255 bytes", [&](ScriptedFindRequest& r) { r.findText = find255.c_str(); }, MSG_DAXR_FIND_TOO_LONG},
      {"empty find", [](ScriptedFindRequest& r) { r.findText = ""; }, MSG_DAXR_FIND_TOO_LONG},
      {"replace of 1024 bytes", [&](ScriptedFindRequest& r) { r.replaceText = replace1024.c_str(); },
       MSG_DAXR_REPLACE_TOO_LONG},
      {"replace of 1025 bytes, nothing opened",
       [&](ScriptedFindRequest& r) {
         // Two faults at once: the path does not open and the text is too long. Getting the length
         // status shows that the length is checked before the database is opened.
         r.databasePath = "missing.nsf";
         r.replaceText = replace1025.c_str();
       },
       MSG_DAXR_REPLACE_TOO_LONG},
      {"replace with an expression",
       [](ScriptedFindRequest& r) {
         r.searchFlags |= SCRIPTED_SEARCH_REPLACE;
         r.matchFlags = SCRIPTED_MATCH_REGEXP;
       },
       MSG_DAXR_NO_PATTERN_REPLACE},
      {"search flag 0x20", [](ScriptedFindRequest& r) { r.searchFlags |= 0x20; }, MSG_DAXR_BAD_SEARCH_FLAGS},
      {"documents without a selection", [](ScriptedFindRequest& r) { r.searchFlags |= SCRIPTED_SEARCH_DOCUMENTS; },
       MSG_DAXR_BAD_SELECTION},
      {"view name of 256 bytes, nothing opened",
       [&](ScriptedFindRequest& r) {
         // Again a path that does not open, so the status for the name must come before any
         // opening.
         r.databasePath = "missing.nsf";
         r.searchFlags |= SCRIPTED_SEARCH_DOCUMENTS | SCRIPTED_SEARCH_BY_VIEW;
         r.dataSelection = view256.c_str();
       },
       MSG_DAXR_BAD_SELECTION},
      {"data formula that does not compile",
       [&](ScriptedFindRequest& r) {
         r.searchFlags |= SCRIPTED_SEARCH_DOCUMENTS;
         r.dataSelection = kBadFormula;
       },
       badFormula},
      {"database that does not open", [](ScriptedFindRequest& r) { r.databasePath = "missing.nsf"; },
       STATUS_FILE_NOT_FOUND | STATUS_REPORTED_BIT},
      {"directory", [](ScriptedFindRequest& r) { r.databasePath = "folder"; }, MSG_REPORT_DB_IS_DIRECTORY},
  };
  for (const Case& c : cases) {
    ScriptedFindRequest request = Request();
    c.change(request);
    EXPECT_EQ(Call(request), c.status) << c.name;
    // True just for the case whose status comes from a failed opening. The log line names
    // missing.nsf, so its absence tells most in the two cases with an overlong text, which use
    // that path too.
    const bool opened = c.status == (STATUS_FILE_NOT_FOUND | STATUS_REPORTED_BIT);
    EXPECT_EQ(CountLogged(opening), opened ? 1u : 0u) << c.name << ::testing::PrintToString(m_log);
    if (c.status) {
      EXPECT_EQ(m_found, 0) << c.name;
    }
  }
}

TEST_F(ScriptedFind, MatchFlagsBecomeTheRunsOptions) {
  // Pattern bits push out the others: 0x0D is 0x08 with 0x04 and 0x01, yet gives wildcards alone.
  // With 0x08 and 0x10 both set, as in 0x18, wildcards win. 0x15 has 0x10 without 0x08 and gives
  // the expression alone. Without either, as in 0x07, the three low bits each add an option.
  const struct {
    uint32_t flags;
    int32_t options;
  } cases[] = {
      {0x0D, MATCH_WILDCARDS},
      {0x18, MATCH_WILDCARDS},
      {0x15, MATCH_EXPRESSION},
      {0x07, MATCH_WHOLE_WORD | MATCH_ACCENTS | MATCH_CASE},
      {0x00, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TranslateMatchFlags(c.flags), c.options) << c.flags;
}

// Design and documents together: the design by the type selection, or by its formula.
TEST_F(ScriptedFind, DesignAndDocumentsBySelection) {
  AddForm("Form needle A");
  AddForm("Form needle B");
  rivov::testkit::AddDesignNote(m_db, NOTE_CLASS_VIEW, "View needle");
  AddDocument("Memo", {{"Subject", "needle one"}});
  AddDocument("Other", {{"Subject", "needle two"}});
  const struct {
    const char* designSelection;
    // With no formula, both forms and the one Memo document make 3; with it, form A and the Memo
    // make 2. The view and the Other document also hold the word, so a selection that is too wide
    // raises the count.
    int32_t found;
  } cases[] = {{"", 3}, {"$TITLE = \"Form needle A\"", 2}};
  for (const auto& c : cases) {
    ScriptedFindRequest request = Request();
    request.searchFlags = SCRIPTED_SEARCH_DOCUMENTS | SCRIPTED_SEARCH_DESIGN;
    request.dataSelection = "Form = \"Memo\"";
    request.designSelection = c.designSelection;
    request.designTypes = "FM";
    EXPECT_EQ(Call(request), 0u) << c.designSelection;
    EXPECT_EQ(m_found, c.found) << c.designSelection << ::testing::PrintToString(m_log);
    EXPECT_EQ(m_replaced, 0);
  }
}

TEST_F(ScriptedFind, ItemNamesRestrictTheRun) {
  const NOTEID id = AddDocument(
      "Memo", {{"Body", "needle"}, {"Subject", "needle"}, {"Title", "needle"}, {"Other", "needle"}});
  const struct {
    const char* items;
    // Semicolon and comma both separate names, and the empty name between the two commas adds
    // nothing: Body, Subject and Title give 3. A null list restricts nothing, so Other is replaced
    // as well and makes 4.
    int32_t replaced;
  } cases[] = {{"Body;Subject,,Title", 3}, {nullptr, 4}};
  for (const auto& c : cases) {
    ScriptedFindRequest request = Request();
    request.searchFlags = SCRIPTED_SEARCH_DOCUMENTS | SCRIPTED_SEARCH_REPLACE;
    request.dataSelection = "@All";
    request.replaceText = "pin";
    request.itemNames = c.items;
    EXPECT_EQ(Call(request), 0u);
    EXPECT_EQ(m_replaced, c.replaced) << ::testing::PrintToString(m_log);
    // The way back runs without item names, so it restores whatever the case changed, and the
    // second case again starts from four items with the word.
    request.findText = "pin";  // back again for the next case
    request.replaceText = "needle";
    request.itemNames = nullptr;
    EXPECT_EQ(Call(request), 0u);
  }
  char other[32] = {};
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(m_db, id, 0, &note), NOERROR);
  // The second case turned this item into "pin", so reading "needle" shows that the way back
  // reached and saved it too.
  ItemGetText(note, "Other", other, sizeof other);
  NoteClose(note);
  EXPECT_STREQ(other, "needle");
}

TEST_F(ScriptedFind, ReportMadeOnAMissingPathAndClosedOnAFailure) {
  AddForm("Form needle A");
  AddForm("Form needle B");
  ScriptedFindRequest request = Request();
  request.reportPath = "reports.nsf";
  request.options |= SEARCH_OPTION_RESPONSE_PER_ELEMENT;
  ASSERT_EQ(Call(request), 0u);
  DBHANDLE reports = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("reports.nsf", &reports), NOERROR);
  char info[DB_INFO_SIZE] = {}, title[DB_INFO_SIZE] = {};
  DbInfoGet(reports, info, sizeof info);
  DbInfoFieldGet(info, INFOFIELD_TITLE, title, sizeof title);
  DbClose(reports);
  EXPECT_STREQ(title, SCRIPTED_REPORT_DB_TITLE);
  size_t elements = 0;
  // Counts titles that start with the text: the element's kind, "Form", comes before its own
  // title, "Form needle A" or "Form needle B".
  for (const ReportDocument& document : report_support::ReadDocuments("reports.nsf"))
    elements += document.noteTitle.rfind("Form Form needle", 0) == 0;
  EXPECT_EQ(elements, 2u);

  // An unknown type code fails after the report opened: a category and a bodiless summary.
  request.reportPath = "failed.nsf";
  // The request still asks for a response per element, so exactly two documents in the new report
  // mean that no element was written.
  request.designTypes = "ZZ";
  EXPECT_NE(Call(request), 0u);
  const std::vector<ReportDocument> failed = report_support::ReadDocuments("failed.nsf");
  ASSERT_EQ(failed.size(), 2u);
  for (const ReportDocument& document : failed) EXPECT_FALSE(document.hasBody) << document.noteTitle;
}

// On a server the run asks for no window and ends with its errors as a level-2 line.
TEST_F(ScriptedFind, AServerRunIsSilent) {
  NOTEHANDLE form = NewNote(NOTE_CLASS_FORM);  // a body that is no rich text: an error
  EXPECT_EQ(ItemSetText(form, "$TITLE", "Form needle", 11), NOERROR);
  EXPECT_EQ(ItemSetText(form, "$Body", "plain", 5), NOERROR);
  SaveAndClose(form);
  ASSERT_EQ(EnvironmentSetText("KitType", "2"), NOERROR);
  ScriptedFindRequest request = Request();
  // Drops the silent option that Request sets, so the silence checked below can come only from the
  // KitType setting.
  request.options = 0;
  EXPECT_EQ(Call(request), 0u);
  // The log cannot show this one: a progress window is looked for among the request kinds that
  // RecordKinds noted.
  EXPECT_EQ(std::count(m_kinds.begin(), m_kinds.end(), HUI_PROGRESS_OPEN), 0);
  EXPECT_TRUE(Logged("2|" + Text(MSG_DAXR_RUN_HAD_ERRORS))) << ::testing::PrintToString(m_log);
  for (const std::string& line : m_log) EXPECT_NE(line.rfind("box|", 0), 0u) << line;
}

}  // namespace
