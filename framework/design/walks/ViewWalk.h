// Walking the entries of a view: each entry handed to a callback as a run of the parts the
// walk's flags ask for, read from the view's index in platform-sized batches.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Parts of an entry (in this order when present) and walk modes; the flags also tell the
// entry callback which parts its entry holds.
enum : uint32_t {
  ENTRY_NOTEID = 0x01,       // 32-bit note id
  ENTRY_UNID = 0x02,         // 16 bytes
  ENTRY_NOTECLASS = 0x04,    // 16-bit note class
  ENTRY_SUMMARY = 0x08,      // summary buffer, its first word its total length
  ENTRY_INDENT = 0x10,       // 16-bit indent level (before the summary)
  WALK_PAST_MATCHES = 0x20,  // with a start name: the count is not cut to the matching entries
  WALK_COUNT_ONLY = 0x80,    // no entries: the view's document count goes to *(uint32_t*)userData
};
// The parts a walk of the design index view hands out.
constexpr uint32_t DESIGN_VIEW_ENTRY_FLAGS = 79;
constexpr uint32_t WALK_ALL_ENTRIES = 0xFFFFFFFFu;

// Called once per entry with the flags of the walk; a non-zero answer ends the walk and is
// returned by it. The entry points into the walk's read buffer and lives for the call only.
typedef KRVSTATUS (*DesignEntryCallback)(DBHANDLE database, uint32_t fieldFlags, const void* entry, void* userData);

// Walks the view `viewId` of the database from its first entry, or from the first entry
// whose first sorted column is `startName` (STATUS_NOT_FOUND when none is), stepping with
// `navigator` (NAVIGATE_*), at most `count` entries. The collection is closed on every path.
KRVSTATUS WalkViewEntries(DBHANDLE database, NOTEID viewId, const char* startName, uint16_t navigator, uint32_t flags,
                          uint32_t count, DesignEntryCallback callback, void* userData);
