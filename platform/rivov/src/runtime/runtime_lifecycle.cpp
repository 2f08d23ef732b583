// Start and end of the runtime and of the threads that call it. The first successful
// start of a process loads the hook libraries; RuntimeTerminate unloads them (and the
// workspace library), so a later start reads their list again. Tests can make the start fail with a status of their
// choice, in this process or, through RIVOV_TEST_INIT_STATUS, in a process they start.
#include <atomic>
#include <cstdlib>

#include "extension/hook_libraries.h"
#include "runtime/workspace_library.h"
#include "rivov/runtime.h"
#include "rivov/test_controls.h"

namespace {

// The status a child process starts with: RIVOV_TEST_INIT_STATUS in decimal, else none.
STATUS InitialForcedStatus() {
  const char* text = std::getenv("RIVOV_TEST_INIT_STATUS");
  if (!text) return NOERROR;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 10);
  return *end == '\0' && value <= 0xFFFF ? static_cast<STATUS>(value) : NOERROR;
}

std::atomic<STATUS> forced_init_status{InitialForcedStatus()};

STATUS Start() {
  const STATUS status = forced_init_status.load();
  if (status == NOERROR) rivov::LoadHookLibraries();
  return status;
}

}  // namespace

RIVOV_API STATUS RivovInit(void) { return Start(); }

RIVOV_API void RuntimeTerminate(void) {
  rivov::UnloadHookLibraries();
  rivov::UnloadWorkspaceLibrary();
}

RIVOV_API STATUS ThreadInit(void) { return Start(); }

RIVOV_API void ThreadTerminate(void) {}

RIVOV_API void RivovTestSetInitStatus(STATUS status) { forced_init_status = status; }
