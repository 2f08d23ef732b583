// Versions of notes that a note-open hook changed in memory. While a handle of the
// process holds such a version open, another open of the same note starts from it
// instead of from the stored note, as long as the stored note has not been saved since.
#pragma once
#include <memory>
#include <string>

#include "store/stored_note.h"

namespace rivov {

// The changed version of note `id` of the file at `path` that an open handle holds, if
// it was made from the stored version `stored`; null otherwise.
std::shared_ptr<const StoredNote> FindHookedVersion(const std::string& path, NOTEID id,
                                                    const StoredNoteHeader& stored);
// Records `version`, held by an open note for as long as it lives.
void KeepHookedVersion(const std::string& path, NOTEID id, std::shared_ptr<const StoredNote> version);

// Whether two versions hold the same header and items.
bool SameVersion(const StoredNote& a, const StoredNote& b);

}  // namespace rivov
