// Shared steps of the item calls: the open note, name arguments, value limits and the
// building of value blocks.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "note/open_note.h"

namespace rivov {

// `name` with `length` bytes (0 = up to its NUL).
std::string_view ItemName(const char* name, uint16_t length);
// STATUS_ARGUMENT_INVALID for a name that is empty or too long.
STATUS CheckItemName(std::string_view name);
// A value block: the type word, then `size` bytes; STATUS_ITEM_TOO_LARGE above 65535.
STATUS MakeValue(uint16_t type, const void* data, size_t size, std::vector<uint8_t>* value);
// A copy of the value (type word first) of the first instance of `name`; false when the
// note has none or the handle is not a note.
bool CopyItemValue(NOTEHANDLE note, std::string_view name, std::vector<uint8_t>* value);
// The item block of an instance of `note`.
BLOCKID BlockOf(const OpenNote& note, const ItemInstance& item);

}  // namespace rivov
