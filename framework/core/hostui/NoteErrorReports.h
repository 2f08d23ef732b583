// Error lines about a note or a view (level 3): the status text with the note's title (or
// the view's) and its database's display path. A status already reported (bit 0x8000) is not reported again.
#pragma once
#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// The callback's result; 0 for a reported status.
HUIVALUE ReportNoteOpenError(KRVSTATUS status, DBHANDLE db);
HUIVALUE ReportNoteUpdateError(KRVSTATUS status, NOTEHANDLE note);
HUIVALUE ReportNoteError(KRVSTATUS status, NOTEHANDLE note);
// "Error: '...' opening or reading view '...' in database '...'."
HUIVALUE ReportViewError(KRVSTATUS status, DBHANDLE db, const char* viewTitle);
