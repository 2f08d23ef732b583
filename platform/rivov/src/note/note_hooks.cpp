/*
 * Keeps one process-wide set of hooks, which each run copies under the mutex and calls after
 * releasing it, so that a hook can install other hooks or start another save without deadlocking
 * on this mutex.
 */
#include "note/note_hooks.h"

#include <mutex>

namespace rivov {

namespace {
std::mutex hooks_lock;
NoteHooks installed_hooks;

NoteHooks Installed() {
  std::lock_guard guard(hooks_lock);
  return installed_hooks;
}
}  // namespace

void SetNoteHooks(const NoteHooks& hooks) {
  std::lock_guard guard(hooks_lock);
  installed_hooks = hooks;
}

STATUS RunNoteOpenHooks(DBHANDLE db, NOTEID id, uint32_t open_flags) {
  NoteHooks hooks = Installed();
  return hooks.open ? hooks.open(db, id, open_flags) : NOERROR;
}

STATUS RunNoteUpdateHooks(DBHANDLE db, NOTEHANDLE note, NOTEID id, uint16_t* update_flags) {
  NoteHooks hooks = Installed();
  return hooks.update ? hooks.update(db, note, id, update_flags) : NOERROR;
}

}  // namespace rivov
