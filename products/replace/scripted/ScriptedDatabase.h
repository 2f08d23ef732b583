// The database a scripted call names: the path checked, brought into the platform's network
// form and opened, the open's failure logged once.
#pragma once
#include "core/handles/INAPHandle.h"
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"

// A path a scripted call accepts: given, not empty and not beginning with "!".
bool IsValidScriptedPath(const char* path);

// The path without its leading blanks, split into server and file and built again; the
// platform's status when either step fails.
KRVSTATUS NetworkPath(const char* path, CKRVString* out);

// Opens `path`: a failure is logged at level 3 with the status text and `givenPath`
// (unless already reported) and answered with bit 0x8000; a directory is refused with
// MSG_REPORT_DB_IS_DIRECTORY. `database` owns the handle when it opened.
KRVSTATUS OpenScriptedDatabase(const char* path, const char* givenPath, CINAPDbHandle* database);
