// Shell execution: opening documents, links and mail addresses with the user's programs.
// Every request is recorded (tests read them back); a real open happens only when enabled.
#pragma once
#include "minwindef.h"
#include "win/api.h"
#include "errhandlingapi.h"

// Show commands passed along (Windows values).
#ifndef SW_HIDE
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOW 5
#endif

// Results above 32 are success; these are the failures.
#define SE_ERR_FNF 2
#define SE_ERR_NOASSOC 31

// verb: "open" or null for the default; file: a path or URL (including "mailto:").
WINBASEAPI HINSTANCE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                                   INT show);
