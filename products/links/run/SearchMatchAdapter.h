// SearchMatchAdapter: the platform's note search handed to a note-id callback, with only
// the notes the selection formula chose.
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Called per chosen note; a non-zero answer stops the search.
typedef KRVSTATUS (*NoteIdCallback)(NOTEID noteId, void* userData);

// Searches the notes of `classMask` that `formula` (0: all) chooses. 0, STATUS_STOPPED
// when the callback stopped it, or the search's failure.
KRVSTATUS SearchMatchingNotes(DBHANDLE database, DHANDLE formula, uint16_t classMask, NoteIdCallback callback,
                              void* userData);
