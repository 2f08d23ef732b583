// instova exports exactly its custom actions.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "exported_names.h"

namespace {

TEST(InstovaLibrary, ExportsExactlyTheCustomActions) {
  // Resolved from the running test's own executable, so the current folder does not matter.
  const std::string library = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/libinstova.so";
  // Comparing whole sets makes an extra export fail just as a missing one does.
  EXPECT_EQ(win::testkit::ExportedNames(library),
            (std::set<std::string>{"ExecuteAndWait", "FormatRivovPaths", "SetNRivovDllBits", "SetRivovExeDirHasFramework",
                                   "SetPre32ProductsInstalled", "ShutdownRivov"}));
}

}  // namespace
