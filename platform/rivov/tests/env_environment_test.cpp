// rivov.ini variables and the data directory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>

#include "rivov/environment.h"
#include "rivov/status.h"
#include "rivov/test_controls.h"
#include "runtime_data_dir.h"

using EnvTest = DataDirTest;

TEST_F(EnvTest, AbsentIsToldApartFromEmpty) {
  char value[52] = "junk";
  // The return value says whether the variable exists, since the text is empty in both cases. The
  // junk shows that the buffer is cleared for an absent one.
  EXPECT_EQ(EnvironmentGetText("MailServer", value, sizeof value), 0);
  EXPECT_STREQ(value, "");
  // The integer call has no such signal: an absent variable reads as 0.
  EXPECT_EQ(EnvironmentGetInt("KitType"), 0);

  ASSERT_EQ(EnvironmentSetText("MailServer", ""), NOERROR);
  EXPECT_EQ(EnvironmentGetText("MailServer", value, sizeof value), 1);
  EXPECT_STREQ(value, "");
  ASSERT_EQ(EnvironmentSetText("MailServer", "CN=Mail/O=Org"), NOERROR);
  EXPECT_EQ(EnvironmentGetText("MAILSERVER", value, sizeof value), 1);
  EXPECT_STREQ(value, "CN=Mail/O=Org");
  // Five bytes hold "CN=M" and the terminator. A text that is too long is cut and still returns 1,
  // so the return value doesn't reveal the cut.
  char small[5];
  EXPECT_EQ(EnvironmentGetText("mailserver", small, sizeof small), 1);
  EXPECT_STREQ(small, "CN=M");
}

TEST_F(EnvTest, WritesKeepTheRestOfTheFile) {
  WriteFile("rivov.ini", "[Rivov]\r\n; comment\r\nKitType=2\r\nNAMES=names.nsf,other.nsf\r\nEmpty=\r\n");
  EXPECT_EQ(EnvironmentGetInt("KitType"), 2);
  // A value that isn't a number also reads as 0.
  EXPECT_EQ(EnvironmentGetInt("NAMES"), 0);
  // The line is replaced where it stands and takes the caller's spelling, "kittype". The new
  // Location goes to the end, other lines keep their order, and CRLF endings come out as LF.
  ASSERT_EQ(EnvironmentSetInt("kittype", 1), NOERROR);
  ASSERT_EQ(EnvironmentSetText("Location", "Office,8f6,"), NOERROR);
  EXPECT_EQ(ReadFile("rivov.ini"),
            "[Rivov]\n; comment\nkittype=1\nNAMES=names.nsf,other.nsf\nEmpty=\nLocation=Office,8f6,\n");
  EXPECT_FALSE(std::filesystem::exists(Path("rivov.ini.tmp")));
}

// The file rewritten in place behind the calls, to the same size: at once (under the same
// time stamp, perhaps) and after it settled.
TEST_F(EnvTest, ChangesBehindTheCallsAreSeen) {
  // Both contents have the same length, so the size can't show the change. With 0 ms the rewrite
  // may share the first one's time stamp; with 150 ms the cached state has had time to settle.
  for (int settle : {0, 150}) {
    WriteFile("rivov.ini", "[Rivov]\nKitType=1\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(settle));
    EXPECT_EQ(EnvironmentGetInt("KitType"), 1) << settle;
    WriteFile("rivov.ini", "[Rivov]\nKitType=2\n");
    EXPECT_EQ(EnvironmentGetInt("KitType"), 2) << settle;
  }
}

TEST_F(EnvTest, SettingsCannotSmuggleInOtherVariables) {
  // Written as is, this value would start a new line and set KitType. The last check of this test
  // shows that nothing got through.
  EXPECT_EQ(EnvironmentSetText("Name", "x\nKitType=2"), STATUS_ARGUMENT_INVALID);
  EXPECT_EQ(EnvironmentSetText("Kit=Type", "2"), STATUS_ARGUMENT_INVALID);
  EXPECT_EQ(EnvironmentSetText("", "2"), STATUS_ARGUMENT_INVALID);
  EXPECT_EQ(EnvironmentSetText("Name", nullptr), STATUS_ARGUMENT_INVALID);
  EXPECT_EQ(EnvironmentGetInt("KitType"), 0);
}

TEST_F(EnvTest, DataDirectoryChoices) {
  char dir[260];
  // The returned length leaves out the terminator. A buffer of exactly that length therefore has
  // no room for it and gets 0 below.
  EXPECT_EQ(DataDirGet(dir, sizeof dir), dir_.size());
  EXPECT_EQ(dir, dir_);
  EXPECT_EQ(DataDirGet(dir, static_cast<uint16_t>(dir_.size())), 0);

  // The directory set by the test takes precedence, so it is removed to let the environment
  // decide.
  RivovTestSetDataDir(nullptr);
  setenv("RIVOV_DATA", "/srv/rivov/data/", 1);
  DataDirGet(dir, sizeof dir);
  EXPECT_STREQ(dir, "/srv/rivov/data");
  // RIVOV_DATA must be gone before the directory can come from HOME.
  unsetenv("RIVOV_DATA");
  setenv("HOME", "/home/someone", 1);
  DataDirGet(dir, sizeof dir);
  EXPECT_STREQ(dir, "/home/someone/rivov/data");
}

TEST_F(EnvTest, SettingCreatesAMissingDataDirectory) {
  // Two levels are absent, so the write has to create the parent as well.
  const std::string nested = Path("a/b");
  RivovTestSetDataDir(nested.c_str());
  ASSERT_EQ(EnvironmentSetText("Names", "names.nsf"), NOERROR);
  EXPECT_TRUE(std::filesystem::exists(nested + "/rivov.ini"));
}
