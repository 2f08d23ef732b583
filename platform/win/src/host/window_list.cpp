// The list of window sources. Calls on a window go to each source until one has it.
#include "win/window_list.h"

#include <algorithm>
#include <mutex>

#include "errhandlingapi.h"

namespace win {
namespace {

// Keeps a locked list of window sources and answers window calls by asking them in the order they
// were added. Calls work on a copy of the list, so the lock is not held while a source or a
// callback runs, and either may add or remove sources without deadlock. The list holds plain
// pointers and does not own the sources.
struct Sources {
  std::mutex lock;
  std::vector<IWindowSource*> all;
};

Sources& TheSources() {
  static auto* sources = new Sources;
  return *sources;
}

std::vector<IWindowSource*> CurrentSources() {
  auto& sources = TheSources();
  std::lock_guard guard(sources.lock);
  return sources.all;
}

}  // namespace

void AddWindowSource(IWindowSource* source) {
  auto& sources = TheSources();
  std::lock_guard guard(sources.lock);
  sources.all.push_back(source);
}

void RemoveWindowSource(IWindowSource* source) {
  auto& sources = TheSources();
  std::lock_guard guard(sources.lock);
  // Removes every entry for the source, even if it was added twice; an unknown source changes
  // nothing.
  std::erase(sources.all, source);
}

std::vector<TopLevelWindow> TopLevelWindows() {
  std::vector<TopLevelWindow> windows;
  for (IWindowSource* source : CurrentSources()) {
    auto some = source->Windows();
    windows.insert(windows.end(), some.begin(), some.end());
  }
  return windows;
}

bool WindowExists(HWND window) {
  const auto sources = CurrentSources();
  return std::any_of(sources.begin(), sources.end(), [&](IWindowSource* source) { return source->Exists(window); });
}

bool RequestWindowClose(HWND window) {
  const auto sources = CurrentSources();
  // Stops at the first source that answers true, so later ones are not asked to close the window.
  return std::any_of(sources.begin(), sources.end(), [&](IWindowSource* source) { return source->Close(window); });
}

}  // namespace win

BOOL EnumWindows(WNDENUMPROC callback, LPARAM parameter) {
  if (!callback) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The windows are gathered before the first callback, so those opened or closed by the callback
  // do not disturb the walk.
  for (const auto& window : win::TopLevelWindows())
    if (!callback(window.handle, parameter)) break;
  return TRUE;
}

DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId) {
  for (const auto& candidate : win::TopLevelWindows()) {
    if (candidate.handle != window) continue;
    // The process id is optional, and is left untouched when the window is not found.
    if (processId) *processId = candidate.processId;
    return candidate.threadId;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return 0;
}
