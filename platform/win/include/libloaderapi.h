// Loading modules, finding their exports, and reading their string resources.
// "name.dll" is the suite's shared library "libname.so", searched in the program's own
// folder, then the suite's library folder; the current folder is never searched.
#pragma once
#include "minwindef.h"
#include "win/api.h"
#include "errhandlingapi.h"

// "void (*)(void)" converts to any function type without a cast warning.
typedef void (*FARPROC)(void);

// Resource ids: numbers travel in a name pointer, as on Windows.
#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

// Loading and unloading; each load counts, each free releases one count.
WINBASEAPI HMODULE LoadLibraryW(LPCWSTR fileName);
WINBASEAPI HMODULE LoadLibraryA(LPCSTR fileName);
WINBASEAPI BOOL FreeLibrary(HMODULE module);

// Exports by name. A stdcall-decorated name ("_Name@8") also finds the plain name.
WINBASEAPI FARPROC GetProcAddress(HMODULE module, LPCSTR procName);

// Modules already loaded (never loads); NULL names the program itself.
WINBASEAPI HMODULE GetModuleHandleW(LPCWSTR moduleName);
WINBASEAPI HMODULE GetModuleHandleA(LPCSTR moduleName);
WINBASEAPI DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
WINBASEAPI DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

// String resources of a module (NULL: the program). A size of 0 returns a read-only
// pointer to the text through the buffer argument.
WINBASEAPI int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size);
WINBASEAPI int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// The process command line (the program's arguments quoted where they hold blanks).
WINBASEAPI LPWSTR GetCommandLineW(void);
WINBASEAPI LPSTR GetCommandLineA(void);

#ifndef DLL_PROCESS_ATTACH
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3
#endif
