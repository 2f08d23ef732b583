// The process list as a snapshot: every process of the machine with its id, its parent's
// id, its thread count and the name of its executable.
#pragma once
#include "minwindef.h"
#include "win/api.h"
#include "errhandlingapi.h"
#include "handleapi.h"

#define TH32CS_SNAPPROCESS 0x00000002

typedef struct tagPROCESSENTRY32W {
  DWORD dwSize;  // set to sizeof(PROCESSENTRY32W) by the caller
  DWORD cntUsage;
  DWORD th32ProcessID;
  ULONG_PTR th32DefaultHeapID;
  DWORD th32ModuleID;
  DWORD cntThreads;
  DWORD th32ParentProcessID;
  LONG pcPriClassBase;
  DWORD dwFlags;
  WCHAR szExeFile[MAX_PATH];
} PROCESSENTRY32W, *LPPROCESSENTRY32W;

// A snapshot of the processes (the flags must include TH32CS_SNAPPROCESS), walked with
// First and Next; the end of the list is ERROR_NO_MORE_FILES.
WINBASEAPI HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
WINBASEAPI BOOL Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry);
WINBASEAPI BOOL Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry);
