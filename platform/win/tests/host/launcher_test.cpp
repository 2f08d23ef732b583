// The launcher check: a process with no display runs a launcher's sequence; a missing
// library or entry shows its error box through the box service's sink and exits 1.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "child_process.h"
#include "test_folder.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct LauncherRun {
  int exitCode;
  std::string errors;  // what the box sink wrote
};

// Runs the launcher without a display, with the product library and entry named.
LauncherRun RunLauncher(const TestFolder& folder, const std::string& library, const std::string& entry,
                        const std::string& arguments) {
  const std::string errors = (folder.path() / "errors.txt").string();
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY HOST_LAUNCHER_LIBRARY='" + library +
                              "' HOST_LAUNCHER_ENTRY='" + entry + "' HOST_PRODUCT_OUTPUT='" +
                              (folder.path() / "product.txt").string() + "' '" + ProgramBeside("host_launcher") +
                              "' " + arguments + " 2>'" + errors + "'";
  const int status = std::system(command.c_str());
  std::ifstream in(errors);
  std::stringstream text;
  text << in.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

TEST(Launcher, RunsTheProductWithTheCommandLineAfterTheProgramName) {
  TestFolder folder;
  const LauncherRun run = RunLauncher(folder, "hostproduct.dll", "RunHostProduct", "\"a file.qvf\" -x");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_THAT(run.errors, Not(HasSubstr("[box]")));
  std::ifstream product(folder.path() / "product.txt");
  std::string received;
  std::getline(product, received);
  EXPECT_EQ(received, "\"a file.qvf\" -x");
}

TEST(Launcher, MissingLibraryOrEntryShowsItsErrorBoxAndExitsOne) {
  TestFolder folder;
  struct Case {
    const char* library;
    const char* entry;
    const char* box;
  } cases[] = {
      {"absentproduct.dll", "RunHostProduct", "[box] Host Launcher: Error 1"},
      {"hostproduct.dll", "RunAbsent", "[box] Host Launcher: Error 2"},
  };
  for (const auto& c : cases) {
    const LauncherRun run = RunLauncher(folder, c.library, c.entry, "x.qvf");
    EXPECT_EQ(run.exitCode, 1) << c.box;
    EXPECT_THAT(run.errors, HasSubstr(c.box));
  }
}

}  // namespace
