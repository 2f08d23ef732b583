// A scratch folder standing for the Rivov program folder of an install, removed afterwards.
#pragma once
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class InstallFolder {
 public:
  InstallFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("instova_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~InstallFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  InstallFolder(const InstallFolder&) = delete;
  InstallFolder& operator=(const InstallFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The folder as the RIVOV_EXE_DIR property gives it, ending in a separator.
  std::u16string AsProperty() const {
    const std::string text = path_.string() + "/";
    return std::u16string(text.begin(), text.end());
  }
  // Writes a file (its folders made) with the given bytes.
  void Write(const std::string& relative, const std::vector<uint8_t>& bytes = {}) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void Remove(const std::string& relative) const { std::filesystem::remove(path_ / relative); }

 private:
  std::filesystem::path path_;
};
