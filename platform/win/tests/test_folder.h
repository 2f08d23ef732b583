// A temporary folder per test (readable by its owner only), which is also the user's
// configuration folder (the registry file, the Windows folder) for this process and the
// processes it starts, or whichever of the user's folders the test names.
#pragma once
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TestFolder {
 public:
  explicit TestFolder(std::initializer_list<const char*> variables = {"XDG_CONFIG_HOME"}) {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("win_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
    for (const char* variable : variables) {
      const char* previous = std::getenv(variable);
      previous_.emplace_back(variable, previous ? std::optional<std::string>(previous) : std::nullopt);
      setenv(variable, path_.c_str(), 1);
    }
  }
  ~TestFolder() {
    for (const auto& [variable, previous] : previous_) {
      if (previous) setenv(variable, previous->c_str(), 1);
      else unsetenv(variable);
    }
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
  std::vector<std::pair<const char*, std::optional<std::string>>> previous_;
};

// The path of a program built beside the test program.
std::string ProgramBeside(const std::string& name);
