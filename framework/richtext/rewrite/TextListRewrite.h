// The rewrite of a text list (a 16-bit count, the entries' 16-bit lengths, then their
// bytes), shared by text-list item values and the records that hold a list.
#pragma once
#include <cstdint>

#include "richtext/rewrite/TextRewrite.h"

// Rewrites list bytes (without their type word) into `out`: the whole list as one part of
// kind 6 under flag 0x800, otherwise entry by entry, each entry's length slot of the copied
// header set to the bytes written for it. A list whose counts do not fit its bytes gives
// the platform's status and appends nothing.
KRVSTATUS RewriteTextList(const void* list, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                          CKRVLocationPath* path, TextRewriteCallback callback, void* userData);
