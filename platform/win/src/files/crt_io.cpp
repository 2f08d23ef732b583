// The C runtime's descriptor calls with Windows flag values.
#include "io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "errhandlingapi.h"
#include "files/locked_file.h"
#include "win/text.h"

namespace {

// Windows open flags to this system's; text mode has no meaning here.
int NativeFlags(int flags) {
  // The read-write bit is tested first, and read-only is what remains when neither access bit is
  // set. For example, _O_RDWR | _O_CREAT becomes O_RDWR | O_CREAT | O_CLOEXEC.
  int native = (flags & _O_RDWR) ? O_RDWR : (flags & _O_WRONLY) ? O_WRONLY : O_RDONLY;
  if (flags & _O_APPEND) native |= O_APPEND;
  if (flags & _O_CREAT) native |= O_CREAT;
  if (flags & _O_TRUNC) native |= O_TRUNC;
  if (flags & _O_EXCL) native |= O_EXCL;
  // Descriptors opened here close on exec, so a program started later does not inherit them.
  return native | O_CLOEXEC;
}

// Matters only when the open creates the file; the process umask then clears further bits.
mode_t NativeMode(int mode) { return (mode & _S_IWRITE) ? 0644 : 0444; }

template <typename T>
T Checked(T result) {
  // The system call runs as the argument, before this body, so errno is still its own here.
  // Success resets the last error as well.
  SetLastError(result < 0 ? win::detail::ErrorFromErrno(errno) : ERROR_SUCCESS);
  return result;
}

}  // namespace

int _wopen(const WCHAR* path, int flags, int mode) { return _wsopen(path, flags, _SH_DENYNO, mode); }

// The unnamed third parameter is the sharing mode; it has no effect here.
int _wsopen(const WCHAR* path, int flags, int, int mode) {
  return Checked(open(win::NativePath(win::WideView(path)).c_str(), NativeFlags(flags), NativeMode(mode)));
}

int _open(const char* path, int flags, int mode) {
  // A null path becomes an empty one first, because building a string_view from a null pointer is
  // undefined.
  return Checked(open(win::NativePath(std::string_view(path ? path : "")).c_str(), NativeFlags(flags), NativeMode(mode)));
}

int _read(int fd, void* buffer, unsigned int count) { return Checked(static_cast<int>(read(fd, buffer, count))); }
int _write(int fd, const void* buffer, unsigned int count) { return Checked(static_cast<int>(write(fd, buffer, count))); }
long _lseek(int fd, long offset, int origin) { return Checked(static_cast<long>(lseek(fd, offset, origin))); }
int _close(int fd) { return Checked(close(fd)); }

long _filelength(int fd) {
  struct stat info;
  if (Checked(fstat(fd, &info)) < 0) return -1;
  return static_cast<long>(info.st_size);
}

int _wremove(const WCHAR* path) { return Checked(remove(win::NativePath(win::WideView(path)).c_str())); }

int _wrename(const WCHAR* from, const WCHAR* to) {
  return Checked(rename(win::NativePath(win::WideView(from)).c_str(), win::NativePath(win::WideView(to)).c_str()));
}
