// Comparing a design element with its latest logged version: the interactive comparison
// of the element ("Current Version") and the log copy made back into the element it
// stores ("Previous Version"), merging only towards the element.
#pragma once
#include "core/messages/MessageTable.h"
#include "engine/state/SourceControlEngine.h"
#include "rivov/types.h"

// 0 once the comparison closed, or when the element has no log entry (a level-3 line
// says so) or its entry cannot be read (reported); the element's or the log's open failure.
KRVSTATUS CompareWithPrevious(SourceControlEngine& engine, DBHANDLE db, NOTEID noteId);
