// Turning an opened design note into the body of its snapshot document: every item of the
// note kept as it is stored, the class kept aside and set to a data document's, the
// readers moved out of the way.
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Prepares `note` in memory; 0 or the first failing status (a note without "$Readers" is
// no failure).
KRVSTATUS PrepareSnapshotNote(NOTEHANDLE note);
