// Start and end of the runtime and of the threads that call it. Tests can make the
// start fail with a status of their choice.
#include <atomic>

#include "rivov/runtime.h"
#include "rivov/test_controls.h"

namespace {

std::atomic<STATUS> forced_init_status{NOERROR};

}  // namespace

RIVOV_API STATUS RivovInit(void) { return forced_init_status.load(); }

RIVOV_API void RuntimeTerminate(void) {}

RIVOV_API STATUS ThreadInit(void) { return forced_init_status.load(); }

RIVOV_API void ThreadTerminate(void) {}

RIVOV_API void RivovTestSetInitStatus(STATUS status) { forced_init_status = status; }
