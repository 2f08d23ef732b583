// File types on the desktop: registering an extension's open command writes its MIME type
// and desktop entry into the user's data folder, only when switched on.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "test_folder.h"
#include "win/shell.h"
#include "win/text.h"
#include "windows.h"

namespace {

using ::testing::HasSubstr;

// A file that cannot be opened reads as an empty string, so a missing one fails the text checks
// instead of throwing.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class DesktopFileTypesTest : public ::testing::Test {
 protected:
  // The switch outlives a single test, and the other test counts on it being off at its start.
  void TearDown() override { win::shell::SetDesktopFileTypes(false); }
  // What the viewer writes on every run.
  static void RegisterViewer(const std::u16string& command) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\classes\\.qvf\\shell\\open\\command", 0, nullptr, 0,
                              KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // A null name sets the key's default value, where an open command is kept. The size is in
    // bytes and includes the closing zero: a command of 10 units gives (10 + 1) * 2 = 22.
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                   static_cast<DWORD>((command.size() + 1) * 2));
    RegCloseKey(key);
  }
  std::filesystem::path Data(const char* relative) const { return folder_.path() / relative; }

  // The tests look for their output directly under this folder, so XDG_DATA_HOME must lead there
  // while they run.
  TestFolder folder_{"XDG_CONFIG_HOME", "XDG_DATA_HOME"};
};

TEST_F(DesktopFileTypesTest, RegisteredCommandReachesTheDesktopWhenSwitchedOn) {
  // The launcher's path holds a blank and is written unquoted, as the viewer does.
  const auto launcher = folder_.path() / "korvane suite" / "nsamrel";
  std::filesystem::create_directories(launcher.parent_path());
  std::ofstream(launcher) << "#!/bin/sh\n";
  // Must come before the registration, since writing the command is what produces the desktop
  // files.
  win::shell::SetDesktopFileTypes(true);
  RegisterViewer(win::ToUtf16(launcher.string() + " %1"));

  const std::string mime = Read(Data("mime/packages/korvane-qvf.xml"));
  EXPECT_THAT(mime, HasSubstr("<mime-type type=\"application/x-korvane-qvf\">"));
  EXPECT_THAT(mime, HasSubstr("<glob pattern=\"*.qvf\"/>"));
  const std::string entry = Read(Data("applications/korvane-qvf.desktop"));
  // The whole path, blank included, must end up inside one pair of quotes, and the Windows
  // placeholder %1 must become the desktop entry's %f. The line breaks at both ends make this
  // match the complete line.
  EXPECT_THAT(entry, HasSubstr("\nExec=\"" + launcher.string() + "\" %f\n"));
  EXPECT_THAT(entry, HasSubstr("\nMimeType=application/x-korvane-qvf;\n"));
  // globs2 is generated by update-mime-database, so it is checked only where that tool is
  // installed.
  if (std::system("command -v update-mime-database >/dev/null") == 0) {
    EXPECT_THAT(Read(Data("mime/globs2")), HasSubstr("application/x-korvane-qvf:*.qvf"));
  }
}

TEST_F(DesktopFileTypesTest, NothingReachesTheDesktopWhenOffOrForOtherKeys) {
  RegisterViewer(u"/usr/bin/nsamrel %1");  // off by default
  EXPECT_FALSE(std::filesystem::exists(Data("mime")));
  EXPECT_FALSE(std::filesystem::exists(Data("applications")));

  // Switching on later must not export the command registered above either; the last check covers
  // that as well.
  win::shell::SetDesktopFileTypes(true);
  HKEY key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\classes\\.qvf\\DefaultIcon", 0, nullptr, 0, KEY_WRITE,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // An icon is written under the same extension but not under shell\open\command, so it must not
  // create a desktop entry.
  const std::u16string icon = u"/usr/lib/libndbsamrel.so,-3";
  RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(icon.c_str()),
                 static_cast<DWORD>((icon.size() + 1) * 2));
  RegCloseKey(key);
  EXPECT_FALSE(std::filesystem::exists(Data("applications")));
}

}  // namespace
