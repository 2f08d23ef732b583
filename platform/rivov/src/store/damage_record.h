// The place of the last damage a thread's platform calls met (database file, note, and the
// part of the note: an attachment or another object), kept so a caller handed the damage
// status can name them.
#pragma once
#include <string>

#include "rivov/types.h"

namespace rivov {

// Records damage found in note `note` (0: not in a note) of the file at `path`; `part`
// (LMBCS) names what of the note is damaged when it is more than its rows.
void RecordDamage(const std::string& path, NOTEID note, const std::string& part = {});

}  // namespace rivov
