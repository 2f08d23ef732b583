// Agents run in a server's agent manager with the hook: a configured agent and the library
// it uses are instrumented and signed as the configured signer, each run leaves a snapshot
// and a log document and closes, concurrent runs on two threads keep their own profiles, and
// the failures (hidden design, no or a wrong signer password) leave error documents.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "ServerFixture.h"
#include "common/ProfileResults.h"
#include "templates_out_of_reach.h"

namespace {

using namespace server_test;

class ServerRunTest : public ServerTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(data_dir_.File("tmp"));
    setenv("TMPDIR", data_dir_.File("tmp").c_str(), 1);
    StartServer(false);
    std::filesystem::copy_file(REPORT_TEMPLATE_FILE, data_dir_.File("vezezed.izi"));
    MakeDatabases();
    DbClose(m_db);
    StartServer(true);
    ASSERT_EQ(DbOpenByPath("orders.nsf", &m_db), NOERROR);
  }
  void TearDown() override {
    unsetenv("TMPDIR");
    ServerTest::TearDown();
  }

  // Procedure name -> calls of the snapshot attached to log document `id`.
  std::map<std::string, int32_t> SnapshotCalls(NOTEID id) {
    const std::string file = data_dir_.File("extracted.qvf");
    ExtractSnapshot(id, file);
    CProfileResults results;
    const SnapshotLoadResult loaded = results.LoadSnapshotFile(file.c_str());
    EXPECT_EQ(loaded.status, SnapshotStatus::Ok) << loaded.message.GetText();
    std::map<std::string, int32_t> calls;
    for (const auto& [key, aggregate] : results.GetAggregates())
      calls[aggregate->procedure->procedureName.GetText()] = aggregate->calls;
    return calls;
  }

  bool TempFolderEmpty() { return std::filesystem::is_empty(data_dir_.File("tmp")); }
};

TEST_F(ServerRunTest, AConfiguredAgentRunsProfiledSignedAndLoggedAndEachRunCloses) {
  const NOTEID agent = AddAgent("Work");
  const std::string document = AttachSignerId(AddConfig(agent, {}, 2));
  StorePassword(document, kSignerPassword);

  // The process's identity is the server's while the signer signs.
  std::atomic<bool> stop{false}, otherName{false};
  std::thread reader([&] {
    ThreadInit();
    while (!stop) {
      char name[256] = {};
      UserNameGet(name, sizeof name);
      if (std::string(name) != kServerName) otherName = true;
    }
    ThreadTerminate();
  });
  for (int run = 0; run < 3; ++run) ASSERT_EQ(AgentRun(m_db, agent, 0), NOERROR) << "run " << run;
  stop = true;
  reader.join();
  EXPECT_FALSE(otherName);

  // Two runs left two documents; the third found no runs left.
  const std::vector<LogDocument> documents = LogDocuments();
  ASSERT_EQ(documents.size(), 2u);
  for (const LogDocument& log : documents) {
    EXPECT_EQ(log.texts.at("Form"), PROFLOG_FORM);
    EXPECT_EQ(log.error, 0);
    EXPECT_EQ(log.agentId, agent);
    EXPECT_EQ(log.attachment, "hkreport.qvf");
    EXPECT_EQ(log.texts.at(PROFLOG_ITEM_SERVER), kServerName);
    EXPECT_EQ(log.texts.at(PROFLOG_ITEM_PATH), "orders.nsf");
    EXPECT_EQ(log.texts.at(PROFLOG_ITEM_AGENT_UNID), AgentUnid(agent));
    EXPECT_EQ(log.texts.at(PROFLOG_ITEM_AGENT_USER), kServerName);
    EXPECT_EQ(log.texts.at(PROFLOG_ITEM_ERROR_TEXT), "");
    // Each snapshot holds its own run only.
    EXPECT_EQ(SnapshotCalls(log.id), (std::map<std::string, int32_t>{{"INITIALIZE", 1}, {"WORK", 1}, {"GREET", 1}}));
  }
  EXPECT_TRUE(std::filesystem::exists(data_dir_.File(kSnapshotPath)));
  // The agent and the library it used were signed as the signer; the password and the ID
  // file's content stay off the console, and no extracted file is left.
  const std::string console = Console();
  for (const char* title : {"Work", "Greetings"}) {
    const std::regex signedLine("'" + std::string(title) + "' \\(0x[0-9A-F]+\\) signed by " + kSignerName);
    EXPECT_TRUE(std::regex_search(console, signedLine)) << title << "\n" << console;
  }
  EXPECT_EQ(console.find(kSignerPassword), std::string::npos);
  EXPECT_EQ(console.find("RIVOVID"), std::string::npos);
  EXPECT_TRUE(TempFolderEmpty());

  // A log database made by the hook from the suite's template.
  DBHANDLE log = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath(kLogPath, &log), NOERROR);
  char info[256] = {}, title[256] = {};
  DbInfoGet(log, info, sizeof info);
  DbInfoFieldGet(info, INFOFIELD_TITLE, title, sizeof title);
  EXPECT_STREQ(title, "QX Profiler Log");
  DbClose(log);
}

// A web service runs its Terminate, which ends the run as an agent's Initialize does.
TEST_F(ServerRunTest, AWebServiceIsProfiledAsAnAgentIs) {
  const std::string source = "Use \"Greetings\"\nSub Terminate\n  Call Greet\nEnd Sub\n";
  const NOTEID service = AddCompiled("Service", "$AgentHScript", source, "{");
  AddConfig(service, {}, 1);
  ASSERT_EQ(AgentRun(m_db, service, AGENT_RUN_WEB_SERVICE), NOERROR);
  const std::vector<LogDocument> documents = LogDocuments();
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0].error, 0);
  EXPECT_EQ(SnapshotCalls(documents[0].id), (std::map<std::string, int32_t>{{"TERMINATE", 1}, {"GREET", 1}}));
}

TEST_F(ServerRunTest, AgentsRunningOnTwoThreadsAtOnceKeepTheirOwnProfiles) {
  const NOTEID first = AddAgent("First"), second = AddAgent("Second");
  constexpr int RUNS = 3;
  AddConfig(first, {}, RUNS);
  AddConfig(second, {}, RUNS);
  auto runner = [](NOTEID agent) {
    ThreadInit();
    DBHANDLE db = NULLHANDLE;
    EXPECT_EQ(DbOpenByPath("orders.nsf", &db), NOERROR);
    for (int run = 0; run < RUNS; ++run) EXPECT_EQ(AgentRun(db, agent, 0), NOERROR);
    DbClose(db);
    ThreadTerminate();
  };
  std::thread one(runner, first), two(runner, second);
  one.join();
  two.join();

  const std::vector<LogDocument> documents = LogDocuments();
  ASSERT_EQ(documents.size(), 2u * RUNS);
  for (const LogDocument& log : documents) {
    const std::string own = log.agentId == first ? "FIRST" : "SECOND";
    EXPECT_EQ(SnapshotCalls(log.id), (std::map<std::string, int32_t>{{"INITIALIZE", 1}, {own, 1}, {"GREET", 1}}));
  }
}

// The log an agent's run printed, between the run's first line and its end.
std::string PrintedPart(DBHANDLE db, NOTEID agent) {
  uint32_t object = 0;
  for (const auto& item : rivov::testkit::DumpItems(db, agent))
    if (item.name == FIELD_ASSIST_RUN_INFO && item.value.size() >= 8) std::memcpy(&object, item.value.data() + 4, 4);
  DHANDLE prepared = NULLHANDLE;
  EXPECT_EQ(NoteRunInfoPrepare(db, object, &prepared), NOERROR);
  AGENT_RUN_INFO info{};
  char log[1024] = {};
  EXPECT_EQ(NoteRunInfoGet(prepared, &info, log, sizeof log, nullptr), NOERROR);
  MemFree(prepared);
  const std::string text = log;
  const size_t start = text.find('\n'), end = text.rfind("Done running agent");
  return start == std::string::npos || end == std::string::npos ? text : text.substr(start + 1, end - start - 1);
}

// An agent whose loop calls a function 37 times, run plain and then profiled: both print
// the same, and the profile has the 37 calls and a count on every statement line that ran,
// the function's one statement included.
TEST_F(ServerRunTest, AProfiledLoopComputesWhatThePlainOneDoesAndCountsEveryLine) {
  const std::string source =
      "Function Square(n As Integer) As Long\n"  // 1
      "  Square = n * n\n"                        // 2
      "End Function\n"                            // 3
      "Sub Initialize\n"                          // 4
      "  Dim i As Integer, total As Long\n"       // 5
      "  For i = 1 To 37\n"                       // 6
      "    total = total + Square(i)\n"           // 7
      "  Next\n"                                  // 8
      "  If total > 100 Then\n"                   // 9
      "    Print total\n"                         // 10
      "  Else\n"                                  // 11
      "    Print 0\n"                             // 12
      "  End If\n"                                // 13
      "  Select Case total Mod 7\n"               // 14
      "  Case 0 To 3\n"                           // 15
      "    Print \"low\"\n"                     // 16
      "  Case Else\n"                             // 17
      "    Print \"high\"\n"                    // 18
      "  End Select\n"                            // 19
      "End Sub\n";
  const NOTEID agent = AddCompiled("Squares", "$AgentHScript", source, "f");
  ASSERT_EQ(AgentRun(m_db, agent, 0), NOERROR);
  const std::string plain = PrintedPart(m_db, agent);
  EXPECT_EQ(plain, "17575\nhigh\n");

  AddConfig(agent, {}, 1);
  ASSERT_EQ(AgentRun(m_db, agent, 0), NOERROR);
  EXPECT_EQ(PrintedPart(m_db, agent), plain);
  const std::vector<LogDocument> documents = LogDocuments();
  ASSERT_EQ(documents.size(), 1u);
  const std::string file = data_dir_.File("extracted.qvf");
  ExtractSnapshot(documents[0].id, file);
  CProfileResults results;
  ASSERT_EQ(results.LoadSnapshotFile(file.c_str()).status, SnapshotStatus::Ok);
  std::map<std::string, std::pair<int32_t, std::map<int32_t, int64_t>>> seen;  // calls, line counts
  for (const auto& [key, aggregate] : results.GetAggregates()) {
    auto& [calls, lines] = seen[aggregate->procedure->procedureName.GetText()];
    calls = aggregate->calls;
    for (const auto& [line, statistics] : aggregate->lines) lines[line] = statistics.count;
  }
  // Lines count from the declaration: Square's statement is its line 1. Of Initialize, the
  // statements that ran: For (2), its body (3), If (5), the Print it chose (6), Select (10)
  // and the Print of its case (14); the lines that end or divide a block (Next, Else, End
  // If, Case, End Select) and the declaration (1) get no calls of their own.
  using Lines = std::map<int32_t, int64_t>;
  EXPECT_EQ(seen["SQUARE"], std::make_pair(37, Lines{{1, 37}}));
  EXPECT_EQ(seen["INITIALIZE"], std::make_pair(1, Lines{{2, 1}, {3, 37}, {5, 1}, {6, 1}, {10, 1}, {14, 1}}));
}

// Without the log template the run goes on and writes its snapshot; the console says why no
// log document was written, with server logging off too.
TEST_F(ServerRunTest, ALogThatCannotBeMadeIsNamedOnTheConsole) {
  const NOTEID agent = AddAgent("Work");
  AddConfig(agent, {}, 1);
  DbClose(m_db);
  StartServer(true, "", false);
  ASSERT_EQ(DbOpenByPath("orders.nsf", &m_db), NOERROR);
  std::filesystem::remove(data_dir_.File("vezezed.izi"));
  const rivov::testkit::TemplatesOutOfReach noTemplates(data_dir_);
  EXPECT_EQ(AgentRun(m_db, agent, 0), NOERROR);
  EXPECT_TRUE(LogDocuments().empty());
  EXPECT_TRUE(std::filesystem::exists(data_dir_.File(kSnapshotPath)));
  const std::string console = Console();
  EXPECT_NE(console.find("Samrel Server Hook: Could not make the log database 'Korvane/ProfilerLog.nsf' from the "
                         "template 'vezezed.izi': File does not exist"),
            std::string::npos)
      << console;
  EXPECT_EQ(console.find("SAMREL: error:"), std::string::npos) << "the error line is server logging's";
}

// A folder where the log database should be: the run goes on, and the console names the
// path and why no document was written there.
TEST_F(ServerRunTest, ALogPathTakenByAFolderIsNamedOnTheConsole) {
  const NOTEID agent = AddAgent("Work");
  AddConfig(agent, {}, 1);
  std::filesystem::create_directories(data_dir_.File(kLogPath));
  EXPECT_EQ(AgentRun(m_db, agent, 0), NOERROR);
  EXPECT_TRUE(std::filesystem::exists(data_dir_.File(kSnapshotPath)));
  const std::string console = Console();
  const std::regex named("Samrel Server Hook: Could not (open|write to) the log database '" + std::string(kLogPath) +
                         "': This is a directory, not a database");
  EXPECT_TRUE(std::regex_search(console, named)) << console;
}

TEST_F(ServerRunTest, AgentsThatCannotBeProfiledLeaveErrorDocumentsAndRunOn) {
  struct Case {
    const char* what;
    bool hidden;
    bool idFile;
    const char* password;  // null: none stored
    uint32_t error;
    std::string text;
  };
  const Case cases[] = {
      {"hidden design", true, false, nullptr, 68372, "The database design is hidden"},
      {"no password", false, true, nullptr, STATUS_ID_FILE_PASSWORD, "Wrong password for the ID file"},
      {"wrong password", false, true, "guess", STATUS_ID_FILE_PASSWORD, "Wrong password for the ID file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DBREPLICAINFO replication{};
    ASSERT_EQ(DbReplicationInfoGet(m_db, &replication), NOERROR);
    replication.Flags =
        c.hidden ? (replication.Flags | REPLFLG_HIDDEN_DESIGN) : (replication.Flags & ~REPLFLG_HIDDEN_DESIGN);
    ASSERT_EQ(DbReplicationInfoSet(m_db, &replication), NOERROR);
    const NOTEID agent = AddAgent("Work");
    const NOTEID config = AddConfig(agent, {}, 5);
    const std::string document = c.idFile ? AttachSignerId(config) : "";
    if (c.password) StorePassword(document, c.password);
    const size_t before = LogDocuments().size();
    std::filesystem::remove(data_dir_.File(kSnapshotPath));
    EXPECT_EQ(AgentRun(m_db, agent, 0), NOERROR);
    std::vector<LogDocument> documents = LogDocuments();
    ASSERT_EQ(documents.size(), before + 1);
    EXPECT_EQ(documents.back().error, c.error);
    EXPECT_EQ(documents.back().texts.at(PROFLOG_ITEM_ERROR_TEXT), c.text);
    EXPECT_EQ(documents.back().agentId, agent);
    EXPECT_EQ(documents.back().attachment, "");
    EXPECT_FALSE(std::filesystem::exists(data_dir_.File(kSnapshotPath)));
    EXPECT_TRUE(TempFolderEmpty());
    EXPECT_EQ(Console().find("RIVOVID"), std::string::npos);
    if (c.password) {
      EXPECT_EQ(Console().find(c.password), std::string::npos);
    }
    if (!c.idFile) continue;
    // A failed check sets the agent's runs to 0: even with the right password it is not
    // profiled again until its document changes.
    StorePassword(document, kSignerPassword);
    EXPECT_EQ(AgentRun(m_db, agent, 0), NOERROR);
    EXPECT_EQ(LogDocuments().size(), before + 1);
  }
}

}  // namespace
