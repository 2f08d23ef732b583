// Turning an opened design note into the body of its snapshot document: placeholder and
// non-summary number and time items of forms removed and listed, the class kept aside and
// set to a data document's, the readers moved out of the way.
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Item flags and value types that make an item of a form a placeholder, and the readers flag.
constexpr uint16_t SNAP_PLACEHOLDER_FLAG = ITEM_PLACEHOLDER;
constexpr uint16_t SNAP_SUMMARY_FLAG = ITEM_SUMMARY;
constexpr uint16_t SNAP_READERS_FLAG = ITEM_READERS;

// Prepares `note` in memory; 0 or the first failing status (a note without "$Readers" is
// no failure).
KRVSTATUS PrepareSnapshotNote(NOTEHANDLE note);
