// The hook's entries as the suite's libraries see them: the ping through the platform, a
// server where the hook registers nothing, the About box, and the names it exports.
#include <filesystem>
#include <set>
#include <string>

#include "SnapshotHookFixture.h"
#include "core/about/KRVNDialogsAbout.h"
#include "core/about/SuiteLibraryProtocol.h"
#include "exported_names.h"

namespace tolmek_test {
namespace {

using HookEntry = SnapshotHookTest;

TEST_F(HookEntry, InAClientThePingIsAnsweredAndTheAboutBoxListsTheHook) {
  Start();
  EXPECT_EQ(PingHook(HOOK_MARKER_SNAPSHOT, HOOK_REQUEST_PING), HOOK_REPLY_DONE);
  EXPECT_EQ(PingHook(HOOK_MARKER_SNAPSHOT, HOOK_REQUEST_TOGGLE_SUSPEND), MSG_HOOK_UNKNOWN_REQUEST);
  EXPECT_EQ(PingHook(HOOK_MARKER_SOURCE_CONTROL), MSG_HOOK_NOT_LOADED);
  const std::u16string text = CKRVNDialogsAbout::SystemInfoText(false);
  EXPECT_NE(text.find(u"Korvane Tolmek Hook Edition 35 (35.0.3) Build cc0ec6da (loaded)\r\n"), std::u16string::npos)
      << std::string(text.begin(), text.end());
}

TEST_F(HookEntry, OnAServerTheHookRegistersNothing) {
  Start("", 2);
  EXPECT_EQ(PingHook(HOOK_MARKER_SNAPSHOT), MSG_HOOK_NOT_LOADED);
  EXPECT_EQ(SaveText(AddForm("Order", "v1"), "$Fields", "v2"), NOERROR);
  EXPECT_TRUE(Snapshots().empty());
}

TEST(HookLibrary, ExportsOnlyTheHookEntriesAndTheVersion) {
  const std::string library =
      std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/libnhktolmek.so";
  EXPECT_EQ(win::testkit::ExportedNames(library),
            (std::set<std::string>{"GetFileVersion", "_GetFileVersion$4", "HookDbStampRivov", "HookNoteUpdate",
                                   "MainEntryPoint"}));
}

}  // namespace
}  // namespace tolmek_test
