// A temporary folder per test, which also holds the user's configuration folder (the
// registry file, the Windows folder) for this process and the processes it starts.
#pragma once
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

class TestFolder {
 public:
  TestFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("win_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    if (previous) previousConfig_ = previous;
    hadConfig_ = previous != nullptr;
    setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
  }
  ~TestFolder() {
    if (hadConfig_) setenv("XDG_CONFIG_HOME", previousConfig_.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
  std::string previousConfig_;
  bool hadConfig_ = false;
};

// The path of a program built beside the test program.
std::string ProgramBeside(const std::string& name);
