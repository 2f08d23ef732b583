// Start and end of the runtime and of the threads that call it. The first successful
// start of a process loads the hook libraries; RuntimeTerminate unloads them, so a later
// start reads their list again. Tests can make the start fail with a status of their
// choice.
#include <atomic>

#include "extension/hook_libraries.h"
#include "rivov/runtime.h"
#include "rivov/test_controls.h"

namespace {

std::atomic<STATUS> forced_init_status{NOERROR};

STATUS Start() {
  const STATUS status = forced_init_status.load();
  if (status == NOERROR) rivov::LoadHookLibraries();
  return status;
}

}  // namespace

RIVOV_API STATUS RivovInit(void) { return Start(); }

RIVOV_API void RuntimeTerminate(void) { rivov::UnloadHookLibraries(); }

RIVOV_API STATUS ThreadInit(void) { return Start(); }

RIVOV_API void ThreadTerminate(void) {}

RIVOV_API void RivovTestSetInitStatus(STATUS status) { forced_init_status = status; }
