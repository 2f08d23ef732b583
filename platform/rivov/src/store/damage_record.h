// The place of the last damage a thread's platform calls met (database file and note),
// kept so a caller handed the damage status can name both.
#pragma once
#include <string>

#include "rivov/types.h"

namespace rivov {

// Records damage found in note `note` (0: not in a note) of the file at `path`.
void RecordDamage(const std::string& path, NOTEID note);

}  // namespace rivov
