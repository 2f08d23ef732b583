// The user's runtime folder, from the session or made private in /tmp.
#include "win/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace win {
namespace {

constexpr char kSessionVariable[] = "XDG_RUNTIME_DIR";
// The folder made when the session gives none: this prefix and the user id, mode 0700.
constexpr char kPrivatePrefix[] = "/tmp/korvane-runtime-";
constexpr mode_t kPrivateMode = 0700;

const char* SessionFolder() {
  const char* folder = std::getenv(kSessionVariable);
  return folder && *folder ? folder : nullptr;
}

}  // namespace

std::optional<std::string> UserRuntimeFolder() {
  if (const char* session = SessionFolder()) return std::string(session);
  const std::string folder = kPrivatePrefix + std::to_string(getuid());
  mkdir(folder.c_str(), kPrivateMode);
  struct stat info;
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) return std::nullopt;
  // Made under a narrower umask it may lack bits the user needs; others never get any.
  if ((info.st_mode & 07777) != kPrivateMode && chmod(folder.c_str(), kPrivateMode) != 0) return std::nullopt;
  return folder;
}

bool ProvideRuntimeFolder() {
  if (SessionFolder()) return true;
  const std::optional<std::string> folder = UserRuntimeFolder();
  return folder && setenv(kSessionVariable, folder->c_str(), 1) == 0;
}

}  // namespace win
