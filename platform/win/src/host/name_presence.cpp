// Name files live in "korvane-objects" in the user's runtime folder, a folder only the user
// may enter. Joining and testing take an exclusive lock on the
// folder's guard file first, so the test-then-share step of a join is never seen halfway.
#include "host/name_presence.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <optional>
#include <string>

#include "win/runtime_folder.h"
#include "win/text.h"
#include "winerror.h"

namespace win::detail {
namespace {

// Longest encoded name kept below the file system's name limit.
constexpr size_t kMaxFileNameLength = 240;

std::optional<std::string> RuntimeFolder(DWORD& error) {
  const std::optional<std::string> runtime = UserRuntimeFolder();
  if (!runtime) {
    error = ERROR_ACCESS_DENIED;
    return std::nullopt;
  }
  const std::string folder = *runtime + "/korvane-objects";
  mkdir(folder.c_str(), 0700);
  struct stat info;
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
      (info.st_mode & 0077) != 0) {
    error = ERROR_ACCESS_DENIED;  // missing, or a folder others could plant names in
    return std::nullopt;
  }
  return folder;
}

// Letters, digits, "-", "_" and "." stay; every other byte of the UTF-8 name is %XX.
std::string EncodedName(std::u16string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded = "name-";
  for (const unsigned char c : ToUtf8(name)) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return encoded;
}

// The guard lock, released when it goes out of scope.
class Guard {
 public:
  explicit Guard(const std::string& folder) : fd_(open((folder + "/.guard").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~Guard() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

std::optional<std::string> NameFile(std::u16string_view name, DWORD& error) {
  auto folder = RuntimeFolder(error);
  if (!folder) return std::nullopt;
  const std::string encoded = EncodedName(name);
  if (encoded.size() > kMaxFileNameLength) {
    error = ERROR_FILENAME_EXCED_RANGE;
    return std::nullopt;
  }
  return *folder + "/" + encoded;
}

std::string FolderOf(const std::string& file) { return file.substr(0, file.rfind('/')); }

}  // namespace

std::unique_ptr<NamePresence> NamePresence::Join(std::u16string_view name, bool& existed, DWORD& error) {
  const auto file = NameFile(name, error);
  if (!file) return nullptr;
  Guard guard(FolderOf(*file));
  const int fd = open(file->c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (!guard.ok() || fd < 0) {
    if (fd >= 0) close(fd);
    error = ERROR_ACCESS_DENIED;
    return nullptr;
  }
  // Only joins under the guard take the exclusive lock, so sharing never waits long.
  existed = flock(fd, LOCK_EX | LOCK_NB) != 0;
  flock(fd, LOCK_SH);
  return std::unique_ptr<NamePresence>(new NamePresence(fd));
}

bool NamePresence::Held(std::u16string_view name) {
  DWORD error = 0;
  const auto file = NameFile(name, error);
  if (!file) return false;
  Guard guard(FolderOf(*file));
  const int fd = open(file->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return held;
}

NamePresence::~NamePresence() { close(fd_); }

}  // namespace win::detail
