// The client's workspace library: whether a process has a user. A process that loaded
// "libnrivovws.so" (by WorkspaceLibraryLoad, or by name as the launchers do) is the
// desktop client's; the loader is asked, by the library's file name, whether it is there.
#include "runtime/workspace_library.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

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

RIVOV_API void RivovTestSetWorkspaceLoaded(int loaded) { workspace_forced = loaded != 0; }
