// Each launcher as a real process against fixture product libraries: the command line
// reaches the run export unchanged, in the client's process (its workspace loaded); a
// missing library, workspace or export, a failed platform start and a failed window end
// the program with the table's messages and exit codes; a library planted in the current
// folder is never loaded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "LauncherFolder.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kProduct = "liblauncherproduct.so";
constexpr const char* kNoExport = "liblaunchernoexport.so";

struct Launcher {
  const char* program;
  const char* library;
  const char* caption;
  bool error1ShowsSystemError;  // variants A and A2
  const char* initFailed;       // the box for RivovInit answering 421
};

const Launcher kLaunchers[] = {
    {"nsamrel", "ndbsamrel.dll", "NSAMREL", true, "RivovInit failed( 421 )"},
    {"ntolmek", "ndbtolmek.dll", "Korvane Tolmek", true, "RivovInit failed( 421)"},
    {"nquessel", "ndbquessel.dll", "NQUESSEL", true, "RivovInit failed( 421)"},
    {"nqord", "ndbqord.dll", "NQORD", false, "RivovInit failed( 421)"},
    {"nnolva", "ndbnolva.dll", "NNOLVA", false, "RivovInit failed( 421 )"},
    {"npndx", "ndbdaxr.dll", "NPNDX", false, "RivovInit failed( 421 )"},
    {"nvarix", "ndbvarix.dll", "NVARIX", false, "RivovInit failed( 421)"},
};

std::string Box(const Launcher& launcher, const std::string& text) {
  return std::string("[box] ") + launcher.caption + ": " + text;
}

TEST(Launcher, PassesTheCommandLineUnchanged) {
  struct Line {
    const char* shellWords;
    const char* received;
  } lines[] = {
      {"\"a file.nsf\" -x  second", "\"a file.nsf\" -x second"},
      {"'\"a file.nsf\"' -x", "\"a file.nsf\" -x"},  // quotes given by a desktop or a script
      {"'\"plain.nsf\"'", "\"plain.nsf\""},
      {"a file.nsf", "a file.nsf"},
      {"''", "\"\""},
      {"", ""},
  };
  for (const Launcher& launcher : kLaunchers) {
    LauncherFolder folder(launcher.program);
    folder.PlantInProgramFolder(kProduct, launcher.library);
    for (const Line& line : lines) {
      const ToolRun run = folder.Run(line.shellWords);
      EXPECT_EQ(run.code, 0) << launcher.program << run.err;
      EXPECT_THAT(run.err, Not(HasSubstr("[box]"))) << launcher.program;
      std::string received;
      ASSERT_TRUE(folder.ProductReceived(received)) << launcher.program;
      EXPECT_EQ(received, line.received) << launcher.program;
      EXPECT_TRUE(folder.ProductSawWorkspace()) << launcher.program;
    }
  }
}

// The launchers are the desktop client: without its workspace library a product would run
// with nobody to answer it, so none is started.
TEST(Launcher, WithoutTheWorkspaceNoProductRuns) {
  for (const Launcher& launcher : kLaunchers) {
    LauncherFolder folder(launcher.program);
    folder.PlantInProgramFolder(kProduct, launcher.library);
    folder.LeaveOutOfPlatformFolder("libnrivovws.so");
    const ToolRun run = folder.Run("x.nsf");
    EXPECT_EQ(run.code, 1) << launcher.program;
    EXPECT_THAT(run.err, HasSubstr(Box(launcher, "Error 1: Could not load nrivovws.dll"))) << launcher.program;
    std::string received;
    EXPECT_FALSE(folder.ProductReceived(received)) << launcher.program;
  }
}

TEST(Launcher, MissingLibraryOrExportShowsItsErrorAndExitsOne) {
  for (const Launcher& launcher : kLaunchers) {
    LauncherFolder folder(launcher.program);
    ToolRun run = folder.Run("x.nsf");
    EXPECT_EQ(run.code, 1) << launcher.program;
    const std::string error1 = Box(launcher, std::string("Error 1: Could not load ") + launcher.library + "\n");
    if (launcher.error1ShowsSystemError)
      EXPECT_THAT(run.err, HasSubstr(error1 + "Error 7e: The specified module could not be found.")) << launcher.program;
    else
      EXPECT_THAT(run.err, AllOf(HasSubstr(error1), Not(HasSubstr("Error 7e")))) << launcher.program;

    folder.PlantInProgramFolder(kNoExport, launcher.library);
    run = folder.Run("x.nsf");
    EXPECT_EQ(run.code, 1) << launcher.program;
    EXPECT_THAT(run.err, HasSubstr(Box(launcher, std::string("Error 2: Could not load ") + launcher.library)));
  }
}

TEST(Launcher, AFailedPlatformStartIsShownAndEndsTheRunWithZero) {
  for (const Launcher& launcher : kLaunchers) {
    LauncherFolder folder(launcher.program);
    folder.PlantInProgramFolder(kProduct, launcher.library);
    const ToolRun run = folder.Run("x.nsf", "RIVOV_TEST_INIT_STATUS=421");
    EXPECT_EQ(run.code, 0) << launcher.program;
    EXPECT_THAT(run.err, HasSubstr(Box(launcher, std::string(launcher.initFailed) + "\n")));
    std::string received;
    EXPECT_FALSE(folder.ProductReceived(received)) << launcher.program;
  }
}

TEST(Launcher, OnlyNpndxGoesOnWithoutItsWindow) {
  const std::string preload = "LD_PRELOAD='" + (BuildFolder() / "liblaunchernowindow.so").string() + "'";
  for (const Launcher& launcher : kLaunchers) {
    LauncherFolder folder(launcher.program);
    folder.PlantInProgramFolder(kProduct, launcher.library);
    const ToolRun run = folder.Run("x.nsf", preload);
    EXPECT_EQ(run.code, 0) << launcher.program;
    EXPECT_THAT(run.err, Not(HasSubstr("[box]"))) << launcher.program;
    std::string received;
    EXPECT_EQ(folder.ProductReceived(received), std::string(launcher.program) == "npndx") << launcher.program;
  }
}

// A library of the product's name in the current folder is never run: the program's folder
// and the suite's library folder are the only places searched.
TEST(Launcher, NeverLoadsALibraryFromTheCurrentFolder) {
  for (const Launcher& launcher : kLaunchers) {
    LauncherFolder folder(launcher.program);
    folder.PlantInCurrentFolder(kProduct, launcher.library);
    const ToolRun run = folder.Run("x.nsf");
    EXPECT_EQ(run.code, 1) << launcher.program;
    EXPECT_THAT(run.err, HasSubstr(Box(launcher, "Error 1: Could not load ")));
    std::string received;
    EXPECT_FALSE(folder.ProductReceived(received)) << launcher.program;
  }
}

}  // namespace
