#include "store/staged_name.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <span>
#include <system_error>

#include "rivov/db.h"
#include "rivov/status.h"

namespace rivov {
namespace {

namespace fs = std::filesystem;

// A temporary name: the prefix, then 16 hex digits of randomness. The leading dot hides it
// and leaves it no extension, so no listing of databases shows it.
constexpr std::string_view kStagedPrefix = ".rivov-new-";
constexpr int kRandomDigits = 16;
// Tries at a free temporary name before giving up (a clash is already unlikely).
constexpr int kNameTries = 8;

// The files SQLite keeps beside a database, the database itself first.
constexpr const char* kCompanionSuffixes[] = {"", "-wal", "-shm", "-journal"};
std::span<const char* const> Companions() { return std::span(kCompanionSuffixes).subspan(1); }

// Temporary names this process holds: a sweep never opens them, since closing any
// descriptor of a file drops the process's SQLite locks on it.
std::mutex held_lock;
std::set<std::string>& Held() {
  static std::set<std::string> held;
  return held;
}

bool IsHeld(const std::string& path) {
  std::lock_guard guard(held_lock);
  return Held().count(path) != 0;
}

void Hold(const std::string& path, bool held) {
  std::lock_guard guard(held_lock);
  if (held)
    Held().insert(path);
  else
    Held().erase(path);
}

std::string RandomName() {
  uint64_t random = 0;
  if (getrandom(&random, sizeof random, 0) != sizeof random) random ^= static_cast<uint64_t>(getpid()) << 32;
  char digits[kRandomDigits + 1];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random));
  return std::string(kStagedPrefix) + digits;
}

// Whether `path` still names the file open as `fd`.
bool SameFile(int fd, const std::string& path) {
  struct stat open_info, named_info;
  return fstat(fd, &open_info) == 0 && stat(path.c_str(), &named_info) == 0 && open_info.st_dev == named_info.st_dev &&
         open_info.st_ino == named_info.st_ino;
}

// The companions of temporaries whose file is gone: what a kill between removals left.
bool IsOrphanCompanion(const std::string& path) {
  for (const char* suffix : Companions()) {
    const std::string_view tail = suffix;
    if (path.size() <= tail.size() || path.compare(path.size() - tail.size(), tail.size(), tail))
      continue;
    std::error_code error;
    return !fs::exists(path.substr(0, path.size() - tail.size()), error);
  }
  return false;
}

// Removes a temporary of a killed run: one whose lock nobody holds.
void RemoveIfAbandoned(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(fd, path)) {
    for (const char* suffix : Companions()) unlink((path + suffix).c_str());
    unlink(path.c_str());
  }
  close(fd);
}

void SweepAbandoned(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(kStagedPrefix, 0) != 0) continue;
    const std::string path = it->path().string();
    if (IsOrphanCompanion(path))
      unlink(path.c_str());
    else if (name.size() == kStagedPrefix.size() + kRandomDigits && !IsHeld(path))
      RemoveIfAbandoned(path);
  }
}

// Renames `from` onto `to` unless something is there already.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the flag: a link fails as well when the name is taken.
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  unlink(from.c_str());
  return 0;
}

}  // namespace

STATUS StagedName::Make(const std::string& final_path, bool replace, std::unique_ptr<StagedName>* out) {
  const fs::path folder = fs::path(final_path).parent_path();
  SweepAbandoned(folder);
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    const std::string path = (folder / RandomName()).string();
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return errno == ENOENT || errno == ENOTDIR ? STATUS_FILE_NOT_FOUND : STATUS_DB_IO;
    }
    // A sweep of another process may have taken the name between the open and the lock.
    if (flock(fd, LOCK_EX) != 0 || !SameFile(fd, path)) {
      close(fd);
      continue;
    }
    Hold(path, true);
    out->reset(new StagedName(path, final_path, replace, fd));
    return NOERROR;
  }
  return STATUS_DB_IO;
}

StagedName::~StagedName() {
  if (lock_ < 0) return;
  RemoveDatabaseFiles(path_);
  Hold(path_, false);
  close(lock_);
}

STATUS StagedName::Publish() {
  if (lock_ < 0) return STATUS_ARGUMENT_INVALID;
  int error = 0;
  if (replace_) {
    // A companion of the file replaced would be taken for the new file's.
    for (const char* suffix : Companions()) unlink((final_path_ + suffix).c_str());
    error = rename(path_.c_str(), final_path_.c_str()) == 0 ? 0 : errno;
  } else {
    error = RenameNoReplace(path_, final_path_);
  }
  if (error) return error == EEXIST ? STATUS_DB_EXISTS : STATUS_DB_IO;
  for (const char* suffix : Companions()) unlink((path_ + suffix).c_str());
  Hold(path_, false);
  close(lock_);
  lock_ = -1;
  return NOERROR;
}

bool IsStagedName(std::string_view file_name) { return file_name.rfind(kStagedPrefix, 0) == 0; }

STATUS RemoveDatabaseFiles(const std::string& path) {
  std::error_code error;
  for (const char* suffix : kCompanionSuffixes) {
    fs::remove(path + suffix, error);
    if (error) return STATUS_DB_DELETE_FAILED;
  }
  return NOERROR;
}

}  // namespace rivov
