// A part whose new bytes do not fit its item: the rewrite's buffer stops at the size an item
// can hold and answers MSG_OUT_OF_MEMORY. What the user is told then names the item.
#pragma once
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"

class CKRVLocationPath;

// Whether a part's writing failed because the item would grow past its size limit.
bool IsItemFull(KRVSTATUS status);
// "The item '<name>' would pass its size limit ..." with the item being rewritten, or the
// location's detail word for a part outside the items (the database header).
CKRVString ItemTooLargeText(const CKRVLocationPath* path);
