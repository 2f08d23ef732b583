// Running the callbacks of the loaded hook libraries around the platform's calls, each
// with its library's vector, the current user and the user's groups. No lock of the
// platform is held while a callback runs.
#pragma once
#include "rivov/types.h"

namespace rivov {

// Whether any loaded library fills the note-open slot.
bool HasNoteOpenHooks();
// After an open: every note-open callback, in load order; the answers are ignored.
void RunNoteOpenHooks(DBHANDLE db, NOTEID id, NOTEHANDLE note, uint32_t open_flags);
// Before a save or delete: every note-update callback until one answers non-zero,
// which is returned; the callbacks may change `update_flags`.
STATUS RunNoteUpdateHooks(DBHANDLE db, NOTEID id, NOTEHANDLE note, uint16_t* update_flags);
// Before a stamp: every stamp callback until one answers non-zero, which is returned.
STATUS RunStampHooks(DBHANDLE db, DHANDLE id_table, const char* item_name, uint16_t name_length, void* value,
                     uint32_t value_length);

}  // namespace rivov
