// The view by universal id of the snapshot database as pruning reads it: the view found once
// per database and process, its sorted entries searched by halving, and the entries filed
// under one universal id handed out with their summaries. A save then costs the same however
// many snapshots of other notes the database holds.
#pragma once
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// Called for each entry filed under the universal id: its note id and summary (an item table
// with names).
typedef void (*SnapshotEntryProc)(NOTEID id, const void* summary, void* context);

// Visits the entries of `unid` (none is no failure). STATUS_NOT_FOUND when the database has
// no such view or it does not open; a damaged entry answers STATUS_RECORD_PAST_END.
KRVSTATUS VisitSnapshotsOfUnid(DBHANDLE log, const CKRVString& unid, SnapshotEntryProc visit, void* context);
