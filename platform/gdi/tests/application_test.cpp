// The process's application made where the session gives no runtime folder (a machine
// without a desktop): Qt is handed a private folder and prints nothing about it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gdisurface.h"

namespace {

constexpr char kChildVariable[] = "GDI_APPLICATION_CHILD";

// Run again as a child of the test below: only makes the application.
TEST(Application, MadeInAChildProcess) {
  if (!std::getenv(kChildVariable)) GTEST_SKIP() << "run by WithoutASessionRuntimeFolderQtGetsAPrivateOne";
  GdiEnsureApplication();
  std::printf("runtime folder: %s\n", std::getenv("XDG_RUNTIME_DIR"));
}

TEST(Application, WithoutASessionRuntimeFolderQtGetsAPrivateOne) {
  if (std::getenv(kChildVariable)) GTEST_SKIP();
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command = std::string("env -u XDG_RUNTIME_DIR ") + kChildVariable + "=1 QT_QPA_PLATFORM=offscreen '" +
                              self + "' --gtest_filter=Application.MadeInAChildProcess 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 512> buffer;
  while (size_t read = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), read);
  EXPECT_EQ(pclose(pipe), 0) << output;

  EXPECT_EQ(output.find("QStandardPaths"), std::string::npos) << output;
  const std::string folder = "/tmp/korvane-runtime-" + std::to_string(getuid());
  EXPECT_NE(output.find("runtime folder: " + folder + "\n"), std::string::npos) << output;
  struct stat info;
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  EXPECT_EQ(info.st_uid, getuid());
}

}  // namespace
