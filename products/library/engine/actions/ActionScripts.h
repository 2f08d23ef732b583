// The script items of an element's actions ("$$ACTSRC_%d" and "$SCRIPTOBJ_%d", numbered by
// the actions' positions) kept with their actions when an action bar is rewritten.
#pragma once
#include <cstddef>
#include <vector>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Where an action of a rewritten bar comes from: the note's own action of that old number,
// or, with a source note, that note's action of the number.
struct ActionOrigin {
  NOTEHANDLE source = NULLHANDLE;
  size_t number = 0;
};

// Gives the action at position p the script items of order[p]; items of the note's old
// actions (0 .. oldCount - 1) that no longer have an action are deleted. 0 or the first
// failing status.
KRVSTATUS RenumberActionScripts(NOTEHANDLE note, size_t oldCount, const std::vector<ActionOrigin>& order);
