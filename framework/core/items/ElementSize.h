// The size of a design note as the analysis reports it: the value lengths of all its items,
// plus the size of every file attached to it.
#pragma once
#include <cstdint>

#include "rivov/types.h"

// An ItemScan callback; `context` is a uint64_t running total. Adds the value length of each
// item and, for a "$FILE" item, the attached file's size from its file object (a value too
// short to hold one adds its length only). Always 0, so the scan visits every item.
STATUS CountElementSize(uint16_t itemFlags, const char* name, uint16_t nameLength, const void* value,
                        uint32_t valueLength, void* context);
