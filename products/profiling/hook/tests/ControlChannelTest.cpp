// The control channel as the viewer drives it: messages put on the hook's queue from a
// second handle, taken by a poll, and what they leave: the run mutex, the current
// profile's mode and filter, the snapshot file; the run kept for the data directory, which
// a second program joins, hands its part to and leaves.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "common/ProfileResults.h"
#include "data_dir.h"
#include "RunMutex.h"
#include "hook/HKSamrelApp.h"
#include "rivov/rivov.h"

namespace {

using hook_test::RunMutexExists;

// The viewer's message length.
constexpr uint16_t VIEWER_MESSAGE_LENGTH = 254;

class ControlChannelTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    RuntimeTerminate();
    ASSERT_EQ(RivovInit(), NOERROR);
    Restart();
  }
  void TearDown() override {
    QueueClose(m_viewer);
    m_app.reset();
    RuntimeTerminate();
  }

  // A fresh application with its queue and first profile, and the viewer's handle on the
  // queue, in a data directory without a run.
  void Restart() {
    if (m_viewer) QueueClose(m_viewer);
    m_app.reset();
    std::filesystem::remove_all(data_dir_.File(CLIENT_RUN_FOLDER));
    m_app = std::make_unique<CHKSamrelApp>(CLIENT_BASE_FLAGS);
    ASSERT_EQ(m_app->OpenControlQueue(), NOERROR);
    m_app->CreateProfile();
    ASSERT_EQ(QueueOpen(kControlQueueName, 0, &m_viewer), NOERROR);
  }

  // Puts the messages as the viewer does (fixed length, NUL padded) and polls once.
  void Send(const std::vector<std::string>& messages) {
    for (const std::string& message : messages) {
      std::string padded = message;
      padded.resize(VIEWER_MESSAGE_LENGTH, '\0');
      ASSERT_EQ(QueuePut(m_viewer, 0xFFFF, padded.data(), VIEWER_MESSAGE_LENGTH, 0), NOERROR);
    }
    m_app->PollControlQueue();
  }

  std::unique_ptr<CHKSamrelApp> m_app;
  MQHANDLE m_viewer = 0;
};

TEST_F(ControlChannelTest, MessagesChangeTheRunAsTheirCommandAndFieldsSay) {
  struct Case {
    std::vector<std::string> messages;
    bool enabled;
    int32_t mode;  // -1: no current profile
    std::vector<std::string> filter;
  };
  const Case cases[] = {
      {{"enable,1,1,3"}, true, 3, {}},                               // the command in lower case
      {{"ENABLE,1,1"}, false, CLIENT_BASE_FLAGS, {}},                 // one field short
      {{"ENABLE,1,1,3,4"}, false, CLIENT_BASE_FLAGS, {}},             // one field too many
      {{"START,1,1,3"}, false, CLIENT_BASE_FLAGS, {}},                // no such command
      {{"ENABLE,1,1,65535"}, true, CLIENT_BASE_FLAGS, {}},            // the mode kept
      {{"ENABLE,1,1,3", "ENABLE,0,0,3"}, false, -1, {}},              // the run ended
      {{"ENABLE,1,1,3", "SETFILTER,a,b.nsf"}, true, 3, {}},           // a comma in the path
      {{"ENABLE,1,1,3", "SETFILTER,apps\\orders.nsf"}, true, 3, {"apps\\orders.nsf"}},
      {{"ENABLE,1,1,3", "SETFILTER,x.nsf", "ENABLE,1,0,2"}, true, 2, {"x.nsf"}},  // a second ENABLE
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.messages.back());
    Restart();
    Send(c.messages);
    EXPECT_EQ(m_app->IsEnabled(), c.enabled);
    EXPECT_EQ(RunMutexExists(), c.enabled);
    CLSProfileApp* profile = m_app->CurrentProfile();
    EXPECT_EQ(profile ? profile->mode : -1, c.mode);
    std::vector<std::string> filter;
    if (profile)
      for (const CKRVString& path : profile->filterDatabases) filter.emplace_back(path.GetText());
    EXPECT_EQ(filter, c.filter);
  }
}

TEST_F(ControlChannelTest, FinalizeWritesTheSnapshotInTheReportFolderAndEndsTheRun) {
  // The last field, and the separator the viewer joins the folder and the name with.
  const std::pair<const char*, const char*> cases[] = {{"0", "/"}, {"7", "/"}, {"0", "\\"}};
  for (const auto& [last, separator] : cases) {
    SCOPED_TRACE(std::string(last) + separator);
    const std::string name = std::string("report") + last + (*separator == '/' ? "" : "-back") + ".qvf";
    const std::string path = data_dir_.File(name);
    Send({"ENABLE,1,1,3", "SETFILTER,orders.nsf"});
    ASSERT_TRUE(RunMutexExists());
    CLSProfileApp* profile = m_app->CurrentProfile();
    ASSERT_NE(profile, nullptr);
    profile->EnterFunction(0x12345678, 7);
    profile->ExitFunction();
    Send({"FINALIZERUN," + data_dir_.path() + separator + name + "," + last});
    EXPECT_FALSE(m_app->IsEnabled());
    EXPECT_FALSE(RunMutexExists());
    EXPECT_EQ(m_app->CurrentProfile(), nullptr);
    CProfileResults results;
    EXPECT_EQ(results.LoadSnapshotFile(path.c_str()).status, SnapshotStatus::Ok) << last;
    ASSERT_EQ(results.GetCalls().size(), 1u);
  }
}

// FINALIZERUN may name only a ".qvf" file directly in the report folder (the data directory
// here); the run ends all the same.
TEST_F(ControlChannelTest, FinalizeOutsideTheReportFolderWritesNothing) {
  std::filesystem::create_directory(data_dir_.File("elsewhere"));
  const std::string refused[] = {data_dir_.File("elsewhere/report.qvf"),   data_dir_.File("report.txt"),
                                 data_dir_.File("elsewhere/../report.qvf"), "report.qvf",
                                 data_dir_.path() + "\\elsewhere\\report.qvf", data_dir_.File("elsewhere\\report.qvf")};
  for (const std::string& path : refused) {
    SCOPED_TRACE(path);
    Send({"ENABLE,1,1,3", "FINALIZERUN," + path + ",0"});
    for (const std::string& written : {path, data_dir_.File("report.qvf"), data_dir_.File("elsewhere/report.qvf")})
      EXPECT_FALSE(std::filesystem::exists(written)) << written;
    EXPECT_FALSE(m_app->IsEnabled());
    EXPECT_FALSE(RunMutexExists());
  }
}

// A link at the snapshot's name is replaced by the snapshot, never written through.
TEST_F(ControlChannelTest, FinalizeDoesNotWriteThroughALink) {
  std::filesystem::create_directory(data_dir_.File("elsewhere"));
  const std::string kept = data_dir_.File("elsewhere/kept.txt");
  std::ofstream(kept) << "keep";
  const std::string path = data_dir_.File("report.qvf");
  std::filesystem::create_symlink(kept, path);
  Send({"ENABLE,1,1,3", "FINALIZERUN," + path + ",0"});
  std::ifstream in(kept);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "keep");
  EXPECT_FALSE(std::filesystem::is_symlink(path));
}

TEST_F(ControlChannelTest, TheWorkerPollsWhileTheRunLasts) {
  Send({"ENABLE,1,1,3"});
  QueuePut(m_viewer, 0xFFFF, "SETFILTER,late.nsf", 18, 0);
  const auto filtered = [&] {
    m_app->Lock();
    const bool set = m_app->CurrentProfile() && !m_app->CurrentProfile()->filterDatabases.empty();
    m_app->Unlock();
    return set;
  };
  for (int i = 0; i < 50 && !filtered(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(filtered());
  QueuePut(m_viewer, 0xFFFF, "ENABLE,0,0,3", 12, 0);
  for (int i = 0; i < 50 && m_app->IsEnabled(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(m_app->IsEnabled());
}

// Two programs of one client (two applications here; the second polls no queue, so each
// message goes to the first): the one that takes ENABLE stores the run, the other joins it
// with its mode and filter, hands in what it measured when its agent's call returns, and
// leaves when the first finishes the run with both parts merged.
TEST_F(ControlChannelTest, ARunIsTheDataDirectorysAndEveryProgramTakesPart) {
  {
    CHKSamrelApp second(CLIENT_BASE_FLAGS);
    EXPECT_EQ(second.OpenControlQueue(), NOERROR) << "the queue another program made";
  }
  CHKSamrelApp other(CLIENT_BASE_FLAGS);
  other.CreateProfile();
  Send({"ENABLE,1,1,1", "SETFILTER,orders.nsf"});
  other.FollowStoredRun();
  ASSERT_TRUE(other.IsEnabled());
  EXPECT_EQ(other.CurrentProfile()->mode, 1);
  ASSERT_EQ(other.CurrentProfile()->filterDatabases.size(), 1u);
  EXPECT_STREQ(other.CurrentProfile()->filterDatabases[0], "orders.nsf");
  for (CHKSamrelApp* app : {m_app.get(), &other}) {
    app->CurrentProfile()->EnterFunction(0x12345678, 7);
    app->CurrentProfile()->ExitFunction();
  }
  other.RootCallReturned();
  EXPECT_TRUE(other.CurrentProfile()->data.GetRootCalls().empty()) << "handed in";
  const std::string report = data_dir_.File("report.qvf");
  Send({"FINALIZERUN," + report + ",0"});
  other.FollowStoredRun();
  EXPECT_FALSE(other.IsEnabled());
  EXPECT_FALSE(RunMutexExists());
  CProfileResults results;
  ASSERT_EQ(results.LoadSnapshotFile(report.c_str()).status, SnapshotStatus::Ok);
  EXPECT_EQ(results.GetCalls().size(), 2u);
  EXPECT_TRUE(std::filesystem::is_empty(data_dir_.File(CLIENT_RUN_FOLDER)));
}

// A program that starts while a run is on joins it; ENABLE with 0 ends it for every program.
TEST_F(ControlChannelTest, AProgramStartedDuringARunJoinsItUntilItEnds) {
  Send({"ENABLE,1,1,3"});
  CHKSamrelApp later(CLIENT_BASE_FLAGS);
  later.CreateProfile();
  later.FollowStoredRun();
  EXPECT_TRUE(later.IsEnabled());
  Send({"ENABLE,0,0,3"});
  later.FollowStoredRun();
  EXPECT_FALSE(later.IsEnabled());
  EXPECT_FALSE(RunMutexExists());
}

}  // namespace
