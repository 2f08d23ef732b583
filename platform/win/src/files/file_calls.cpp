// Whole-file and folder calls by Windows path.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "fileapi.h"
#include "files/locked_file.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

// Modes of new folders: readable by everyone, or with security attributes the owner's alone.
constexpr mode_t FOLDER_MODE_SHARED = 0755;
// mkdir applies the umask to either mode, so a new folder can end up with fewer rights than these.
constexpr mode_t FOLDER_MODE_OWNER_ONLY = 0700;

// Takes the errno value as an argument and returns FALSE, so a caller can set the last error and
// leave in one statement.
BOOL Fail(int error) {
  SetLastError(win::detail::ErrorFromErrno(error));
  return FALSE;
}

BOOL Succeed() {
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

std::string Path(LPCWSTR path) { return win::NativePath(win::WideView(path)); }

}  // namespace

DWORD GetFileAttributesW(LPCWSTR path) {
  struct stat info;
  if (!path || stat(Path(path).c_str(), &info) != 0) {
    SetLastError(errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : win::detail::ErrorFromErrno(errno));
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  // Only the owner's write bit counts: a 0444 file gets ARCHIVE and READONLY, whoever is asking.
  if (!(info.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
  const std::string name = fs::path(Path(path)).filename().string();
  // A leading dot marks a name as hidden, as in ".profile"; the folder names "." and ".." are
  // excepted.
  if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
  return attributes;
}

BOOL DeleteFileW(LPCWSTR path) {
  struct stat info;
  const std::string native = Path(path);
  // stat follows links, so a link to a folder is refused too. A link whose target is gone fails
  // stat and goes on to unlink, which removes the link itself.
  if (stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return Fail(EACCES);  // folders are not files
  return unlink(native.c_str()) == 0 ? Succeed() : Fail(errno);
}

BOOL CopyFileW(LPCWSTR existing, LPCWSTR target, BOOL failIfExists) {
  std::error_code error;
  const auto options = failIfExists ? fs::copy_options::none : fs::copy_options::overwrite_existing;
  const fs::path from = Path(existing), to = Path(target);
  if (fs::is_directory(from, error)) return Fail(EACCES);
  // Gives the common case its own code early. If the target appears only after this check,
  // copy_file still refuses it, because options is then none.
  if (failIfExists && fs::exists(to, error)) {
    SetLastError(ERROR_FILE_EXISTS);
    return FALSE;
  }
  if (!fs::copy_file(from, to, options, error)) return Fail(error ? error.value() : EEXIST);
  return Succeed();
}

BOOL MoveFileW(LPCWSTR existing, LPCWSTR target) { return MoveFileExW(existing, target, 0); }

BOOL MoveFileExW(LPCWSTR existing, LPCWSTR target, DWORD flags) {
  const std::string from = Path(existing), to = Path(target);
  struct stat info;
  // rename would replace an existing target silently, so this has to come first. lstat also counts
  // a link whose target is gone.
  if (!(flags & MOVEFILE_REPLACE_EXISTING) && lstat(to.c_str(), &info) == 0) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  if (rename(from.c_str(), to.c_str()) == 0) return Succeed();
  // Only a move between file systems (EXDEV) falls through to copying, and only when the caller
  // allowed it.
  if (errno != EXDEV || !(flags & MOVEFILE_COPY_ALLOWED)) return Fail(errno);
  // Across file systems: copy, then delete the original.
  if (!CopyFileW(existing, target, FALSE)) return FALSE;
  // The original goes only after a complete copy. If this delete fails, the call returns FALSE and
  // both files remain.
  return DeleteFileW(existing);
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security) {
  // Only whether the security pointer is null matters; its contents are not read.
  if (mkdir(Path(path).c_str(), security ? FOLDER_MODE_OWNER_ONLY : FOLDER_MODE_SHARED) == 0) return Succeed();
  if (errno == EEXIST) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  // ENOENT from mkdir means a missing parent folder, so it is passed on as ENOTDIR, which maps to
  // ERROR_PATH_NOT_FOUND.
  return Fail(errno == ENOENT ? ENOTDIR : errno);
}

BOOL RemoveDirectoryW(LPCWSTR path) { return rmdir(Path(path).c_str()) == 0 ? Succeed() : Fail(errno); }
