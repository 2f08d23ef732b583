// The per-thread last-error code.
#include "errhandlingapi.h"

namespace {
// Keeps one code per thread; reading it does not clear it.
thread_local DWORD t_lastError = ERROR_SUCCESS;
}

DWORD GetLastError(void) { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }
