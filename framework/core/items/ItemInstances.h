// Deleting, copying and renaming every instance of an item name in open notes. Each
// answers a platform status (0 = success).
#pragma once
#include <cstdint>
#include <cstring>

#include "core/messages/MessageTable.h"
#include "rivov/item.h"
#include "rivov/types.h"

// The name length the item calls take: a name longer than an item name can be is given
// one byte too long, so that the platform refuses it rather than finding a shorter name.
inline uint16_t ItemNameLength(const char* name) {
  return static_cast<uint16_t>(strnlen(name, ITEM_NAME_MAX + 1));
}

// Deletes every item of the name; 0 when none is left.
KRVSTATUS DeleteItemAll(NOTEHANDLE note, const char* itemName);

// Appends to `target` a copy of every item of the name in `source`; 0 when it has none.
KRVSTATUS CopyItemAll(NOTEHANDLE source, NOTEHANDLE target, const char* itemName);

// Re-creates every item of the old name under the new name with the same flags, type and
// value, then deletes the old items; equal names change nothing. It either completes or,
// when an append fails, removes the copies it made and answers that status.
KRVSTATUS RenameItem(NOTEHANDLE note, const char* oldName, const char* newName);

// The item-append call RenameItem uses, as a parameter, so that a refused append can be shown.
typedef STATUS (*ItemAppendCall)(NOTEHANDLE note, uint16_t itemFlags, const char* name, uint16_t nameLength,
                                 uint16_t type, const void* value, uint32_t valueLength);
KRVSTATUS RenameItemWith(NOTEHANDLE note, const char* oldName, const char* newName, ItemAppendCall append);
