// The client's workspace library: whether a process has a user. A process that loaded
// "libnrivovws.so" (by WorkspaceLibraryLoad, or by name as the launchers do) is the
// desktop client's; the loader is asked, by the library's file name, whether it is there.
// Watches learn of it when the library announces itself as it loads.
#include "runtime/workspace_library.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "extension/suite_library.h"
#include "rivov/runtime.h"
#include "rivov/test_controls.h"

namespace {

constexpr char kWorkspaceLibrary[] = "nrivovws";

std::atomic<bool> workspace_forced{false};  // a test's switch

struct LoadedWorkspace {
  std::mutex lock;
  void* module = nullptr;  // dlopen handle of WorkspaceLibraryLoad's load
};

LoadedWorkspace& TheWorkspace() {
  static LoadedWorkspace workspace;
  return workspace;
}

struct Watches {
  std::mutex lock;  // guards `calls` only, never held during a call
  std::vector<WorkspaceLoadedProc> calls;
};

Watches& TheWatches() {
  static auto* watches = new Watches;  // never destroyed: hooks unwatch during exit
  return *watches;
}

}  // namespace

namespace rivov {

void UnloadWorkspaceLibrary() {
  LoadedWorkspace& workspace = TheWorkspace();
  std::lock_guard guard(workspace.lock);
  if (workspace.module) dlclose(workspace.module);
  workspace.module = nullptr;
}

}  // namespace rivov

RIVOV_API STATUS WorkspaceLibraryLoad(void) {
  LoadedWorkspace& workspace = TheWorkspace();
  std::lock_guard guard(workspace.lock);
  if (workspace.module) return NOERROR;
  return rivov::LoadSuiteLibrary(kWorkspaceLibrary, &workspace.module);
}

RIVOV_API int WorkspaceLibraryLoaded(void) {
  if (workspace_forced) return 1;
  // RTLD_NOLOAD maps nothing; it finds a loaded library by its file name and counts a
  // reference, which is given back.
  void* loaded = dlopen(rivov::SuiteLibraryFile(kWorkspaceLibrary).c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (loaded) dlclose(loaded);
  return loaded ? 1 : 0;
}

RIVOV_API void WorkspaceLibraryWatch(WorkspaceLoadedProc loaded) {
  if (!loaded) return;
  {
    Watches& watches = TheWatches();
    std::lock_guard guard(watches.lock);
    watches.calls.push_back(loaded);
  }
  if (WorkspaceLibraryLoaded()) loaded();
}

RIVOV_API void WorkspaceLibraryUnwatch(WorkspaceLoadedProc loaded) {
  Watches& watches = TheWatches();
  std::lock_guard guard(watches.lock);
  std::erase(watches.calls, loaded);
}

RIVOV_API void WorkspaceLibraryStarted(void) {
  std::vector<WorkspaceLoadedProc> calls;
  {
    Watches& watches = TheWatches();
    std::lock_guard guard(watches.lock);
    calls = watches.calls;
  }
  for (WorkspaceLoadedProc loaded : calls) loaded();
}

// The switch counts as the library loading.
RIVOV_API void RivovTestSetWorkspaceLoaded(int loaded) {
  workspace_forced = loaded != 0;
  if (loaded) WorkspaceLibraryStarted();
}
