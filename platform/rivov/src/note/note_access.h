// Shared steps of the note calls: finding an open note and its database file.
#pragma once
#include <memory>

#include "note/open_note.h"
#include "store/database_file.h"

namespace rivov {

// The open note of `handle`, or STATUS_INVALID_HANDLE.
STATUS NoteOf(NOTEHANDLE handle, std::shared_ptr<OpenNote>* note);

// The platform's own reads of a stored note (549 for a stub): no note-open hook runs.
STATUS OpenStoredNote(DBHANDLE db, DatabaseFile& file, NOTEID id, NOTEHANDLE* note);
STATUS OpenNoteForPlatform(DBHANDLE db, NOTEID id, NOTEHANDLE* note);

// The id of the special note of `index` (0x8000 | class); 578 when there is none.
STATUS FindSpecialNote(DatabaseFile& file, uint16_t index, NOTEID* id);

// The database's id (for new originator ids).
STATUS DatabaseIdOf(DatabaseFile& file, DBID* id);

}  // namespace rivov
