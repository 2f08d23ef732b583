// Items of an open note: several instances per name in note order, found by name
// (without regard to case), walked, appended, deleted and copied; typed setters and
// getters for text, numbers, times and text lists; values of summary buffers.
#pragma once
#include "types.h"

// Statuses of the item calls (from the store's range 4200-4239).
#define STATUS_ITEM_TOO_LARGE 4208
#define STATUS_ITEM_BLOCK_INVALID 4209

// Limits: a value (with its type word) is at most 65535 bytes; names at most 255 bytes.
#define ITEM_VALUE_MAX 65535u
#define ITEM_NAME_MAX 255u

// The separator ItemConvertToText puts between list entries when given 0: a NUL byte.
#define ITEM_CONVERT_DEFAULT_SEPARATOR 0

// Text-list entry lengths: NUL-terminated when given this length.
#define ITEM_TEXT_NUL_TERMINATED 0xFFFF

// Called for every item instance in note order; `value` begins with the type word and
// `value_length` includes it. A non-zero answer ends the scan and is returned.
typedef STATUS (*ITEMSCANPROC)(uint16_t item_flags, const char* name, uint16_t name_length, const void* value,
                               uint32_t value_length, void* context);

// Finding instances. Every output is optional. The value block is a memory handle on
// the value inside the open note (type word first), writable while the note is open.
// 546 when no (further) instance of the name exists.
RIVOV_API STATUS ItemInfo(NOTEHANDLE note, const char* name, uint16_t name_length, BLOCKID* item,
                          uint16_t* type, DHANDLE* value, uint32_t* value_length);
RIVOV_API STATUS ItemInfoNext(NOTEHANDLE note, BLOCKID previous, const char* name, uint16_t name_length,
                              BLOCKID* item, uint16_t* type, DHANDLE* value, uint32_t* value_length);
// The name (NUL-terminated, cut to `name_size`), flags, type and value of an instance.
RIVOV_API STATUS ItemQuery(NOTEHANDLE note, BLOCKID item, char* name, uint16_t name_size, uint16_t* name_length,
                           uint16_t* item_flags, uint16_t* type, DHANDLE* value, uint32_t* value_length);
RIVOV_API STATUS ItemScan(NOTEHANDLE note, ITEMSCANPROC callback, void* context);

// Adding, deleting and copying instances. ItemAppend takes the value without its type
// word and puts the instance after all others. ItemAppendFromHandle takes over a
// text-list block (as ListAllocate builds it) and frees its handle.
RIVOV_API STATUS ItemAppend(NOTEHANDLE note, uint16_t item_flags, const char* name, uint16_t name_length,
                            uint16_t type, const void* value, uint32_t value_length);
RIVOV_API STATUS ItemAppendFromHandle(NOTEHANDLE note, uint16_t item_flags, const char* name, uint16_t name_length,
                                      DHANDLE list);
// Deletes every instance of the name; 546 when there was none.
RIVOV_API STATUS ItemDelete(NOTEHANDLE note, const char* name, uint16_t name_length);
RIVOV_API STATUS ItemDeleteByBlock(NOTEHANDLE note, BLOCKID item);
// Appends to `note` a copy of an instance of any open note (flags, type and value).
RIVOV_API STATUS ItemCopy(NOTEHANDLE note, BLOCKID item);

// Typed setters replace every instance of the name by one summary item.
RIVOV_API STATUS ItemSetText(NOTEHANDLE note, const char* name, const char* text, uint16_t text_length);
RIVOV_API STATUS ItemSetNumber(NOTEHANDLE note, const char* name, double number);
RIVOV_API STATUS ItemSetTime(NOTEHANDLE note, const char* name, const TIMEDATE* time);

// Typed getters. ItemGetText answers the length copied (NUL-terminated, cut to
// `size` - 1); a missing item reads as empty, a text list as its entries joined with "; ".
RIVOV_API uint16_t ItemGetText(NOTEHANDLE note, const char* name, char* buffer, uint16_t size);
// Non-zero when the item exists with a number (time) value; the output is then set.
RIVOV_API int ItemGetNumber(NOTEHANDLE note, const char* name, double* number);
RIVOV_API int ItemGetTime(NOTEHANDLE note, const char* name, TIMEDATE* time);
// The platform's text of an item of any type, list entries joined by `separator`
// (0 = a NUL byte); answers the length copied into `buffer` of `size` bytes.
RIVOV_API uint16_t ItemConvertToText(NOTEHANDLE note, const char* name, char* buffer, uint16_t size, char separator);

// Text lists: the first entry creates the item (summary), later entries append.
// `length` ITEM_TEXT_NUL_TERMINATED = NUL-terminated; `allow_duplicates` 0 skips an
// entry already present.
RIVOV_API STATUS ItemTextListCreate(NOTEHANDLE note, const char* name, const char* entry, uint16_t length);
RIVOV_API STATUS ItemTextListAppend(NOTEHANDLE note, const char* name, const char* entry, uint16_t length,
                                    int allow_duplicates);
RIVOV_API uint16_t ItemTextListCount(NOTEHANDLE note, const char* name);
// Entry `index` into `buffer` of `size` bytes (NUL-terminated); answers its length.
RIVOV_API uint16_t ItemTextListEntryGet(NOTEHANDLE note, const char* name, uint16_t index, char* buffer,
                                        uint16_t size);

// Summary buffers (item table with names): the value of a named item (type word
// stripped: `value` points after it, `value_length` excludes it) and its text.
RIVOV_API int SummaryValueLocate(const void* summary, const char* name, uint16_t* type, const void** value,
                                 uint16_t* value_length);
RIVOV_API int SummaryValueGetText(const void* summary, const char* name, char* buffer, uint16_t size);
// Several values of a summary buffer in one pass over it: each look-up gets what
// SummaryValueLocate gives for its name (type 0, no value and length 0 when it finds
// none); answers how many were found.
typedef struct {
  const char* name;  // in: the item name and its length in bytes
  uint16_t name_length;
  uint16_t type;  // out
  const void* value;
  uint16_t value_length;
} SUMMARY_LOOKUP;
RIVOV_API int SummaryValuesLocate(const void* summary, SUMMARY_LOOKUP* lookups, uint16_t count);
