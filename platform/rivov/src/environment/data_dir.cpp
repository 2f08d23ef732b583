// The data directory: a test's choice, else $RIVOV_DATA, else $HOME/rivov/data.
#include "environment/data_dir.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "rivov/environment.h"
#include "rivov/test_controls.h"

namespace rivov {
namespace {

std::mutex dir_lock;
std::string test_dir;  // set by RivovTestSetDataDir

// A lone "/" is kept, as the root would otherwise become an empty path; "/srv/data//" gives
// "/srv/data".
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string DataDir() {
  {
    std::lock_guard guard(dir_lock);
    if (!test_dir.empty()) return test_dir;
  }
  // An empty variable counts as unset, here and for HOME; with neither, the path is
  // "./rivov/data".
  if (const char* dir = std::getenv("RIVOV_DATA"); dir && *dir) return WithoutTrailingSlash(dir);
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/rivov/data";
}

}  // namespace rivov

RIVOV_API uint16_t DataDirGet(char* buffer, uint16_t size) {
  const std::string dir = rivov::DataDir();
  if (!buffer || size == 0) return 0;
  // `size` counts the terminating zero, so a path of 10 characters needs 11 bytes. A path that
  // does not fit gives an empty string, not a cut one naming another directory.
  if (dir.size() >= size) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, dir.c_str(), dir.size() + 1);
  return static_cast<uint16_t>(dir.size());
}

RIVOV_API void RivovTestSetDataDir(const char* path) {
  std::lock_guard guard(rivov::dir_lock);
  // A null or empty path drops the test's choice, and DataDir goes back to the environment.
  rivov::test_dir = path ? rivov::WithoutTrailingSlash(path) : std::string();
}
