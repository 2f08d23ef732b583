// SearchNote: the note pass of a run. One note is opened, chosen or turned away by the
// design-type selection, named, rewritten through the match callback and then settled:
// compiled, asked about, saved once (re-signed in memory first), abandoned or searched again.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Load flags of the preview editor of a searched note.
constexpr uint32_t SEARCH_EDITOR_LOAD_FLAGS = 16;

// The shape of the note callbacks of the view walk and the formula search: `noteId` points
// at the note id, `userData` is the SearchRun. 0 to go on (also after a failed note), the
// user break to stop, or the status of opening the note.
KRVSTATUS SearchNote(DBHANDLE database, uint32_t flags, const void* noteId, void* userData);
