// The hook in Rivov programs of their own, seen from here as the viewer sees them: the
// client's queue opens from here, ENABLE and SETFILTER make the run mutex appear, an agent
// of the filter database run there is instrumented and reported, a design save there is
// refused, FINALIZERUN writes the snapshot, the mutex goes and the client ends cleanly; the
// other tasks answer the ping at most and open no queue.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "common/ProfileResults.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "RunMutex.h"
#include "hook/HKSamrelApp.h"
#include "core/about/SuiteLibraryProtocol.h"
#include "core/messages/FrameworkMessageIds.h"
#include "rivov/rivov.h"

namespace {

using hook_test::RunMutexExists;

const char kAgent[] = "Sub Initialize\n  Call Work\nEnd Sub\nSub Work\n  x = 1\nEnd Sub\n";

// Waits up to five seconds for `condition`.
bool WaitFor(const std::function<bool()>& condition) {
  for (int i = 0; i < 250; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

// As the viewer: `messages` on the hook's queue.
void Put(MQHANDLE queue, const std::vector<std::string>& messages) {
  for (const std::string& message : messages)
    EXPECT_EQ(QueuePut(queue, 0xFFFF, message.data(), static_cast<uint16_t>(message.size()), 0), NOERROR);
}

// A Rivov program started as `task` (with the task's `options`) on the data directory
// `folder`, told one command at a time what to do with the database and note given.
class TaskProgram {
 public:
  TaskProgram(const std::string& folder, const std::string& task, const char* database, NOTEID id,
              const std::string& options = "") {
    const std::string programs = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    // Run inside the data directory, so no path of the command line carries the task's options.
    const std::string command = "cd '" + folder + "' && RIVOV_DATA='" + folder + "' '" + programs + "/" + task +
                                "' " + database + " " + std::to_string(id) + " " + kAnswer + " " + options;
    m_answer = folder + "/" + kAnswer;
    m_program = popen(command.c_str(), "w");
  }
  ~TaskProgram() {
    if (m_program) End();
  }
  bool Started() const { return m_program != nullptr; }

  // The answer to `command`, or -1 when none came within five seconds.
  int64_t Tell(const char* command) {
    std::filesystem::remove(m_answer);
    std::fprintf(m_program, "%s\n", command);
    std::fflush(m_program);
    if (!WaitFor([&] { return std::filesystem::exists(m_answer); })) return -1;
    int64_t answer = -1;
    std::ifstream(m_answer) >> answer;
    return answer;
  }
  // Ends the program; whether it ended normally.
  bool End() {
    std::fputs("quit\n", m_program);
    const int status = pclose(m_program);
    m_program = nullptr;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  static constexpr char kAnswer[] = "answer";
  std::string m_answer;
  FILE* m_program = nullptr;
};

class ClientProcessTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    RuntimeTerminate();
    ASSERT_EQ(RivovInit(), NOERROR);
    ASSERT_EQ(EnvironmentSetText(LS_FRONTEND_VARIABLE, "krvscriptfront"), NOERROR);
  }
  void TearDown() override {
    EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "");
    EnvironmentSetText(LS_FRONTEND_VARIABLE, "");
    RuntimeTerminate();
  }

  // A compiled agent in the database `path`; its note id.
  NOTEID AddAgent(const char* path) {
    const DBHANDLE db = rivov::testkit::CreateDatabase(path, "Orders");
    const NOTEID id = rivov::testkit::AddDesignNote(db, NOTE_CLASS_FILTER, "Agent");
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(db, id, 0, &note), NOERROR);
    EXPECT_EQ(ItemAppend(note, 0, "$AgentHScript", 13, TYPE_TEXT, kAgent, static_cast<uint32_t>(std::strlen(kAgent))),
              NOERROR);
    EXPECT_EQ(NSFNoteLSCompile(db, note, 0), NOERROR);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
    DbClose(db);
    return id;
  }
};

TEST_F(ClientProcessTest, AViewerDrivesARunOfTheClientInAnotherProcess) {
  const NOTEID agent = AddAgent("orders.nsf");
  ASSERT_EQ(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "nhksamrel"), NOERROR);
  TaskProgram client(data_dir_.path(), "nlrivov", "orders.nsf", agent);
  ASSERT_TRUE(client.Started());

  MQHANDLE queue = 0;
  EXPECT_TRUE(WaitFor([&] { return QueueOpen(kControlQueueName, 0, &queue) == NOERROR; }));
  const std::string report = data_dir_.File("report.qvf");
  Put(queue, {"ENABLE,1,1,3", "SETFILTER,orders.nsf"});
  EXPECT_EQ(client.Tell("run"), NOERROR);
  EXPECT_TRUE(RunMutexExists());
  Put(queue, {"FINALIZERUN," + report + ",0"});
  EXPECT_TRUE(WaitFor([] { return !RunMutexExists(); }));
  QueueClose(queue);
  EXPECT_TRUE(client.End());

  CProfileResults results;
  ASSERT_EQ(results.LoadSnapshotFile(report.c_str()).status, SnapshotStatus::Ok);
  std::set<std::string> procedures;
  for (const auto& [key, record] : results.GetFunctions()) procedures.insert(record->procedureName.GetText());
  EXPECT_EQ(procedures, (std::set<std::string>{"INITIALIZE", "WORK"}));
  EXPECT_EQ(results.GetCalls().size(), 1u);
}

// Without the client's workspace the refusal shows no box; the save answers 33350 all the same.
TEST_F(ClientProcessTest, TheClientRefusesADesignSaveOfTheProfiledDatabase) {
  const DBHANDLE db = rivov::testkit::CreateDatabase("orders.nsf", "Orders");
  const NOTEID form = rivov::testkit::AddDesignNote(db, NOTE_CLASS_FORM, "Order");
  DbClose(db);
  ASSERT_EQ(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "nhksamrel"), NOERROR);
  TaskProgram client(data_dir_.path(), "nlrivov", "orders.nsf", form);
  ASSERT_TRUE(client.Started());
  EXPECT_EQ(client.Tell("save"), NOERROR);  // no run yet

  MQHANDLE queue = 0;
  ASSERT_TRUE(WaitFor([&] { return QueueOpen(kControlQueueName, 0, &queue) == NOERROR; }));
  Put(queue, {"ENABLE,1,1,3", "SETFILTER,orders.nsf"});
  EXPECT_EQ(client.Tell("save"), 33350);  // its note open takes the messages first
  EXPECT_TRUE(RunMutexExists());
  QueueClose(queue);
  EXPECT_TRUE(client.End());
  EXPECT_FALSE(RunMutexExists());
}

TEST_F(ClientProcessTest, OtherTasksAnswerThePingAtMostAndOpenNoQueue) {
  struct Case {
    const char* task;
    const char* options;
    int kitType;
    const char* samrel;
    int64_t ping;
  };
  // The agent manager with "-e" is a profiled server task: it answers the ping, without a queue.
  const Case cases[] = {
      {"rivov2", "", KIT_TYPE_CLIENT, "", 0},
      {"namgr", "", KIT_TYPE_SERVER, "", MSG_HOOK_NOT_LOADED},
      {"namgr", "-e", KIT_TYPE_SERVER, "", 0},
      {"nserver", "", KIT_TYPE_SERVER, "", MSG_HOOK_NOT_LOADED},
      {"nserver", "", KIT_TYPE_SERVER, "ProfileTasks=SERVER\n", MSG_HOOK_NOT_LOADED},
  };
  DbClose(rivov::testkit::CreateDatabase("names.nsf"));
  ASSERT_EQ(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "nhksamrel"), NOERROR);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.task) + " " + c.options + " " + c.samrel);
    std::ofstream(data_dir_.File("korvane.ini")) << "[Samrel]\n" << c.samrel;
    ASSERT_EQ(EnvironmentSetInt("KitType", c.kitType), NOERROR);
    TaskProgram program(data_dir_.path(), c.task, "names.nsf", 0, c.options);
    ASSERT_TRUE(program.Started());
    EXPECT_EQ(program.Tell("ping"), c.ping);
    MQHANDLE queue = 0;
    EXPECT_EQ(QueueOpen(kControlQueueName, 0, &queue), STATUS_QUEUE_NOT_FOUND);
    EXPECT_TRUE(program.End());
  }
}

}  // namespace
