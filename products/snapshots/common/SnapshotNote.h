// Turning an opened design note into the body of its snapshot document: placeholder and
// non-summary number and time items of forms removed and listed, the class kept aside and
// set to a data document's, the readers moved out of the way.
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Prepares `note` in memory; 0 or the first failing status (a note without "$Readers" is
// no failure).
KRVSTATUS PrepareSnapshotNote(NOTEHANDLE note);
