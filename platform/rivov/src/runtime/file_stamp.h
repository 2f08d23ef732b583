// What tells one state of a file or folder from another, so a reading of it can be kept
// until it changes: device, inode, size and modification time (a missing path is all
// zeros), and whether a time stamp is old enough to trust.
#pragma once
#include <sys/types.h>
#include <time.h>

#include <string>

namespace rivov {

struct FileStamp {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  static FileStamp Of(const std::string& path);
  bool Exists() const { return inode != 0; }
  bool operator==(const FileStamp& other) const;
};

// Whether the stamp is settled: file system clocks are coarse, so a path changed this
// recently may change again under the same time stamp and must be looked at again.
bool Settled(const FileStamp& stamp);

}  // namespace rivov
