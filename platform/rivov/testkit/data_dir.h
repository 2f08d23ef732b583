// Test fixtures: a temporary data directory per test, made the platform's data
// directory for the test's duration and removed afterwards.
#pragma once
#include <gtest/gtest.h>

#include <string>

namespace rivov::testkit {

class ScopedDataDir {
 public:
  ScopedDataDir();
  ~ScopedDataDir();
  ScopedDataDir(const ScopedDataDir&) = delete;
  ScopedDataDir& operator=(const ScopedDataDir&) = delete;

  const std::string& path() const { return path_; }
  // The absolute path of `relative` inside the directory.
  std::string File(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

// A test with its own data directory.
class PlatformTest : public ::testing::Test {
 protected:
  ScopedDataDir data_dir_;
};

}  // namespace rivov::testkit
