// ExecuteAndWait on an install session: the program's whole tree is awaited, and a program
// that fails or cannot start fails the action with a log line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ExecuteAndWait.h"
#include "InstallFolder.h"
#include "win/installer_session.h"
#include "win/text.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ExecuteAndWait, ReturnsOnlyAfterTheGrandchildHasEnded) {
  InstallFolder folder;
  const std::string marker = (folder.path() / "grandchild").string();
  win::InstallerSession session;
  // The grandchild writes its marker a second after the program has ended.
  session.SetProperty(u"CustomActionData", win::ToUtf16("sh -c \"(sleep 1; touch '" + marker + "') & exit 0\""));
  EXPECT_EQ(instova::ExecuteAndWait(session.handle()), 0u);
  EXPECT_TRUE(std::filesystem::exists(marker));
  EXPECT_THAT(session.LogLines(), IsEmpty());
}

TEST(ExecuteAndWait, AProgramThatFailsOrCannotStartFailsTheAction) {
  // A command line longer than the property buffer is never run cut short.
  const std::u16string tooLong = u"sh -c \"exit 0\" " + std::u16string(1024, u'x');
  InstallFolder folder;
  const std::filesystem::path text = folder.path() / "readme.txt";
  std::ofstream(text) << "no program\n";
  std::filesystem::permissions(text, std::filesystem::perms::owner_all);
  struct Case {
    std::u16string commandLine;
    const char16_t* logLine;
  } cases[] = {
      {u"sh -c \"exit 3\"", u"ExecuteAndWait: the program exited with code 3"},
      {u"/nonexistent/program --flag", u"ExecuteAndWait: CreateProcess failed (2)"},
      {tooLong, u"ExecuteAndWait: CreateProcess failed (234)"},
      {win::ToUtf16(text.string()), u"ExecuteAndWait: CreateProcess failed (193)"},
  };
  for (const Case& c : cases) {
    win::InstallerSession session;
    session.SetProperty(u"CustomActionData", c.commandLine);
    EXPECT_EQ(instova::ExecuteAndWait(session.handle()), 1603u) << win::ToUtf8(c.commandLine);
    EXPECT_THAT(session.LogLines(), ElementsAre(c.logLine));
  }
}

}  // namespace
