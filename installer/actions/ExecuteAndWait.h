// Running a program of the package to its very end: the deferred action's data is the
// command line, and the action returns once the program and every process it started
// have ended.
#pragma once
#include "msiquery.h"

namespace instova {

// 0 when the program ran and exited with 0; 1603, with a log line, when it could not
// start or exited with another code.
UINT ExecuteAndWait(MSIHANDLE install);

}  // namespace instova
