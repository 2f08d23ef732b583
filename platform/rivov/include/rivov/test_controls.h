// The platform's test controls: switches that let tests and fixtures put the process
// into states a real installation reaches only by configuration or by chance. Nothing
// in the suite's products calls them.
#pragma once
#include "agent.h"
#include "types.h"

// The runtime: the status RivovInit and ThreadInit answer, hidden exports, the break
// request, the message routine, the workspace library, the command line and the user
// (NULL names go back to the defaults). A process started with the environment variable
// RIVOV_TEST_INIT_STATUS (a status in decimal) starts as if RivovTestSetInitStatus had
// been called with it, for tests of programs run as child processes.
RIVOV_API void RivovTestSetInitStatus(STATUS status);
RIVOV_API void RivovTestHideExport(const char* name, int hidden);
RIVOV_API void RivovTestSetBreak(int requested);
RIVOV_API void RivovTestSetMessageRoutine(int present, uint16_t answer);
RIVOV_API void RivovTestSetWorkspaceLoaded(int loaded);
RIVOV_API void RivovTestSetCommandLine(const char* command_line);
RIVOV_API void RivovTestSetUserName(const char* canonical_name);
// The workspace library's wait-cursor calls so far (either pointer may be NULL); non-zero
// `reset` starts both counts again at 0.
RIVOV_API void RivovTestWaitCursorCalls(int* enables, int* disables, int reset);

// Script compiles: every compile answers `status` from now on without touching the note
// (0 = compile as usual).
RIVOV_API void RivovTestSetCompileStatus(STATUS status);

// Agents: writes run data for agent `note_id` as a run would (`info` and `log`, which
// may be NULL), without running it.
RIVOV_API STATUS RivovTestWriteAgentRunData(DBHANDLE db, NOTEID note_id, const AGENT_RUN_INFO* info, const char* log);

// The environment: use `path` as the data directory (NULL or "" = back to the default).
RIVOV_API void RivovTestSetDataDir(const char* path);
// Templates: search `folder` instead of the suite's templates folders (NULL = back to
// them), so that a test can hold a template the build made out of reach.
RIVOV_API void RivovTestSetTemplatesFolder(const char* folder);

// Servers: the answer opening a database of `server` gives from now on: 0 = resolve as
// usual, STATUS_SERVER_NOT_FOUND (2051) or STATUS_SERVER_NOT_RESPONDING (2055).
RIVOV_API STATUS RivovTestSetServerState(const char* server, STATUS state);

// Databases: sets a stored analysis value. Keys: "SpaceUsage" (3 x u32), "OdsVersion"
// (2 x u16), "UserActivity" (DBACTIVITY), "UNKTableSize" (u32), "ReplHistory" (u32 count,
// then the block NSFDbGetReplHistorySummary answers), "MaxPasswordAccess" (u16),
// "Access" (2 x u16: level, flags).
RIVOV_API STATUS RivovTestDbStoredValueSet(DBHANDLE db, const char* key, const void* value, uint32_t length);
