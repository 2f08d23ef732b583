// RunInteractiveAnalysis: the analysis a user starts on one database. The start window
// asks where the analysis goes and whether the audit follows; the flow opens (or makes)
// the databases, keeps the choices in the settings file, runs the analysis and hands the
// analysis database's path back. No path of it leaves a database open.
#pragma once
#include "core/entry/ProductResult.h"
#include "core/messages/MessageTable.h"

// 0 when the flow ended, whether the user went through with it or not (every refusal and
// failure has been shown); otherwise a status the flow could not show (a path that could
// not be built, a failed rules or output database with 0x8000, a result block that could
// not be made). `result`, when given, receives the analysis database's path after a run.
KRVSTATUS RunInteractiveAnalysis(const char* path, ProductResult* result);
