// The real hook as the platform loads it into a process: which processes get which part,
// the ping, the viewer's channel driving a run in which an agent of the profiled database is
// instrumented, run and reported, the refused and the internal design saves, and the
// library's exports.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "afxdriver.h"
#include "common/ProfileResults.h"
#include "core/about/SuiteLibraryProtocol.h"
#include "core/messages/FrameworkMessageIds.h"
#include "data_dir.h"
#include "exported_names.h"
#include "fixture_notes.h"
#include "RunMutex.h"
#include "hook/HKSamrelApp.h"
#include "hook/ProcessRules.h"
#include "rivov/rivov.h"
#include "rivov/test_controls.h"

namespace {

using hook_test::RunMutexExists;

const char kAgent[] =
    "Sub Initialize\n"
    "  Call Work\n"
    "End Sub\n"
    "Sub Work\n"
    "  x = 1\n"
    "End Sub\n";

class HookEntryTest : public rivov::testkit::PlatformTest {
 protected:
  void TearDown() override {
    if (m_viewer) QueueClose(m_viewer);
    if (m_db) DbClose(m_db);
    EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "");
    EnvironmentSetText(LS_FRONTEND_VARIABLE, "");
    RivovTestSetCommandLine(nullptr);
    RivovTestSetMessageRoutine(1, 0);
    RivovTestSetWorkspaceLoaded(0);
    RuntimeTerminate();
  }

  // Starts the platform as the program `commandLine` names, with the hook and the suite's
  // [Samrel] section; the profiled database is made and left open.
  void Start(const std::string& commandLine, int kitType = KIT_TYPE_CLIENT, const std::string& samrel = "") {
    std::ofstream(data_dir_.File("korvane.ini")) << "[Samrel]\n" << samrel;
    RuntimeTerminate();
    ASSERT_EQ(EnvironmentSetInt("KitType", kitType), NOERROR);
    ASSERT_EQ(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "nhksamrel"), NOERROR);
    ASSERT_EQ(EnvironmentSetText(LS_FRONTEND_VARIABLE, "krvscriptfront"), NOERROR);
    RivovTestSetCommandLine(commandLine.c_str());
    ASSERT_EQ(RivovInit(), NOERROR);
    for (const char* file : {"names.nsf", "orders.nsf"}) std::filesystem::remove(data_dir_.File(file));
    DbClose(rivov::testkit::CreateDatabase("names.nsf"));
    m_db = rivov::testkit::CreateDatabase("orders.nsf", "Orders");
    m_document = rivov::testkit::AddDesignNote(m_db, NOTE_CLASS_FORM, "Poll");
  }

  // As the viewer: the messages on the hook's queue, taken by the poll of the next note open.
  void Send(const std::vector<std::string>& messages) {
    if (!m_viewer) ASSERT_EQ(QueueOpen(kControlQueueName, 0, &m_viewer), NOERROR);
    for (const std::string& message : messages)
      ASSERT_EQ(QueuePut(m_viewer, 0xFFFF, message.data(), static_cast<uint16_t>(message.size()), 0), NOERROR);
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(m_db, m_document, 0, &note), NOERROR);
    NoteClose(note);
  }
  void StartRun() { Send({"ENABLE,1,1,3", "SETFILTER,orders.nsf"}); }

  // A design note of the profiled database with compiled `item` (`source`), saved.
  NOTEID AddCompiled(uint16_t noteClass, const char* item, const char* source) {
    const NOTEID id = rivov::testkit::AddDesignNote(m_db, noteClass, "Element");
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(m_db, id, 0, &note), NOERROR);
    EXPECT_EQ(ItemAppend(note, 0, item, static_cast<uint16_t>(std::strlen(item)), TYPE_TEXT, source,
                         static_cast<uint32_t>(std::strlen(source))),
              NOERROR);
    EXPECT_EQ(NSFNoteLSCompile(m_db, note, 0), NOERROR);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
    return id;
  }

  // The stored value of every instance of `item`, read while no run is on.
  std::vector<std::vector<uint8_t>> Stored(NOTEID id, const std::string& item) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(m_db, id, 0, &note), NOERROR);
    std::vector<std::vector<uint8_t>> values;
    for (const auto& dump : rivov::testkit::DumpItems(note))
      if (dump.name == item) values.push_back(dump.value);
    NoteClose(note);
    return values;
  }

  DBHANDLE m_db = NULLHANDLE;
  NOTEID m_document = 0;  // opened to let the hook poll
  MQHANDLE m_viewer = 0;
};

TEST_F(HookEntryTest, EachProcessGetsThePartItsTaskAndSettingsAskFor) {
  struct Case {
    const char* commandLine;
    int kitType;
    const char* samrel;
    HookProcess expected;
  };
  const Case cases[] = {
      {"nlrivov", KIT_TYPE_CLIENT, "", HookProcess::Client},
      {"rivov2", KIT_TYPE_CLIENT, "", HookProcess::PingOnly},
      // The rivov tool running an agent is the client's; its other commands are not.
      {"/opt/suite/rivov run-agent orders.nsf NT0000210A", KIT_TYPE_CLIENT, "", HookProcess::Client},
      {"rivov list orders.nsf", KIT_TYPE_CLIENT, "", HookProcess::None},
      {"rivov", KIT_TYPE_CLIENT, "", HookProcess::None},
      // The launchers and krvrun, once their workspace library loads.
      {"/opt/suite/nsamrel orders.nsf", KIT_TYPE_CLIENT, "", HookProcess::Desktop},
      {"krvrun ndbsamrel orders.nsf", KIT_TYPE_CLIENT, "", HookProcess::Desktop},
      {"nserver", KIT_TYPE_SERVER, "ProfileTasks=SERVER\n", HookProcess::None},
      {"nserver", KIT_TYPE_SERVER, "", HookProcess::None},
      {"namgr", KIT_TYPE_SERVER, "", HookProcess::None},
      {"namgr -e", KIT_TYPE_SERVER, "", HookProcess::Server},
      {"nhttp", KIT_TYPE_SERVER, "ProfileTasks=\n", HookProcess::Server},
      {"nsched", KIT_TYPE_SERVER, "ProfileTasks=sched,SERVER\n", HookProcess::Server},
      {"nhttp", KIT_TYPE_SERVER, "ProfileTasks=SCHED\n", HookProcess::None},
      {"nlrivov", KIT_TYPE_SERVER, "", HookProcess::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.commandLine) + " " + c.samrel);
    std::ofstream(data_dir_.File("korvane.ini")) << "[Samrel]\n" << c.samrel;
    ASSERT_EQ(EnvironmentSetInt("KitType", c.kitType), NOERROR);
    RivovTestSetCommandLine(c.commandLine);
    EXPECT_EQ(ClassifyHookProcess(), c.expected);
  }
}

TEST_F(HookEntryTest, TheClientAnswersThePingAndOpensItsQueue) {
  Start("nlrivov");
  EXPECT_EQ(PingHook(HOOK_MARKER_PROFILER, 0), 0u);
  EXPECT_EQ(PingHook(HOOK_MARKER_PROFILER, 1), 68369u);
  EXPECT_EQ(QueueOpen(kControlQueueName, 0, &m_viewer), NOERROR);
}

// A launcher's process serves the queue from the moment its workspace library loads, and
// joins the run the data directory keeps.
TEST_F(HookEntryTest, TheDesktopClientServesTheQueueOnceItsWorkspaceLoads) {
  Start("nsamrel orders.nsf");
  MQHANDLE queue = 0;
  EXPECT_EQ(QueueOpen(kControlQueueName, 0, &queue), STATUS_QUEUE_NOT_FOUND);
  RivovTestSetWorkspaceLoaded(1);
  EXPECT_EQ(QueueOpen(kControlQueueName, 0, &m_viewer), NOERROR);
  StartRun();
  EXPECT_TRUE(RunMutexExists());
  QueueClose(m_viewer);
  m_viewer = 0;
  DbClose(m_db);
  m_db = NULLHANDLE;
  RuntimeTerminate();
  RivovTestSetWorkspaceLoaded(0);
  EXPECT_FALSE(RunMutexExists());
  // The next program of the client finds the run on.
  Start("nsamrel orders.nsf");
  EXPECT_FALSE(RunMutexExists());
  RivovTestSetWorkspaceLoaded(1);
  EXPECT_TRUE(RunMutexExists());
}

TEST_F(HookEntryTest, OtherProcessesAnswerThePingAtMost) {
  struct Case {
    const char* commandLine;
    int kitType;
    uint32_t ping;
  };
  const Case cases[] = {
      {"rivov2", KIT_TYPE_CLIENT, 0},
      {"nserver", KIT_TYPE_SERVER, MSG_HOOK_NOT_LOADED},
      {"namgr", KIT_TYPE_SERVER, MSG_HOOK_NOT_LOADED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    Start(c.commandLine, c.kitType, "ProfileTasks=SERVER\n");
    EXPECT_EQ(PingHook(HOOK_MARKER_PROFILER), c.ping);
    MQHANDLE queue = 0;
    EXPECT_EQ(QueueOpen(kControlQueueName, 0, &queue), STATUS_QUEUE_NOT_FOUND);
    DbClose(m_db);
    m_db = NULLHANDLE;
  }
}

TEST_F(HookEntryTest, AnAgentOfTheProfiledDatabaseIsInstrumentedRunAndReported) {
  Start("nlrivov");
  const NOTEID agent = AddCompiled(NOTE_CLASS_FILTER, "$AgentHScript", kAgent);
  const auto clean = Stored(agent, "$AgentHScript_O");
  StartRun();
  ASSERT_TRUE(RunMutexExists());
  ASSERT_EQ(AgentRun(m_db, agent, 0), NOERROR);
  const std::string report = data_dir_.File("report.qvf");
  Send({"FINALIZERUN," + report + ",0"});
  EXPECT_FALSE(RunMutexExists());
  EXPECT_EQ(Stored(agent, "$AgentHScript_O"), clean);

  CProfileResults results;
  ASSERT_EQ(results.LoadSnapshotFile(report.c_str()).status, SnapshotStatus::Ok);
  std::set<std::string> procedures;
  for (const auto& [key, record] : results.GetFunctions()) procedures.insert(record->procedureName.GetText());
  EXPECT_EQ(procedures, (std::set<std::string>{"INITIALIZE", "WORK"}));
  ASSERT_EQ(results.GetCalls().size(), 1u);
  EXPECT_TRUE(results.GetErrors().empty());
}

TEST_F(HookEntryTest, ADesignSaveOfTheProfiledDatabaseIsRefused) {
  Start("nlrivov");
  const NOTEID form = rivov::testkit::AddDesignNote(m_db, NOTE_CLASS_FORM, "Order");
  StartRun();
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(m_db, form, 0, &note), NOERROR);
  ItemSetText(note, "$Fields", "Total", 5);
  RivovTestSetWorkspaceLoaded(1);  // the client's workspace
  {
    CScriptedDriver driver;
    driver.ExpectBox(IDOK, u"You cannot save design elements while Samrel is running.");
    EXPECT_EQ(NoteSave(note, 0), 33350u);
    EXPECT_EQ(driver.Finish(), "");
  }
  RivovTestSetWorkspaceLoaded(0);  // the message routine without the workspace: no box
  {
    CScriptedDriver driver;
    EXPECT_EQ(NoteSave(note, 0), 33350u);
    EXPECT_TRUE(driver.Boxes().empty());
  }
  NoteClose(note);
}

// Whatever its class, an instrumented note saved internally is stored with its clean code.
TEST_F(HookEntryTest, AnInternalSaveOfAnInstrumentedNoteStoresItsCleanCode) {
  Start("nlrivov");
  const NOTEID library = AddCompiled(NOTE_CLASS_FILTER, "$ScriptLib", "Sub Work\n  x = 1\nEnd Sub\n");
  const auto clean = Stored(library, "$ScriptLib_O");
  StartRun();
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(m_db, library, 0, &note), NOERROR);
  ASSERT_EQ(NoteSave(note, UPDATE_INTERNAL), NOERROR);
  NoteClose(note);
  Send({"ENABLE,0,0,3"});
  EXPECT_EQ(Stored(library, "$ScriptLib_O"), clean);
}

TEST_F(HookEntryTest, EndingTheRuntimeDuringARunEndsTheWorker) {
  Start("nlrivov");
  StartRun();
  ASSERT_TRUE(RunMutexExists());
  RuntimeTerminate();
  EXPECT_FALSE(RunMutexExists());
}

TEST(HookLibrary, ExportsExactlyItsNames) {
  const std::string library =
      std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/libnhksamrel.so";
  EXPECT_EQ(win::testkit::ExportedNames(library),
            (std::set<std::string>{"GetFileVersion", "_GetFileVersion$4", "HookDbStampRivov", "HookNoteOpen_Client",
                                   "HookNoteOpen_Server", "HookNoteUpdate", "KRVFunctionTimer", "KRVLineTimer",
                                   "MainEntryPoint", "Term"}));
}

}  // namespace
