// Jobs: a command line run to the end of every process it starts. A watcher process, the
// child subreaper of the program's whole tree, waits for the program and every descendant
// it leaves, wherever the descendant moves (a new process group or session included).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "minwindef.h"
#include "synchapi.h"
#include "win/api.h"

namespace win {

// The arguments of a Windows command line (quotes group, backslashes escape quotes only).
WIN_EXPORT std::vector<std::string> SplitCommandLine(std::u16string_view commandLine);

// Runs the command line (the program is searched on PATH) and waits until it and all its
// descendants have ended, at most `timeoutMs` milliseconds (INFINITE: no limit). Returns
// ERROR_SUCCESS with the program's exit code (128 plus the signal number when a signal
// ended it), whatever the caller does with SIGCHLD; ERROR_TIMEOUT when the time ran out
// first (the processes run on); the Windows error when it could not start
// (ERROR_BAD_EXE_FORMAT for a file that is no program); ERROR_PROCESS_ABORTED when the
// process that waits for the tree was ended before it could tell.
WIN_EXPORT DWORD ExecuteAndWait(std::u16string_view commandLine, DWORD& exitCode, DWORD timeoutMs = INFINITE);

}  // namespace win
