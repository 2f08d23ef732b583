// The C runtime's low-level file calls with Windows flag values, over Windows paths.
// Failures set errno and the Windows last error.
#pragma once
#include <sys/types.h>

#include "minwindef.h"
#include "win/api.h"

// Open flags and permission bits (Windows C runtime values).
#define _O_RDONLY 0x0000
#define _O_WRONLY 0x0001
#define _O_RDWR 0x0002
#define _O_APPEND 0x0008
#define _O_CREAT 0x0100
#define _O_TRUNC 0x0200
#define _O_EXCL 0x0400
#define _O_TEXT 0x4000
#define _O_BINARY 0x8000
#define _S_IREAD 0x0100
#define _S_IWRITE 0x0080
#define _SH_DENYRW 0x10
#define _SH_DENYWR 0x20
#define _SH_DENYRD 0x30
#define _SH_DENYNO 0x40

// Opening (the share mode is accepted; files are never locked against other openers).
WINBASEAPI int _wopen(const WCHAR* path, int flags, int mode);
WINBASEAPI int _wsopen(const WCHAR* path, int flags, int share, int mode);
WINBASEAPI int _open(const char* path, int flags, int mode);

// Reading, writing and closing descriptors returned by the calls above.
WINBASEAPI int _read(int fd, void* buffer, unsigned int count);
WINBASEAPI int _write(int fd, const void* buffer, unsigned int count);
WINBASEAPI long _lseek(int fd, long offset, int origin);
WINBASEAPI long _filelength(int fd);
WINBASEAPI int _close(int fd);

// Removing and renaming by Windows path: 0 on success, -1 with errno.
WINBASEAPI int _wremove(const WCHAR* path);
WINBASEAPI int _wrename(const WCHAR* from, const WCHAR* to);
