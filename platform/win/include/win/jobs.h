// Jobs: a command line run to the end of every process it starts. The program runs in a
// process group of its own while this process is the child subreaper, so descendants left
// behind by the program are waited for as well.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "minwindef.h"
#include "win/api.h"

namespace win {

// The arguments of a Windows command line (quotes group, backslashes escape quotes only).
WIN_EXPORT std::vector<std::string> SplitCommandLine(std::u16string_view commandLine);

// Runs the command line (the program is searched on PATH) and waits until it and all its
// descendants have ended. Returns ERROR_SUCCESS with the program's exit code (128 plus the
// signal number when a signal ended it), or the Windows error when it could not start.
WIN_EXPORT DWORD ExecuteAndWait(std::u16string_view commandLine, DWORD& exitCode);

}  // namespace win
