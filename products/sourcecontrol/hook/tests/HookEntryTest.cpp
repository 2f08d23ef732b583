// The hook's entries: the names it exports, the ping and the About box, the task
// exclusion list and the start-up lines of a server, in this process and in a child.
#include <filesystem>
#include <set>
#include <string>

#include "core/about/KRVNDialogsAbout.h"
#include "ChildProcess.h"
#include "core/about/SuiteLibraryProtocol.h"
#include "exported_names.h"
#include "HookFixture.h"
#include "HookStartup.h"

namespace {

using HookEntry = HookFixture;

std::string LibraryPath() { return TestProgramFolder() + "/libnhknolva.so"; }

// Runs the child program beside the test as `task` (its first argument, which names the
// task) with `dataDir` as its data directory; its exit code.
int RunChildAs(const std::string& task, const std::string& dataDir) {
  return WaitForChild(SpawnChild("nhknolva_server_child", {task}, dataDir));
}

TEST(HookLibrary, ExportsOnlyTheHookEntriesTheWatchQuestionAndTheVersion) {
  EXPECT_EQ(win::testkit::ExportedNames(LibraryPath()),
            (std::set<std::string>{"GetFileVersion", "_GetFileVersion$4", "HookDbStampRivov", "HookNoteOpen",
                                   "HookNoteUpdate", "MainEntryPoint", "NOLVANoteIsWatched"}));
}

TEST_F(HookEntry, ThePingIsAnsweredAndTheAboutBoxListsTheHook) {
  Start(KIT_TYPE_CLIENT);
  DbClose(rivov::testkit::CreateDatabase("names.nsf"));
  EXPECT_EQ(PingHook(HOOK_MARKER_SOURCE_CONTROL, HOOK_REQUEST_PING), HOOK_REPLY_DONE);
  EXPECT_EQ(PingHook(HOOK_MARKER_SOURCE_CONTROL, 7), MSG_HOOK_UNKNOWN_REQUEST);
  EXPECT_EQ(PingHook(HOOK_MARKER_SNAPSHOT), MSG_HOOK_NOT_LOADED);
  const std::u16string text = CKRVNDialogsAbout::SystemInfoText(false);
  EXPECT_NE(text.find(u"Korvane Nolva! Hook Edition 35 (35.0.3) Build cc0ec6da (loaded)\r\n"), std::u16string::npos)
      << std::string(text.begin(), text.end());
}

// Entries are split at commas only: a blank stays part of the entry after it.
TEST(TaskExclusion, ComparesWholeEntries) {
  const struct {
    const char* task;
    std::vector<const char*> list;
    bool excluded;
  } cases[] = {
      {"AMGR", {"AMGR", "HTTP"}, true},
      {"HTTP", {"AMGR", "HTTP"}, true},
      {"HTTP", {"AMGR", " HTTP"}, false},
      {"SERVER", {"AMGR", "HTTP"}, false},
      {"C:\\bin\\AMGR.EXE", {"AMGR"}, true},
  };
  for (const auto& c : cases) {
    const std::vector<CKRVString> list(c.list.begin(), c.list.end());
    EXPECT_EQ(IsTaskExcluded(CKRVString(c.task), list), c.excluded) << c.task;
  }
}

// The test program's task is "HKNOLVA_TESTS".
TEST_F(HookEntry, AnExcludedTaskInstallsNothing) {
  const struct {
    const char* value;
    bool installed;
  } cases[] = {{"hknolva_tests,HTTP", false}, {"AMGR,HKNOLVA_TESTS", false}, {"AMGR, HKNOLVA_TESTS", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Start(KIT_TYPE_CLIENT, {}, std::string("ExcludeTasks=") + c.value + "\n");
    EXPECT_EQ(Text(Form("Order"), CHECK_OUT_OWNER_ITEM), c.installed ? ANN : "");
    Stop();
  }
}

// Only a server writes start-up lines; other tasks than SERVER can turn them off.
TEST_F(HookEntry, StartUpLinesOfAServer) {
  const struct {
    int kit;
    const char* section;
    bool written;
  } cases[] = {{KIT_TYPE_SERVER, "", true},
               {KIT_TYPE_SERVER, "No_Startup_Logging=1\n", false},
               {KIT_TYPE_SERVER, "NO_Logging_All=1\n", false},
               {KIT_TYPE_CLIENT, "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    Start(c.kit, {}, c.section);
    const std::string log = ConsoleLog();
    EXPECT_EQ(log.find("Nolva Server Hook started. (HKNOLVA Edition 35 (35.0.3) Build cc0ec6da)") != std::string::npos,
              c.written);
    EXPECT_EQ(log.find("Nolva Server Hook: Config File not found.") != std::string::npos, c.written);
    EXPECT_EQ(log.find("not enforced"), std::string::npos) << log;  // the server has its name
    Stop();
  }
}

// A process started as the server writes its lines even with No_Startup_Logging; another
// task on the same server does not.
TEST_F(HookEntry, AServerProcessWritesItsStartUpLines) {
  const struct {
    const char* program;
    bool written;
  } cases[] = {{"nserver", true}, {"namgr", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    std::ofstream(data_dir_.File("korvane.ini")) << "[NOLVA]\nNo_Startup_Logging=1\n";
    ASSERT_EQ(EnvironmentSetInt("KitType", KIT_TYPE_SERVER), NOERROR);
    ASSERT_EQ(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "nhknolva"), NOERROR);
    ASSERT_EQ(RunChildAs(c.program, data_dir_.path()), 0);
    const std::string log = ConsoleLog();
    EXPECT_EQ(log.find("Nolva Server Hook started. (HKNOLVA Edition 35 (35.0.3) Build cc0ec6da)") != std::string::npos,
              c.written)
        << log;
    EXPECT_EQ(log.find("Nolva Server Hook: Config File not found.") != std::string::npos, c.written);
    std::filesystem::remove(data_dir_.File("console.log"));
  }
}

}  // namespace
