// Item values as text: the platform's rendering of a typed value (the block begins with
// its 16-bit type word) for display and reports.
#pragma once
#include "types.h"

// Renders `length` bytes at `value` as `type`: text lists join with `separator`, ";"
// when it is NULL or ""; numbers with up to 15 significant digits; times as TimeToText.
// The text is cut to `size` - 1 bytes and NUL-terminated; `*text_length` its length.
RIVOV_API STATUS ValueToText(uint16_t type, const void* value, uint32_t length,
                             const char* separator, char* buffer, uint32_t size,
                             uint32_t* text_length);
