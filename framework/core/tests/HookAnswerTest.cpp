// The hooks' answer to a ping, on its own and through the platform with two fixture hooks
// (the source-control one, which toggles its suspend flag, and the profiler's, which knows
// only the ping), as the client's ping sees them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/entry/HookAnswer.h"
#include "data_dir.h"
#include "entry_fixture.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

namespace {

uint32_t g_handled = 0;
uint32_t CountingHandler(uint32_t request) {
  g_handled = request;
  return 5;
}

TEST(HookAnswer, OnlyTheOwnMarkerIsAnsweredAndOtherRequestsGoToTheHook) {
  const struct {
    const char* item;
    uint16_t length;
    uint32_t request;
    HookRequestProc handler;
    STATUS answer;
    uint32_t reply;  // 99 when untouched
  } cases[] = {
      {HOOK_MARKER_SOURCE_CONTROL, 16, HOOK_REQUEST_PING, nullptr, HOOK_PING_ANSWER, HOOK_REPLY_DONE},
      {HOOK_MARKER_SOURCE_CONTROL, 16, HOOK_REQUEST_TOGGLE_SUSPEND, CountingHandler, HOOK_PING_ANSWER, 5},
      {HOOK_MARKER_SOURCE_CONTROL, 16, HOOK_REQUEST_TOGGLE_SUSPEND, nullptr, HOOK_PING_ANSWER,
       MSG_HOOK_UNKNOWN_REQUEST},
      {HOOK_MARKER_PROFILER, 15, HOOK_REQUEST_PING, CountingHandler, 0, 99},
      {HOOK_MARKER_SOURCE_CONTROL, 15, HOOK_REQUEST_PING, nullptr, 0, 99},  // a prefix of the marker
      {"$HKNOLVA_MESSAGES", 17, HOOK_REQUEST_PING, nullptr, 0, 99},
  };
  for (const auto& c : cases) {
    HookPingValue value{c.request, 99};
    g_handled = 0;
    EXPECT_EQ(AnswerHookPing(HOOK_MARKER_SOURCE_CONTROL, c.item, c.length, &value, sizeof value, c.handler), c.answer)
        << c.item << " " << c.length << " " << c.request;
    EXPECT_EQ(value.reply, c.reply) << c.item << " " << c.request;
    EXPECT_EQ(g_handled, c.handler == CountingHandler && c.answer ? c.request : 0u);
  }
  // A value too short for a ping is not one.
  uint32_t shortValue = 0;
  EXPECT_EQ(AnswerHookPing(HOOK_MARKER_SOURCE_CONTROL, HOOK_MARKER_SOURCE_CONTROL, 16, &shortValue, 4, nullptr), 0);
}

class HookPingThroughThePlatform : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    DbClose(rivov::testkit::CreateDatabase("names.nsf"));
    RuntimeTerminate();  // a start reads the hook list afresh
    // The profiler's hook sees every stamp first and must pass the others' pings on.
    ASSERT_EQ(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "krvcorefixprofhook,krvcorefixnolvahook"), 0);
    ASSERT_EQ(RivovInit(), 0);
    m_profiler = Loaded("libkrvcorefixprofhook.so");
    m_sourceControl = Loaded("libkrvcorefixnolvahook.so");
    ASSERT_TRUE(m_profiler && m_sourceControl) << "the platform did not load the hooks";
  }
  void TearDown() override {
    Set(m_profiler, 0, 0);
    Set(m_sourceControl, 0, 0);
    dlclose(m_profiler);
    dlclose(m_sourceControl);
    EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "");
    RuntimeTerminate();
  }
  static void* Loaded(const std::string& file) {
    const std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    return dlopen((folder + "/" + file).c_str(), RTLD_NOW | RTLD_NOLOAD);
  }
  static void Set(void* hook, STATUS othersAnswer, STATUS answerFlags) {
    reinterpret_cast<EntryHookSetProc>(dlsym(hook, "EntryHookSet"))(othersAnswer, answerFlags);
  }
  bool Suspended() const { return reinterpret_cast<EntryHookSuspendedProc>(dlsym(m_sourceControl, "EntryHookSuspended"))(); }

  void* m_profiler = nullptr;
  void* m_sourceControl = nullptr;
};

TEST_F(HookPingThroughThePlatform, EachHookAnswersItsOwnMarker) {
  EXPECT_EQ(PingHook(HOOK_MARKER_SOURCE_CONTROL), HOOK_REPLY_DONE);
  EXPECT_EQ(PingHook(HOOK_MARKER_PROFILER), HOOK_REPLY_DONE);
  EXPECT_EQ(PingHook(HOOK_MARKER_PROFILER, HOOK_REQUEST_TOGGLE_SUSPEND), MSG_HOOK_UNKNOWN_REQUEST);
  EXPECT_EQ(PingHook(HOOK_MARKER_SOURCE_CONTROL, 7), MSG_HOOK_UNKNOWN_REQUEST);
  for (STATUS flags : {0x4000, 0x8000, 0xC000}) {  // only the low 14 bits of the answer count
    Set(m_sourceControl, 0, flags);
    EXPECT_EQ(PingHook(HOOK_MARKER_SOURCE_CONTROL), HOOK_REPLY_DONE) << flags;
  }
}

TEST_F(HookPingThroughThePlatform, TwoTogglesLeaveTheSuspendFlagAsItWas) {
  ASSERT_FALSE(Suspended());
  EXPECT_EQ(PingHook(HOOK_MARKER_SOURCE_CONTROL, HOOK_REQUEST_TOGGLE_SUSPEND), HOOK_REPLY_DONE);
  EXPECT_TRUE(Suspended());
  EXPECT_EQ(PingHook(HOOK_MARKER_SOURCE_CONTROL, HOOK_REQUEST_TOGGLE_SUSPEND), HOOK_REPLY_DONE);
  EXPECT_FALSE(Suspended());
}

TEST_F(HookPingThroughThePlatform, AMarkerNobodyAnswersIsNotLoadedWhateverTheStampAnswered) {
  // The first hook lets the snapshot marker through (the stamp of no notes succeeds), or
  // refuses it with a status, one that differs from the answer in a low bit included.
  for (STATUS refusal : {STATUS(0), STATUS(STATUS_FILE_NOT_FOUND), STATUS(0x8000 | STATUS_FILE_NOT_FOUND),
                         STATUS(HOOK_PING_ANSWER ^ 1), STATUS(0x4000 | (HOOK_PING_ANSWER ^ 0x100))}) {
    Set(m_profiler, refusal, 0);
    EXPECT_EQ(PingHook(HOOK_MARKER_SNAPSHOT), MSG_HOOK_NOT_LOADED) << refusal;
  }
}

// In a data directory without an address book the loaded hooks answer as they do with one.
TEST_F(HookPingThroughThePlatform, WithoutAnAddressBookTheHooksAnswerAllTheSame) {
  std::filesystem::remove(data_dir_.File("names.nsf"));
  EXPECT_EQ(PingHook(HOOK_MARKER_SOURCE_CONTROL), HOOK_REPLY_DONE);
  EXPECT_EQ(PingHook(HOOK_MARKER_PROFILER), HOOK_REPLY_DONE);
  EXPECT_EQ(PingHook(HOOK_MARKER_SNAPSHOT), MSG_HOOK_NOT_LOADED);
  EXPECT_EQ(PingHook(HOOK_MARKER_SOURCE_CONTROL, HOOK_REQUEST_TOGGLE_SUSPEND), HOOK_REPLY_DONE);
  EXPECT_TRUE(Suspended());
  EXPECT_EQ(PingHook(HOOK_MARKER_SOURCE_CONTROL, HOOK_REQUEST_TOGGLE_SUSPEND), HOOK_REPLY_DONE);
  EXPECT_FALSE(std::filesystem::exists(data_dir_.File("names.nsf")));
}

}  // namespace
