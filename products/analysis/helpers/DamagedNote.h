// Damage a run goes on past: the log line that names a damaged note and its database, and
// the line that names an item read only in part.
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// "Note NT... of database '<path>' is damaged and was skipped." at the warning level.
void ReportDamagedNote(DBHANDLE db, NOTEID noteId);
// "Item '<item>' of '<element>' could not be read whole; ..." at the warning level, the
// element named by its path in the analysis.
void ReportValueCut(const char* itemName, const class CQORDNode& element);
