// The viewer's side of a run against a Rivov client in another process: the hook's queue
// opens from here, ENABLE and SETFILTER make the run mutex appear, an agent of the filter
// database run there is instrumented and reported, FINALIZERUN writes the snapshot, the
// mutex goes and the client ends cleanly.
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

#include "common/ProfileResults.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "RunMutex.h"
#include "hook/HKSamrelApp.h"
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
  const std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  const std::string command =
      "RIVOV_DATA='" + data_dir_.path() + "' '" + folder + "/nlrivov' orders.nsf " + std::to_string(agent) + " '" + data_dir_.File("ran") + "'";
  FILE* client = popen(command.c_str(), "w");
  ASSERT_NE(client, nullptr);

  MQHANDLE queue = 0;
  EXPECT_TRUE(WaitFor([&] { return QueueOpen(kControlQueueName, 0, &queue) == NOERROR; }));
  const std::string report = data_dir_.File("report.qvf");
  for (const std::string message : {std::string("ENABLE,1,1,3"), std::string("SETFILTER,orders.nsf")})
    EXPECT_EQ(QueuePut(queue, 0xFFFF, message.data(), static_cast<uint16_t>(message.size()), 0), NOERROR);
  std::fputs("run\n", client);
  std::fflush(client);
  EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(data_dir_.File("ran")); }));
  EXPECT_TRUE(RunMutexExists());
  const std::string finalize = "FINALIZERUN," + report + ",0";
  EXPECT_EQ(QueuePut(queue, 0xFFFF, finalize.data(), static_cast<uint16_t>(finalize.size()), 0), NOERROR);
  EXPECT_TRUE(WaitFor([] { return !RunMutexExists(); }));
  QueueClose(queue);
  std::fputs("quit\n", client);
  const int status = pclose(client);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  CProfileResults results;
  ASSERT_EQ(results.LoadSnapshotFile(report.c_str()).status, SnapshotStatus::Ok);
  std::set<std::string> procedures;
  for (const auto& [key, record] : results.GetFunctions()) procedures.insert(record->procedureName.GetText());
  EXPECT_EQ(procedures, (std::set<std::string>{"INITIALIZE", "WORK"}));
  EXPECT_EQ(results.GetCalls().size(), 1u);
}

}  // namespace
