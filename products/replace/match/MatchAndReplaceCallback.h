// MatchAndReplaceCallback: search and replace's callback of the rewrite protocol. Every
// text part of a note comes through it: it is searched with the run's pattern, counted and
// logged at its location, and written back unchanged or as the run's decision function
// writes it. It also keeps the flags that tell the note pass whether the note changed and
// whether a script's stale object code is to be dropped. The user data is the SearchRun.
#pragma once
#include <cstdint>

#include "richtext/rewrite/TextRewrite.h"

// Line kinds of a chunk's log lines, above the level bits.
enum : uint32_t {
  SEARCH_LOG_HAND_EDITED = 0x30000,  // the user edited the chunk by hand
  SEARCH_LOG_REST_SKIPPED = 0x200000,
};

KRVSTATUS MatchAndReplaceCallback(int32_t kind, const void* text, uint16_t length, uint32_t flags,
                                  CKRVGrowBuffer* out, CKRVLocationPath* path, void* userData);
