// Note-id tables: sets of note ids passed between the platform and its callers
// (selections, add-in requests, search results). Scans may return ids in any order.
#pragma once
#include "types.h"

// Tables: create (alignment 0 or 4, accepted for compatibility) and destroy.
RIVOV_API STATUS IdTableCreate(uint16_t alignment, DHANDLE* out);
RIVOV_API STATUS IdTableDestroy(DHANDLE table);

// Membership: insert and delete report through `changed` (optional) whether the set
// changed; an id already present (or absent) is not an error.
RIVOV_API STATUS IdTableInsert(DHANDLE table, NOTEID id, int* changed);
RIVOV_API STATUS IdTableDelete(DHANDLE table, NOTEID id, int* changed);
RIVOV_API int IdTableContains(DHANDLE table, NOTEID id);
RIVOV_API uint32_t IdTableCount(DHANDLE table);
RIVOV_API STATUS IdTableClear(DHANDLE table);

// Walk: `first` 1 on the first call, then 0; answers 1 with the next id, 0 at the end.
RIVOV_API int IdTableScan(DHANDLE table, int first, NOTEID* id);
