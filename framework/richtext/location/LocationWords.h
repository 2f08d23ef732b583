// The words of location codes and detail kinds: product messages of the framework's tables,
// loaded in the selected language. The message ids are fixed by the tables.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"

// Location codes run from 1 to 97; codes 3 and 7 have no word (their entries show the name).
enum : int32_t { LOCATION_CODE_FIRST = 1, LOCATION_CODE_LAST = 97 };
// Detail kinds run from 1 to 215; a kind above gives "Unknown property!".
enum : int32_t { DETAIL_KIND_LAST = 215 };

// The message of a code or kind; 0 when it has none.
KRVSTATUS LocationCodeMessage(int32_t code);
KRVSTATUS DetailKindMessage(int32_t kind);

// The loaded text of a message into `out`; false (and `out` empty) when it has none.
bool LoadWord(KRVSTATUS id, CKRVString* out);
