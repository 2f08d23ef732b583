// ShutdownRivov on an install session with a client process named rivov2.exe whose main
// window lives in the window double: closed on request, declined by the user, a window
// that stays, a client that cannot be awaited, and data without its separator.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "InstallFolder.h"
#include "ShutdownRivov.h"
#include "errhandlingapi.h"
#include "foreign_windows.h"
#include "win/installer_session.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kYes = 6;
constexpr int kNo = 7;
constexpr DWORD kQuestion = 0x03000024;
constexpr DWORD kWarning = 0x03000030;
constexpr const char16_t* kData = u"Close the Rivov client now?#~Setup cannot go on while the client runs.";
constexpr const char16_t* kRetryLine = u"ShutdownRivov: TerminateApp timed out, retrying...";

// A running client: a sleeping program started under the name rivov2.exe.
class ClientProcess {
 public:
  ClientProcess() {
    const auto link = folder_.path() / "rivov2.exe";
    std::filesystem::create_symlink("/bin/sleep", link);
    const std::string program = link.string();
    char* arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>("60"), nullptr};
    EXPECT_EQ(posix_spawn(&pid_, program.c_str(), nullptr, nullptr, arguments, environ), 0);
  }
  ~ClientProcess() { End(); }

  DWORD id() const { return static_cast<DWORD>(pid_); }
  bool Runs() const { return pid_ > 0 && kill(pid_, 0) == 0; }
  void End() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  InstallFolder folder_;
  pid_t pid_ = -1;
};

// The client is found by its name machine-wide, so the tests that start or expect one take
// turns, across test processes too.
class ShutdownRivov : public ::testing::Test {
 protected:
  void SetUp() override {
    lock_ = open((std::filesystem::temp_directory_path() / "instova_rivov2_clients.lock").c_str(), O_CREAT | O_RDWR, 0600);
    ASSERT_GE(lock_, 0);
    ASSERT_EQ(flock(lock_, LOCK_EX), 0);
  }
  void TearDown() override {
    if (lock_ >= 0) close(lock_);
  }

 private:
  int lock_ = -1;
};

// Windows of the double whose closing ends the client, as a client's last window does.
class ClosingClientWindows : public ForeignWindows {
 public:
  explicit ClosingClientWindows(ClientProcess& client) : client_(client) {}
  bool Close(HWND window) override {
    const bool asked = ForeignWindows::Close(window);
    if (asked) client_.End();
    return asked;
  }

 private:
  ClientProcess& client_;
};

TEST_F(ShutdownRivov, ClosesTheClientsWindowsAndAwaitsItsEnd) {
  ClientProcess client;
  ClosingClientWindows windows(client);
  const HWND main = windows.Add(client.id(), u"swt_window0");
  windows.Add(client.id(), u"SunAwtFrame");  // not one of the client's main windows
  win::InstallerSession session;
  session.SetProperty(u"CustomActionData", kData);
  session.ScriptAnswers({kYes});
  EXPECT_EQ(instova::ShutdownRivov(session.handle()), 0u);
  EXPECT_THAT(windows.CloseRequests(), ElementsAre(main));
  ASSERT_EQ(session.Messages().size(), 1u);
  EXPECT_EQ(session.Messages()[0].type, kQuestion);
  EXPECT_EQ(session.Messages()[0].text, u"Close the Rivov client now?");
  EXPECT_FALSE(client.Runs());
}

TEST_F(ShutdownRivov, TheUserDecliningGetsTheWarningAndCancels) {
  struct Case {
    const char16_t* data;
    std::vector<int> answers;
    size_t questions;
  } cases[] = {
      {kData, {kNo}, 1},
      {u"#~Setup cannot go on while the client runs.", {}, 0},  // no question: declined at once
  };
  for (const Case& c : cases) {
    ClientProcess client;
    ForeignWindows windows;
    windows.Add(client.id(), u"SWT_Window0");
    win::InstallerSession session;
    session.SetProperty(u"CustomActionData", c.data);
    session.ScriptAnswers(c.answers);
    EXPECT_EQ(instova::ShutdownRivov(session.handle()), 1602u);
    const auto messages = session.Messages();
    ASSERT_EQ(messages.size(), c.questions + 1);
    EXPECT_EQ(messages.back().type, kWarning);
    EXPECT_EQ(messages.back().text, u"Setup cannot go on while the client runs.");
    EXPECT_THAT(windows.CloseRequests(), IsEmpty());
    EXPECT_TRUE(client.Runs());
  }
}

TEST_F(ShutdownRivov, WithoutAClientOrWithBadDataNothingIsAsked) {
  struct Case {
    const char16_t* data;
    UINT result;
    std::vector<std::u16string> logLines;
  } cases[] = {
      {kData, 0, {}},
      {u"Close the Rivov client now?", 1603, {u"Invalid Action Data: Close the Rivov client now?"}},
  };
  for (const Case& c : cases) {
    win::InstallerSession session;
    session.SetProperty(u"CustomActionData", c.data);
    EXPECT_EQ(instova::ShutdownRivov(session.handle()), c.result);
    EXPECT_EQ(session.LogLines(), c.logLines);
    EXPECT_EQ(session.Messages().size(), c.logLines.size());  // the log lines alone
  }
}

// The window ignores the close requests for 15 checks a second apart: the pass is logged
// and the user asked again.
TEST_F(ShutdownRivov, AWindowThatStaysIsRetriedAfterAskingAgain) {
  ClientProcess client;
  ForeignWindows windows;
  windows.Add(client.id(), u"SWT_Window0", ForeignWindows::kNeverCloses);
  win::InstallerSession session;
  session.SetProperty(u"CustomActionData", kData);
  session.ScriptAnswers({kYes, kNo});
  EXPECT_EQ(instova::ShutdownRivov(session.handle()), 1602u);
  EXPECT_THAT(session.LogLines(), ElementsAre(kRetryLine));
  std::vector<DWORD> types;
  for (const auto& message : session.Messages()) types.push_back(message.type);
  EXPECT_THAT(types, ElementsAre(kQuestion, 0x04000000u, kQuestion, kWarning));
}

// Only a client that has ended counts as gone when it cannot be opened for waiting.
ClientProcess* g_client = nullptr;
HANDLE DenyOpening(DWORD) {
  SetLastError(ERROR_ACCESS_DENIED);
  return nullptr;
}
HANDLE EndBeforeOpening(DWORD) {
  g_client->End();
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

TEST_F(ShutdownRivov, AClientThatCannotBeAwaitedFailsUnlessItHasEnded) {
  struct Case {
    instova::OpenProcessForWait open;
    UINT result;
    std::vector<std::u16string> logLines;
  } cases[] = {
      {DenyOpening, 1603, {u"ShutdownRivov: OpenProcess failed (5)"}},
      {EndBeforeOpening, 0, {}},
  };
  for (const Case& c : cases) {
    ClientProcess client;
    g_client = &client;
    win::InstallerSession session;
    session.SetProperty(u"CustomActionData", kData);
    session.ScriptAnswers({kYes});
    EXPECT_EQ(instova::ShutdownRivov(session.handle(), c.open), c.result);
    EXPECT_EQ(session.LogLines(), c.logLines);
  }
  g_client = nullptr;
}

}  // namespace
