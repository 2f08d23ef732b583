// Moving notes between database files at the storage level: copies keep their
// universal ids, so a copy replaces the target's note with the same identity, and take
// the objects they name with them.
#pragma once
#include <functional>
#include <string>

#include "store/database_file.h"

namespace rivov {

// Copies the live notes of `class_mask` changed after `since_key` from `source` into
// `target`; notes `skip` answers true for are left out.
STATUS CopyNotes(DatabaseFile& source, DatabaseFile& target, uint16_t class_mask, int64_t since_key,
                 const std::function<bool(const StoredNote& note)>& skip = nullptr);
// The text of the first item named `name` of a stored note ("" when absent or not text).
std::string StoredText(const StoredNote& note, std::string_view name);

}  // namespace rivov
