// Opening a database to compare or to report into: the path must name a database, not a
// directory.
#pragma once
#include "core/handles/INAPHandle.h"
#include "core/string/KRVString.h"

// Opens `path` into `db` (owned there once open); a directory is refused with 540 and
// closed by the owner. The platform's status.
STATUS OpenCompareDatabase(const char* path, CINAPDbHandle& db);
// The same for a server ("" this machine) and file; their network path is built first.
STATUS OpenCompareDatabase(const CKRVString& server, const CKRVString& file, CINAPDbHandle& db);
// Whether two open databases are one file (the platform's file identity).
bool SameDatabaseFile(DBHANDLE a, DBHANDLE b);
