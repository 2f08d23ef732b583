// Waits, mutexes, events and critical sections. Named mutexes are seen by every process
// of the user (the name exists while any process holds a handle to it, and a process that
// exits or is killed lets go); named events are seen within the process only. Ownership
// of a mutex is per thread and within the process.
#pragma once
#include "minwindef.h"
#include "win/api.h"
#include "errhandlingapi.h"
#include "handleapi.h"

typedef struct _SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// Wait results and time-outs (Windows values).
#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_ABANDONED 0x00000080L
#define WAIT_TIMEOUT 0x00000102L
#define WAIT_FAILED ((DWORD)0xFFFFFFFF)

// Access rights (accepted; the objects do not restrict access).
#define SYNCHRONIZE 0x00100000L
#define MUTEX_ALL_ACCESS 0x001F0001
#define EVENT_MODIFY_STATE 0x0002
#define EVENT_ALL_ACCESS 0x001F0003

// Waits until the object is signalled (a thread or process has ended, a mutex is free and
// is then owned by the caller, an event is set and, if automatic, reset) or time runs out.
// A mutex whose owning thread ended without releasing it answers WAIT_ABANDONED, once.
WINBASEAPI DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);

// Mutexes; a second create of an existing name opens it and reports ERROR_ALREADY_EXISTS
// through the last error, leaving ownership alone. Opening a missing name fails with
// ERROR_FILE_NOT_FOUND.
WINBASEAPI HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES security, BOOL initialOwner, LPCWSTR name);
WINBASEAPI HANDLE OpenMutexW(DWORD access, BOOL inheritHandle, LPCWSTR name);
WINBASEAPI BOOL ReleaseMutex(HANDLE mutex);

// Events, manual or automatic reset; names as for mutexes, within the process.
WINBASEAPI HANDLE CreateEventW(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCWSTR name);
WINBASEAPI HANDLE OpenEventW(DWORD access, BOOL inheritHandle, LPCWSTR name);
WINBASEAPI BOOL SetEvent(HANDLE event);
WINBASEAPI BOOL ResetEvent(HANDLE event);

// Critical sections are recursive: the owning thread may enter again, and leaves as often.
typedef struct _RTL_CRITICAL_SECTION {
  void* Lock;  // the section's lock, made by InitializeCriticalSection
} CRITICAL_SECTION, *LPCRITICAL_SECTION;
WINBASEAPI void InitializeCriticalSection(LPCRITICAL_SECTION section);
WINBASEAPI void DeleteCriticalSection(LPCRITICAL_SECTION section);
WINBASEAPI void EnterCriticalSection(LPCRITICAL_SECTION section);
WINBASEAPI BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
WINBASEAPI void LeaveCriticalSection(LPCRITICAL_SECTION section);
