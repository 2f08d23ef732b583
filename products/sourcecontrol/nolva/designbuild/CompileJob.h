// Recompiling the RivovScript of a database's design for the Designer plug-in: the design
// notes changed since a time, and those that use a script library recompiled earlier in
// the same run, each compiled (or stripped of its object code, or checked for uncompiled
// actions) on the caller's thread or in a background job. Both report on the caller's
// queue, STARTTIME first, and end with QUIT "Exiting compile...".
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Compile options (bits of the plug-in's option word).
enum : uint32_t {
  COMPILE_STRIP_OBJECT_CODE = 0x001,  // remove the compiled script instead of compiling
  COMPILE_CHECK_ACTIONS = 0x002,      // only list the actions not compiled
  COMPILE_REPORT_EACH = 0x004,        // a COMPILING record per note
  COMPILE_GO_ON = 0x010,              // a failing note does not end the run
};

// Compiles now; the run's status, or that of opening the queue (nothing is then done).
KRVSTATUS CompileDesign(DBHANDLE db, const TIMEDATE& since, const char* exclusions, const char* queueName,
                        uint32_t options);
// Starts the background job (its own handle on `db` taken now); 0, or the status of
// starting it.
KRVSTATUS StartCompileJob(DBHANDLE db, const TIMEDATE& since, const char* exclusions, const char* queueName,
                          uint32_t options);
