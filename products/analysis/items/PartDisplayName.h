// The numbered display name of a part of an element ("3. Button ( Save )"): a product
// message filled with the part's number and its label, long labels cut.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"

// Labels keep at most this many characters in a display name, then "...".
enum : uint32_t { PART_LABEL_MAX_CHARS = 25 };

// `labelled` (number, label, suffix) for a label, `plain` (number) without one; the number
// is sequence + 1.
CKRVString PartDisplayName(KRVSTATUS labelled, KRVSTATUS plain, int32_t sequence, const CKRVString& label);
