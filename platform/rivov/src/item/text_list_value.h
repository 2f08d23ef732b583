// Text-list values (type 1281) as the item calls build and read them: u16 count, the
// u16 lengths, then the entries back to back.
#pragma once
#include <string_view>
#include <vector>

#include "rivov/types.h"

namespace rivov {

// The entries of a value block (type word first): a text list's entries, a text item as
// one entry; false for other types or a damaged list.
bool TextEntries(const std::vector<uint8_t>& value, std::vector<std::string_view>* entries);
// A text-list value block; STATUS_ITEM_TOO_LARGE when it does not fit an item.
STATUS MakeTextListValue(const std::vector<std::string_view>& entries, std::vector<uint8_t>* value);

}  // namespace rivov
