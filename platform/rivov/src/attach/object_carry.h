// Objects travelling with a note to another database: each object the note's items name
// is read from the file that holds it (checked as every read is) and put into the target,
// and the items then name the new object.
#pragma once
#include <cstdint>
#include <vector>

#include "store/database_file.h"

namespace rivov {

// Carries the objects `items` name from `from` into `to` and makes the items name them
// there (nothing to do when both are one file); `made` receives the new objects' ids. A
// missing or damaged object is damage of note `note` of `from` (recorded with the
// object's name): STATUS_DB_DAMAGED, and nothing is left in `to`.
STATUS CarryObjects(DatabaseFile& from, DatabaseFile& to, NOTEID note, std::vector<StoredItem>* items,
                    std::vector<uint32_t>* made);

// Saves `note`, read from `from`, into `to` with its objects, as a copy keeping its
// universal id; what was carried goes again when the save fails.
STATUS SaveCopyWithObjects(DatabaseFile& from, DatabaseFile& to, StoredNote& note);

}  // namespace rivov
