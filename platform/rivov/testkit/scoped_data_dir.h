// A temporary data directory, made the platform's data directory for as long as it lives
// and removed afterwards: the scratch space of tests and benchmarks.
#pragma once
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

}  // namespace rivov::testkit
