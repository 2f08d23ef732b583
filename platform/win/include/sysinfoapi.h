// System information: version, the Windows folder, tick counts and the performance counter.
#pragma once
#include "minwindef.h"
#include "win/api.h"
#include "errhandlingapi.h"

typedef union _LARGE_INTEGER {
  struct { DWORD LowPart; LONG HighPart; } u;
  LONGLONG QuadPart;
} LARGE_INTEGER, *PLARGE_INTEGER;

// The version word: major version in the low byte (the substitute answers Windows 6.1).
WINBASEAPI DWORD GetVersion(void);

// The substitute's Windows folder: where profile files without a folder live.
WINBASEAPI UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size);
WINBASEAPI UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);

// Clocks: milliseconds since boot, and a monotonic counter with its frequency.
WINBASEAPI DWORD GetTickCount(void);
WINBASEAPI ULONGLONG GetTickCount64(void);
WINBASEAPI BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
WINBASEAPI BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
WINBASEAPI void Sleep(DWORD milliseconds);

#ifdef __cplusplus
#include <string>
namespace win {
// The user's configuration folder for the substitute ($XDG_CONFIG_HOME or ~/.config,
// then "korvane"); the registry file and the Windows folder live below it.
WIN_EXPORT std::string UserConfigFolder();
WIN_EXPORT std::string WindowsFolder();
}  // namespace win
#endif
