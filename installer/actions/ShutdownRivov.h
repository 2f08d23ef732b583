// Closing a running Rivov client before files are replaced: the user is asked, the
// client's main windows are asked to close, and the client is awaited; the deferred
// action's data holds the question and the text shown when the user declines.
#pragma once
#include "minwindef.h"
#include "msiquery.h"

namespace instova {

// How the action opens the client's process for waiting (OpenProcess unless a test
// gives its own); NULL when it cannot.
using OpenProcessForWait = HANDLE (*)(DWORD processId);

// 0 once no client runs, 1602 when the user declines, 1603 for data without "#~" or a
// client that runs but cannot be opened for waiting.
UINT ShutdownRivov(MSIHANDLE install, OpenProcessForWait openProcess);
UINT ShutdownRivov(MSIHANDLE install);

}  // namespace instova
