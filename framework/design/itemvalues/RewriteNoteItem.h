// RewriteNoteItem: the one item-level rewrite driver. It reads one named item of an open
// note as an item value, lets the value offer its texts to the caller's callback while it
// writes a rewritten copy in pieces, and writes the pieces back as item instances.
#pragma once
#include <cstdint>

#include "design/itemvalues/ItemValue.h"

// Rewrites the item `itemName` of `note`. The flags are the caller's rewrite flags; the
// item layer reads 0x08 (remove an item that comes out empty), 0x80 and 0x100 (text read as
// RivovScript source or object code), 0x2000 (re-read and store again), 0x8000 (find only,
// nothing written) and 0x20000 (every instance of a repeated item by itself).
// STATUS_ITEM_NOT_FOUND when the note has no such item. The note is changed in memory only.
KRVSTATUS RewriteNoteItem(NOTEHANDLE note, const char* itemName, uint32_t flags, CKRVLocationPath* path,
                          TextRewriteCallback callback, void* userData);
