// Version, folders and clocks.
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "sysinfoapi.h"
#include "win/text.h"

namespace {

// Windows 6.1: the major version (6) in the low byte, the minor (1) in the next.
constexpr DWORD kVersionWord = 0x0106;

// Follows the Windows convention for folder calls. A 10-character text with size 11 is copied and
// returns 10; with size 10 nothing is written and 11 comes back, NUL included. A result below size
// therefore means success.
template <typename Char>
UINT CopyFolder(const std::basic_string<Char>& text, Char* buffer, UINT size) {
  if (!buffer || text.size() >= size) return static_cast<UINT>(text.size() + 1);  // size needed
  std::memcpy(buffer, text.data(), text.size() * sizeof(Char));
  buffer[text.size()] = 0;
  return static_cast<UINT>(text.size());
}

// The monotonic clock does not jump when the wall clock is set, so intervals stay valid.
uint64_t MonotonicNanoseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

}  // namespace

namespace win {

std::string UserConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored and the HOME path is used instead.
  if (xdg && *xdg == '/') return std::string(xdg) + "/korvane";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.config/korvane";
}

std::string WindowsFolder() { return UserConfigFolder() + "/windows"; }

}  // namespace win

DWORD GetVersion(void) { return kVersionWord; }

UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size) { return CopyFolder(win::ToUtf16(win::WindowsFolder()), buffer, size); }
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) { return CopyFolder(win::WindowsFolder(), buffer, size); }

// The cast keeps the low 32 bits, so the count wraps to 0 after 2^32 ms, about 49.7 days. Unsigned
// subtraction still gives the right interval across one wrap.
DWORD GetTickCount(void) { return static_cast<DWORD>(MonotonicNanoseconds() / 1000000u); }
ULONGLONG GetTickCount64(void) { return MonotonicNanoseconds() / 1000000u; }

// The counter runs in nanoseconds.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (!count) return FALSE;
  count->QuadPart = static_cast<LONGLONG>(MonotonicNanoseconds());
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) return FALSE;
  // Ticks per second; must match the nanosecond unit of QueryPerformanceCounter.
  frequency->QuadPart = 1000000000;
  return TRUE;
}

void Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
