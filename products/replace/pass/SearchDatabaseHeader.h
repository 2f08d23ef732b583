// SearchDatabaseHeader: the header pass of a run. The four fields of the database
// information are searched and, when changed, written back; outside Replace All the
// access-control list is then searched find-only and never written.
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

struct SearchRun;
class CKRVLocationPath;

// 0, or a status that stops the run (a header or list that cannot be read, the user break).
KRVSTATUS SearchDatabaseHeader(DBHANDLE database, SearchRun* run);
// The list's administration server, role names and entries offered as plain texts with the
// find-only flag into a scratch buffer; the first failure.
KRVSTATUS SearchAcl(DHANDLE acl, uint32_t rewriteFlags, CKRVLocationPath* path, SearchRun* run);
