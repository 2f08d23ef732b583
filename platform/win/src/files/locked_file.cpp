// Locked whole-file access for the profile and registry files.
#include "files/locked_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "errhandlingapi.h"

namespace win::detail {
namespace {

// Sole owner of a descriptor, with -1 for none. Closing it also drops the flock taken through it,
// so a lock lasts as long as its Fd.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { if (fd_ >= 0) close(fd_); }
  // A copy would close the same number twice, and by then it might belong to another file.
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd& operator=(Fd&& other) noexcept {
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
    return *this;
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

bool ReadAll(int fd, std::string& content) {
  content.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // A signal that interrupts the read is no failure; the same read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    content.append(buffer, static_cast<size_t>(n));
  }
}

bool WriteAll(int fd, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    // write may accept only part of the data, so each round continues from what is already done.
    const ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// True when the open file is still the one the path names (a writer may have replaced it
// while this one waited for the lock).
bool StillCurrent(int fd, const std::string& path) {
  // Inode numbers are unique only within one file system, so the device is compared too. A path
  // that no longer exists also counts as not current.
  struct stat opened, named;
  return fstat(fd, &opened) == 0 && stat(path.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
         opened.st_dev == named.st_dev;
}

// Opens and locks the file the path names, retrying when it was replaced meanwhile.
Fd OpenLocked(const std::string& path, int flags, int lockMode) {
  for (;;) {
    Fd fd(open(path.c_str(), flags | O_CLOEXEC, 0644));
    if (fd.get() < 0) return fd;
    // Waits until the lock is free. Each open has its own flock, so this also excludes other
    // threads of the same process.
    while (flock(fd.get(), lockMode) != 0) {
      if (errno != EINTR) return Fd();
    }
    // Say B waits while A, holding the lock, renames a new file into place. B then gets the lock
    // on the old file, the inodes differ, fd closes at the end of the round, and B opens the path
    // again.
    if (StillCurrent(fd.get(), path)) return fd;
  }
}

}  // namespace

DWORD ErrorFromErrno(int error) {
  switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES: case EPERM: case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOSPC: return ERROR_DISK_FULL;
    case EMFILE: case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EISDIR: return ERROR_ACCESS_DENIED;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBUSY: case ETXTBSY: return ERROR_SHARING_VIOLATION;
    // Any errno without a case of its own ends up here.
    default: return ERROR_INVALID_FUNCTION;
  }
}

bool ReadLocked(const std::string& path, std::string& content) {
  // Shared locks let readers run together, while an UpdateLocked in progress makes them wait.
  Fd fd = OpenLocked(path, O_RDONLY, LOCK_SH);
  if (fd.get() < 0) {
    SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno));
    return false;
  }
  if (!ReadAll(fd.get(), content)) {
    SetLastError(ErrorFromErrno(errno));
    return false;
  }
  return true;
}

DWORD UpdateLocked(const std::string& path, const std::function<bool(std::string&, bool)>& update) {
  // The lock lives on the file itself, so a missing file is created first (empty).
  struct stat before;
  // Must be asked before the open below, which creates the file and would make the answer always
  // true.
  const bool existed = stat(path.c_str(), &before) == 0;
  Fd fd = OpenLocked(path, O_RDWR | O_CREAT, LOCK_EX);
  if (fd.get() < 0) {
    const int error = errno;
    // With O_CREAT, ENOENT means that the folder is missing, not the file.
    return error == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(error);
  }
  std::string content;
  if (!ReadAll(fd.get(), content)) return ErrorFromErrno(errno);
  // Another process may have created and filled the file between the stat and the lock, so content
  // also counts as existing.
  if (!update(content, existed || !content.empty())) {
    if (!existed && content.empty()) unlink(path.c_str());  // leave no trace of a no-op
    return ERROR_SUCCESS;
  }
  // Threads of one process share this name, but the exclusive lock on path lets only one of them
  // use it at a time.
  const std::string temp = path + ".~" + std::to_string(getpid());
  Fd out(open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (out.get() < 0) return ErrorFromErrno(errno);
  // fsync comes before the rename, so that after a crash the path does not name a file whose data
  // never reached the disk.
  if (!WriteAll(out.get(), content) || fsync(out.get()) != 0) {
    // Saved first, because unlink may change errno.
    const DWORD error = ErrorFromErrno(errno);
    unlink(temp.c_str());
    return error;
  }
  // The lock is still held on the old file here; those waiting for it notice the swap through
  // StillCurrent.
  if (rename(temp.c_str(), path.c_str()) != 0) {
    const DWORD error = ErrorFromErrno(errno);
    unlink(temp.c_str());
    return error;
  }
  return ERROR_SUCCESS;
}

}  // namespace win::detail
