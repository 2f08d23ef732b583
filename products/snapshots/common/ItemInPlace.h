// Putting an item of another name or flags where an item of an open note stands. The
// platform appends items only after all others, so the instances that followed the old one
// are moved behind the new one: the note keeps its item order.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Replaces the instance `item` by an item `name` with `flags` and the same type and value;
// 0, or the first failing status (the note may then hold both items).
KRVSTATUS ReplaceItemInPlace(NOTEHANDLE note, BLOCKID item, const char* name, uint16_t flags);
