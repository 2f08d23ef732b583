// Saving and deleting notes: the hooks first, then one transaction in the file.
#include <cstring>

#include "db/database.h"
#include "item/text_list_value.h"
#include "note/note_access.h"
#include "note/note_hooks.h"
#include "rivov/db.h"
#include "rivov/idtable.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/runtime.h"
#include "rivov/status.h"

namespace {

using namespace rivov;

// Ids that ask to add the note or replace the note with its universal id.
bool IsAddOrReplace(NOTEID id) { return id == 0 || id == NOTEID_DELETED_FLAG || id == NOTEID_ADD_OR_REPLACE; }

std::string CurrentUser() {
  char name[256] = {};
  uint16_t length = UserNameGet(name, sizeof name);
  return std::string(name, length);
}

// Appends the saving user to $UpdatedBy unless already last; an unreadable $UpdatedBy
// starts again with the user.
STATUS StampUpdatedBy(OpenNote& note) {
  std::string user = CurrentUser();
  if (user.empty()) return NOERROR;
  std::vector<std::string_view> entries;
  ItemInstance* item = note.Find(FIELD_UPDATED_BY);
  if (item && TextEntries(item->value, &entries)) {
    if (!entries.empty() && entries.back() == user) return NOERROR;
  } else {
    note.EraseAll(FIELD_UPDATED_BY);
  }
  return ItemTextListAppend(note.handle, FIELD_UPDATED_BY, user.c_str(), static_cast<uint16_t>(user.size()), 1);
}

}  // namespace

RIVOV_API STATUS NoteSave(NOTEHANDLE handle, uint16_t update_flags) {
  std::shared_ptr<OpenNote> note;
  if (STATUS status = NoteOf(handle, &note)) return status;
  std::lock_guard guard(note->lock);
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(note->db, &file)) return status;

  uint16_t flags = update_flags;
  if (STATUS status = RunNoteUpdateHooks(note->db, handle, note->header.id, &flags)) return status;
  if (!(flags & UPDATE_INTERNAL)) {
    if (STATUS status = StampUpdatedBy(*note)) return status;
  }

  StoredNote stored = note->ToStored();
  NOTEID requested = IsAddOrReplace(note->header.id) ? 0 : note->header.id;
  if (STATUS status = file->SaveNote(stored, requested, NowKey())) return status;
  note->header = stored.header;
  if (note->responses) {
    // The table is rebuilt from the file the next time it is asked for.
    IdTableDestroy(note->responses);
    note->responses = NULLHANDLE;
  }
  return NOERROR;
}

RIVOV_API STATUS NoteDelete(DBHANDLE db, NOTEID note_id, uint16_t update_flags) {
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  NOTEID id = note_id & ~NOTEID_DELETED_FLAG;

  // The hooks see the stored note and the flags of a delete.
  NOTEHANDLE stored = NULLHANDLE;
  STATUS open_status = OpenStoredNote(db, *file, id, nullptr, &stored);
  if (open_status && open_status != STATUS_NOTE_DELETED) return open_status;
  uint16_t flags = update_flags | UPDATE_DELETED;
  STATUS hook_status = RunNoteUpdateHooks(db, stored, id, &flags);
  if (stored) NoteClose(stored);
  if (hook_status) return hook_status;

  StoredNoteHeader header;
  return file->DeleteNote(id, !(flags & UPDATE_NOSTUB), NowKey(), &header);
}
