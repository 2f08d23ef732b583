// Text lists: the packed list layout of text-list values (u16 count, count u16 lengths,
// then the entries back to back), optionally preceded by the u16 type word (prefix 1).
// The calls work on list memory blocks and directly on raw list bytes.
#pragma once
#include "types.h"

// Prefix flag of the calls below.
#define LIST_NO_PREFIX 0
#define LIST_TYPE_PREFIX 1

// List blocks: a new list of `count` empty entries in a locked memory block (`*list`
// points at it, `*size` is its byte size); entries inserted at `index` (0..count),
// `*size` updated; `text_size` is accepted for compatibility (the block grows as entries
// are added). Pointers taken before an insert are no longer valid.
RIVOV_API STATUS ListAllocate(uint16_t count, uint16_t text_size, int prefix, DHANDLE* out,
                              void** list, uint16_t* size);
RIVOV_API STATUS ListEntryAdd(DHANDLE handle, int prefix, uint16_t* size, uint16_t index,
                              const char* text, uint16_t length);

// Raw list bytes. These trust the list's own counts; bytes from a file or database are
// checked first with ListCheck, which answers 0 when the list fits in `available` bytes.
RIVOV_API STATUS ListCheck(const void* list, int prefix, uint32_t available);
RIVOV_API uint16_t ListEntryCount(const void* list, int prefix);
RIVOV_API STATUS ListEntryGet(const void* list, int prefix, uint16_t index, const char** text,
                              uint16_t* length);
RIVOV_API uint16_t ListSizeGet(const void* list, int prefix);
