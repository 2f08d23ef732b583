// The response hierarchy of a note, derived from the $REF items of the stored notes:
// the parent named by the note's own $REF and the live notes whose $REF names it.
#pragma once
#include <vector>

#include "note/open_note.h"
#include "store/database_file.h"

namespace rivov {

// The universal id the note's $REF names; false when it has none.
bool ParentUnid(const OpenNote& note, UNID* parent);
// The parent's note id, 0 when the note has no stored live parent.
STATUS ParentNoteId(const OpenNote& note, DatabaseFile& file, NOTEID* id);
// The ids of the note's stored responses.
STATUS ResponseIds(const OpenNote& note, DatabaseFile& file, std::vector<NOTEID>* ids);

}  // namespace rivov
