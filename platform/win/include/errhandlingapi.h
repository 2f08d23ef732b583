// The calling thread's last-error code, set by every failing call of the substitute.
#pragma once
#include "minwindef.h"
#include "win/api.h"
#include "winerror.h"

WINBASEAPI DWORD GetLastError(void);
WINBASEAPI void SetLastError(DWORD code);
