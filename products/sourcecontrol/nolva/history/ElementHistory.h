// The History and Recover commands: an element's log entries shown, and the element rolled
// back to the chosen one; a database's deleted elements shown, and the chosen one restored.
#pragma once
#include "core/messages/MessageTable.h"
#include "engine/state/SourceControlEngine.h"
#include "rivov/types.h"

// 0 once the element was rolled back (the restore's or save's status otherwise); the
// element's or the log's open failure; 101679 when the dialog ended without a choice.
KRVSTATUS ShowHistory(SourceControlEngine& engine, DBHANDLE db, NOTEID noteId);
// The restore's status; the log's open failure; 101679 when nothing was chosen.
KRVSTATUS RecoverElement(SourceControlEngine& engine, DBHANDLE db);
