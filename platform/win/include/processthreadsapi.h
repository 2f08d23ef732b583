// Threads and processes: starting threads, their ids and exit codes, and opening other
// processes of the machine by id to wait for their end.
#pragma once
#include "minwindef.h"
#include "win/api.h"
#include "errhandlingapi.h"
#include "handleapi.h"

typedef struct _SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(LPVOID parameter);

// Creation flags and exit codes (Windows values).
#define CREATE_SUSPENDED 0x00000004
#define STILL_ACTIVE 259
#define PROCESS_TERMINATE 0x0001
#define PROCESS_QUERY_INFORMATION 0x0400
#define PROCESS_QUERY_LIMITED_INFORMATION 0x1000

// Threads: the handle is signalled when the routine returns; CREATE_SUSPENDED holds it
// until ResumeThread. The stack size is the system's.
WINBASEAPI HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                               LPVOID parameter, DWORD flags, LPDWORD threadId);
WINBASEAPI DWORD ResumeThread(HANDLE thread);
WINBASEAPI BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
WINBASEAPI DWORD GetCurrentThreadId(void);
WINBASEAPI DWORD GetCurrentProcessId(void);

// Another process by id (NULL with ERROR_INVALID_PARAMETER when there is none); its handle
// is signalled when it has ended.
WINBASEAPI HANDLE OpenProcess(DWORD access, BOOL inheritHandle, DWORD processId);
