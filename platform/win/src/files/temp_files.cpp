// The temporary folder and unique temporary file names.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fileapi.h"
#include "files/locked_file.h"
#include "win/text.h"

namespace {

// Tried numbers per call before giving up, as the numbers are only 16 bits wide.
constexpr unsigned kMaxTries = 65535;

std::u16string TempFolder() {
  const char* env = std::getenv("TMPDIR");
  // Only an absolute TMPDIR is used; an unset, empty or relative one gives /tmp. folder is
  // therefore never empty when back() is called.
  std::string folder = env && *env == '/' ? env : "/tmp";
  if (folder.back() != '/') folder += '/';
  return win::ToUtf16(folder);
}

}  // namespace

DWORD GetTempPathW(DWORD size, LPWSTR buffer) {
  const std::u16string folder = TempFolder();
  // size counts the terminator. For "/tmp/", a size of 5 returns 6 and writes nothing, while 6
  // fills the buffer and returns 5.
  if (!buffer || folder.size() >= size) return static_cast<DWORD>(folder.size() + 1);
  std::memcpy(buffer, folder.data(), folder.size() * sizeof(char16_t));
  buffer[folder.size()] = 0;
  return static_cast<DWORD>(folder.size());
}

UINT GetTempFileNameW(LPCWSTR folder, LPCWSTR prefix, UINT unique, LPWSTR out) {
  if (!folder || !out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string base(win::WideView(folder));
  if (!base.empty() && base.back() != u'\\' && base.back() != u'/') base += u'\\';
  // At most three characters of the prefix are used.
  base += std::u16string(win::WideView(prefix).substr(0, 3));
  auto nameFor = [&](unsigned number) {
    char hex[8];
    // The mask leaves at most four hex digits, which fit with the terminator: 0x1A2B3 gives
    // "A2B3".
    std::snprintf(hex, sizeof hex, "%X", number & 0xFFFF);
    return base + win::ToUtf16(hex) + u".tmp";
  };
  auto deliver = [&](const std::u16string& name, UINT number) -> UINT {
    // The terminator needs a place too, so the longest name delivered has MAX_PATH - 1 characters.
    if (name.size() >= MAX_PATH) {
      SetLastError(ERROR_BUFFER_OVERFLOW);
      return 0;
    }
    std::memcpy(out, name.c_str(), (name.size() + 1) * sizeof(char16_t));
    SetLastError(ERROR_SUCCESS);
    return number;
  };
  // A number given by the caller only forms the name; no file is created or looked for.
  if (unique != 0) return deliver(nameFor(unique), unique & 0xFFFF);
  // Start somewhere different in every process and call, so the first try usually wins.
  static std::atomic<unsigned> calls{0};
  const auto clock = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  const unsigned start = (static_cast<unsigned>(getpid()) * 7919u + clock + calls++ * 4099u) & 0xFFFF;
  for (unsigned k = 0; k < kMaxTries; ++k) {
    // Maps to 1..65535: a start of 65534 gives 65535, then 1. The kMaxTries rounds visit each
    // number once.
    const unsigned number = ((start + k) % 0xFFFF) + 1;  // never 0
    const std::u16string name = nameFor(number);
    // O_EXCL makes the check and the creation one step, so two processes cannot both get the same
    // name. The empty file stays behind to reserve it.
    const int fd = open(win::NativePath(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      return deliver(name, number);
    }
    // Only a taken name is worth another number; other errors, such as a missing folder, end the
    // search at once.
    if (errno != EEXIST) {
      SetLastError(win::detail::ErrorFromErrno(errno));
      return 0;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}
