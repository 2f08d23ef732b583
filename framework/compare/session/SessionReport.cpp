// The report of a note comparison. The report writer is not part of this library yet, so
// nothing can be written and the caller is told so.
#include "compare/session/CompareEntryPoints.h"
#include "core/messages/FrameworkMessageIds.h"

KRVSTATUS WriteSessionReport(CDIFFParentTree&, NOTEHANDLE, const char*) { return MSG_ENTRY_NOT_FOUND; }
