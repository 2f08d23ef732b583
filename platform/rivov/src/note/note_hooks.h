// The one place where note opens, saves and deletes meet the extension manager's
// hooks. Until hook libraries are loaded, no hook is installed and every call passes.
#pragma once
#include "rivov/types.h"

namespace rivov {

// Called before a note is opened (the caller's open flags), before a save (the flags
// may be changed by the hook) and before a delete (the flags plus UPDATE_DELETED, with
// the stored note opened in `note`). A non-zero answer is returned to the caller and
// nothing happens.
struct NoteHooks {
  STATUS (*open)(DBHANDLE db, NOTEID id, uint32_t open_flags) = nullptr;
  STATUS (*update)(DBHANDLE db, NOTEHANDLE note, NOTEID id, uint16_t* update_flags) = nullptr;
};

void SetNoteHooks(const NoteHooks& hooks);

STATUS RunNoteOpenHooks(DBHANDLE db, NOTEID id, uint32_t open_flags);
STATUS RunNoteUpdateHooks(DBHANDLE db, NOTEHANDLE note, NOTEID id, uint16_t* update_flags);

}  // namespace rivov
