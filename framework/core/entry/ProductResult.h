// What a product's run hands back to its caller: a memory block holding one text-list
// value (type word, one entry, its text and a NUL), which the caller owns and frees. The
// analysis and the link check give the path of the database they wrote this way.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// A result block and its length; NULLHANDLE and 0 when the run gives none.
struct ProductResult {
  DHANDLE handle = NULLHANDLE;
  uint32_t length = 0;
};

// Layout of the block: 16-bit type, 16-bit entry count, 16-bit entry length, the text, a NUL.
constexpr uint32_t RESULT_TEXT_OFFSET = 6;
constexpr uint32_t RESULT_OVERHEAD_BYTES = RESULT_TEXT_OFFSET + 1;

// Makes the block of `text` (at most 0xFFFF bytes) and hands it to `result`: 0, or the
// allocation's status with `result` left empty.
KRVSTATUS MakeTextResult(const char* text, ProductResult* result);

// The text of a block's first entry; the block is freed and `result` emptied whatever it
// held. STATUS_LIST_DAMAGED (text empty) when the block is not a text list that fits its
// length; 0 with an empty text for an empty result.
KRVSTATUS TakeTextResult(ProductResult* result, CKRVString* text);
