// Kernel-object handles: threads, processes, mutexes, events and snapshots are opened as
// handles, which every process-local copy closes with CloseHandle.
#pragma once
#include "minwindef.h"
#include "win/api.h"
#include "errhandlingapi.h"

#ifndef INVALID_HANDLE_VALUE
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
#endif

// Closes one handle; the object goes when its last handle is closed.
WINBASEAPI BOOL CloseHandle(HANDLE object);
