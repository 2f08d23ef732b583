// Damage a run goes on past, named in the run's log: the caller's callback at the warning
// level and the platform's console log ("console.log" in the data directory), so that a run
// whose caller installed no callback names it as well.
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// The console log's lines of the analysis begin with this.
constexpr char QORD_CONSOLE_PREFIX[] = "Korvane Orimex: ";

// "Note NT... of database '<path>' is damaged and was skipped."
void ReportDamagedNote(DBHANDLE db, NOTEID noteId);
// "Item '<item>' of '<element>' (note NT... of database '<path>') could not be read whole;
// ...", the element named by its path in the analysis; the element's run becomes incomplete.
void ReportValueCut(NOTEHANDLE designNote, const char* itemName, const class CQORDNode& element);
