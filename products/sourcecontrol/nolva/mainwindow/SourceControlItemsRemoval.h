// Taking a database out of source control's hands: every element's state items removed and
// the suite's index views deleted (they are made anew on their next use). Only a user whom
// the configuration lets grab elements may do it, since it ends every user's check-outs.
#pragma once
#include "core/messages/MessageTable.h"
#include "engine/state/SourceControlEngine.h"

// The state items of every design note but the private ones removed (a note that does not
// open is skipped), then the two index views deleted without stubs. Refused with 68969
// (already reported) without the grab right; a failing search is returned.
KRVSTATUS RemoveSourceControlState(SourceControlEngine& engine, DBHANDLE db);
