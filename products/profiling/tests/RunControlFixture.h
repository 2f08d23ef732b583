// The run control's test bench: a database, a snapshot to show, and the hook's side of the
// control channel played in this process (its queue read back, its run mutex held).
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SamrelFixture.h"
#include "afxdriver.h"
#include "common/SnapshotFile.h"
#include "core/entry/ProgressUICallback.h"
#include "core/hostui/HostUICallback.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"
#include "synchapi.h"
#include "viewer/DbsamrelApp.h"

namespace samrel_test {

// The hook's queue: created here, what the viewer put on it read back as texts.
class HookQueue {
 public:
  HookQueue() {
    EXPECT_EQ(QueueCreate(SAMREL_CONTROL_QUEUE, 0, 0, nullptr, 0), NOERROR);
    EXPECT_EQ(QueueOpen(SAMREL_CONTROL_QUEUE, 0, &m_queue), NOERROR);
  }
  ~HookQueue() { QueueClose(m_queue); }
  HookQueue(const HookQueue&) = delete;
  HookQueue& operator=(const HookQueue&) = delete;

  // The messages waiting, each up to its NUL; every one must have the viewer's length.
  std::vector<std::string> Take() {
    std::vector<std::string> messages;
    char buffer[QUEUE_MESSAGE_MAX + 1];
    QueueGet(m_queue, buffer, sizeof buffer,
             [](const char* text, uint16_t length, void* context) -> STATUS {
               EXPECT_EQ(length, SAMREL_MESSAGE_LENGTH);
               static_cast<std::vector<std::string>*>(context)->emplace_back(text, strnlen(text, length));
               return STATUS_QUEUE_GO_ON;
             },
             &messages);
    return messages;
  }

 private:
  MQHANDLE m_queue = 0;
};

// An active run, as the hook shows it: the run mutex held until released.
class HeldRunMutex {
 public:
  HeldRunMutex() : m_mutex(CreateMutexW(nullptr, TRUE, reinterpret_cast<LPCWSTR>(SAMREL_RUN_MUTEX))) {}
  ~HeldRunMutex() { Release(); }
  HeldRunMutex(const HeldRunMutex&) = delete;
  HeldRunMutex& operator=(const HeldRunMutex&) = delete;
  void Release() {
    if (!m_mutex) return;
    ReleaseMutex(m_mutex);
    CloseHandle(m_mutex);
    m_mutex = nullptr;
  }

 private:
  HANDLE m_mutex;
};

// The user's configuration folder (the registry every run writes the file type to) moved
// into the test's data directory while the object lives.
class ConfigFolderScope {
 public:
  explicit ConfigFolderScope(const std::string& folder) {
    if (const char* previous = std::getenv(kVariable)) m_previous = previous;
    setenv(kVariable, folder.c_str(), 1);
  }
  ~ConfigFolderScope() {
    if (m_previous.empty()) unsetenv(kVariable);
    else setenv(kVariable, m_previous.c_str(), 1);
  }
  ConfigFolderScope(const ConfigFolderScope&) = delete;
  ConfigFolderScope& operator=(const ConfigFolderScope&) = delete;

 private:
  static constexpr char kVariable[] = "XDG_CONFIG_HOME";
  std::string m_previous;
};

class RunControlTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    config_ = std::make_unique<ConfigFolderScope>(data_dir_.path());
    RivovTestSetWorkspaceLoaded(1);  // as in the client: boxes are the framework's own
    DbClose(rivov::testkit::CreateDatabase("orders.nsf", "Orders"));
    DbClose(rivov::testkit::CreateDatabase("names.nsf"));  // the address book the hook ping stamps
  }
  void TearDown() override {
    RivovTestSetWorkspaceLoaded(0);
    config_.reset();
    PlatformTest::TearDown();
  }

  // A snapshot of one call of `procedure` at `path`.
  void WriteSnapshot(const std::string& path, char procedure = 'P') {
    const auto record = Module(static_cast<uint32_t>(procedure));
    ASSERT_TRUE(WriteSnapshotBytes(path.c_str(),
                                   EncodeSnapshot(1000, {record.get()}, Owned(Call(procedure, 100)), {})));
  }
  // The procedure names the results window lists.
  std::vector<std::string> Listed() {
    std::vector<std::string> names;
    CFunctionCallList& list = app_.Results().GetFunctionList();
    for (int row = 0; row < list.GetItemCount(); ++row)
      names.push_back(list.GetAggregate(row)->procedure->procedureName.GetText());
    return names;
  }

  // Boxes go through the products' callback, as inside a run of the library.
  CKRVHostUIScope callbacks_{ProgressUICallback};
  std::unique_ptr<ConfigFolderScope> config_;
  CDbsamrelApp app_;
};

}  // namespace samrel_test
