/*
 * Takes a stamp of a path with one stat call, compares two stamps field by field, and tells from
 * the clock whether a stamp's modification time is old enough.
 */
#include "runtime/file_stamp.h"

#include <sys/stat.h>

#include <cstdint>

namespace rivov {
namespace {

// How old a modification must be before its time stamp tells it from any later one.
constexpr int64_t SETTLE_NANOSECONDS = 100'000'000;

}  // namespace

FileStamp FileStamp::Of(const std::string& path) {
  FileStamp stamp{path};
  struct stat info {};
  // Any failure of stat, not just a missing path, leaves the zeros in place with the path kept.
  if (stat(path.c_str(), &info) != 0) return stamp;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = info.st_size;
  stamp.modified = info.st_mtim;
  return stamp;
}

bool FileStamp::operator==(const FileStamp& other) const {
  return path == other.path && device == other.device && inode == other.inode && size == other.size &&
         modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

bool Settled(const FileStamp& stamp) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Modified at 10.95 s and read at 11.02 s gives 1,000,000,000 - 930,000,000 = 70,000,000 ns: not
  // settled. A time in the future gives a negative age, also not settled.
  const int64_t age = (static_cast<int64_t>(now.tv_sec) - stamp.modified.tv_sec) * 1'000'000'000LL +
                      (static_cast<int64_t>(now.tv_nsec) - stamp.modified.tv_nsec);
  return age >= SETTLE_NANOSECONDS;
}

}  // namespace rivov
