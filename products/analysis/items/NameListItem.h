// Text lists of names in analysis documents: an empty list is stored as one empty entry,
// so that the item exists whatever the element holds.
#pragma once
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// Replaces the item with the list's entries (one empty entry for an empty list).
KRVSTATUS WriteNameListItem(NOTEHANDLE note, const char* itemName, const std::vector<CKRVString>& names);
