// The last run of an agent: the run data its $AssistRunInfo names, read through the
// platform's agent calls and checked against the object's own bounds, and the run items of
// the agent's analysis document.
#pragma once
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/agent.h"
#include "rivov/types.h"

// Reads the agent's run data: `info` is zeroed first; `found` is set, and `info` and `log`
// read, only when the object has its five entries, the run information (entry 0) holds a
// whole structure and the log (entry 2) its NUL, all inside the object. The platform status
// of the item lookup or of the run-data read, else 0.
KRVSTATUS ReadAgentRunInfo(NOTEHANDLE designNote, AGENT_RUN_INFO* info, CKRVString* log, bool* found);

// "fageHasBeenRun" ("1" when run data was found, else "0"), and the run items ("fageLastRun",
// "fageDocumentsProcessed", "fageLastModTime", "fageLastRunOn", "fageExitCode", "fageLog")
// only when it was; those of an earlier analysis are removed first. Always 0.
KRVSTATUS WriteAgentRunItems(NOTEHANDLE note, NOTEHANDLE designNote);
