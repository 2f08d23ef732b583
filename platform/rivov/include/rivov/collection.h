// Collections: the index of a view over the notes of a database, in view order with its
// categories and response hierarchy, found by key and read entry by entry into buffers
// whose parts the caller's read mask selects.
#pragma once
#include "status.h"
#include "types.h"

// A collection handle (16 bits; 0 = none).
typedef uint16_t HCOLLECTION;

// Statuses of views and collections (the formula area's range; never stored).
#define STATUS_COLLECTION_INVALID_HANDLE 4380  // not an open collection
#define STATUS_VIEW_DAMAGED 4381               // a view item cannot be read
#define STATUS_COLLECTION_KEY_INVALID 4382     // a key record that does not fit its length
#define STATUS_COLLECTION_NOT_A_VIEW 4383      // the note is no view (class 8 or 0x0020)

// CollectionOpen flags.
#define OPEN_REBUILD_INDEX 0x0001

// Positions: the level (0 = top) and the 1-based index of the entry at each level down
// to it. Tumbler[0] = 0 stands before the first entry.
#define COLLECTION_MAX_LEVELS 32
#pragma pack(push, 1)
typedef struct {
  uint16_t Level;
  uint8_t MinLevel;
  uint8_t MaxLevel;
  uint32_t Tumbler[COLLECTION_MAX_LEVELS];
} COLLECTIONPOSITION;  // 132 bytes

// Statistics of a collection (CollectionDataGet): documents first.
typedef struct {
  uint32_t DocCount;      // documents in the view
  uint32_t EntryCount;    // entries, categories included
  uint32_t TopLevelCount;
  uint32_t Reserved;
} COLLECTIONDATA;
#pragma pack(pop)

// Navigators of CollectionRead. Like every number below, they pass between the platform
// and its callers in memory only; no stored file depends on them.
#define NAVIGATE_CURRENT 0
#define NAVIGATE_NEXT 1       // next entry in view order, at any level
#define NAVIGATE_PREV 2
#define NAVIGATE_PARENT 3
#define NAVIGATE_CHILD 4      // first child
#define NAVIGATE_NEXT_PEER 5  // next entry at the same level

// Read mask: the parts of each entry, in this order in the buffer.
#define READ_MASK_NOTEID 0x0001       // u32 (categories: NOTEID_CATEGORY)
#define READ_MASK_NOTEUNID 0x0002     // 16 bytes (categories: zero)
#define READ_MASK_NOTECLASS 0x0004    // u16 (categories: 0)
#define READ_MASK_INDEXSIBLINGS 0x0008  // u32
#define READ_MASK_INDEXCHILDREN 0x0010  // u32: entries directly below
#define READ_MASK_INDEXDESCENDANTS 0x0020  // u32
#define READ_MASK_INDEXANYUNREAD 0x0040  // u16
#define READ_MASK_INDENTLEVELS 0x0080  // u16: depth below the top
#define READ_MASK_INDEXPOSITION 0x4000 // COLLECTIONPOSITION
#define READ_MASK_SUMMARYVALUES 0x2000 // u16 total, u16 count, count u16 lengths, values
#define READ_MASK_SUMMARY 0x8000       // item table: u16 total, u16 count, {u16, u16} each, names and values
#define NOTEID_CATEGORY 0x80000000u

// Read signals.
#define SIGNAL_MORE_TO_DO 0x0020

// Counts meaning "all".
#define COLLECTION_ALL 0xFFFFFFFFu

// Key records of CollectionFindByKey: u16 total length, u16 key count, per key
// {u16 0, u16 key length + 2}, then each key as the type word 1280 and its bytes.
#define COLLECTION_KEY_MAX 4096

// Opening and closing. `view_id` is a view note of `view_db`, or NOTEID_DESIGN_COLLECTION
// for every design note of `data_db`. Outputs after `collection` may be NULL.
RIVOV_API STATUS CollectionOpen(DBHANDLE view_db, DBHANDLE data_db, NOTEID view_id, uint16_t open_flags,
                                DHANDLE unread_table, HCOLLECTION* collection, NOTEHANDLE* view_note,
                                UNID* view_unid, DHANDLE* collapsed, DHANDLE* selected);
RIVOV_API STATUS CollectionClose(HCOLLECTION collection);
// Brings the index up to date with the notes of the database.
RIVOV_API STATUS CollectionUpdate(HCOLLECTION collection);
// A new memory block holding COLLECTIONDATA.
RIVOV_API STATUS CollectionDataGet(HCOLLECTION collection, DHANDLE* data);

// Finding: the first entry whose first sorted column equals `name` (case ignored), and
// how many consecutive entries match; 1028 when none does. By key: the first `count`
// sorted columns against the keys of a key record.
RIVOV_API STATUS CollectionFindByName(HCOLLECTION collection, const char* name, uint16_t find_flags,
                                      COLLECTIONPOSITION* position, uint32_t* match_count);
RIVOV_API STATUS CollectionFindByKey(HCOLLECTION collection, const void* key_record, uint16_t find_flags,
                                     COLLECTIONPOSITION* position, uint32_t* match_count);

// Reading. From `position` (in/out: the last entry returned) skip `skip_count` times
// with `skip_navigator`, then return up to `count` entries stepping with
// `return_navigator` (from "before the first entry" one step is taken first). The
// buffer is a new memory block the caller frees (NULLHANDLE when nothing was read).
RIVOV_API STATUS CollectionRead(HCOLLECTION collection, COLLECTIONPOSITION* position, uint16_t skip_navigator,
                                uint32_t skip_count, uint16_t return_navigator, uint32_t count, uint32_t read_mask,
                                DHANDLE* buffer, uint32_t* buffer_length, uint32_t* entries_skipped,
                                uint32_t* entries_returned, uint16_t* signal_flags);
