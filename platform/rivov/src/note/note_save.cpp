// Saving and deleting notes: the hooks first, then one transaction in the file.
#include <cstring>

#include "db/database.h"
#include "note/note_access.h"
#include "note/note_hooks.h"
#include "rivov/db.h"
#include "rivov/idtable.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/runtime.h"
#include "rivov/status.h"
#include "rivov/textlist.h"

namespace {

using namespace rivov;

// Ids that ask to add the note or replace the note with its universal id.
bool IsAddOrReplace(NOTEID id) { return id == 0 || id == NOTEID_DELETED_FLAG || id == NOTEID_ADD_OR_REPLACE; }

std::string CurrentUser() {
  char name[256] = {};
  uint16_t length = UserNameGet(name, sizeof name);
  return std::string(name, length);
}

// The last entry of a text-list value, or "" when the value is no readable list.
std::string LastEntry(const ItemInstance& item) {
  const uint8_t* list = item.value.data() + 2;
  uint32_t available = static_cast<uint32_t>(item.value.size() - 2);
  if (item.type() != TYPE_TEXT_LIST || ListCheck(list, LIST_NO_PREFIX, available)) return {};
  uint16_t count = ListEntryCount(list, LIST_NO_PREFIX);
  const char* text = nullptr;
  uint16_t length = 0;
  if (count == 0 || ListEntryGet(list, LIST_NO_PREFIX, count - 1, &text, &length)) return {};
  return std::string(text, length);
}

// Appends the saving user to $UpdatedBy unless already last.
STATUS StampUpdatedBy(OpenNote& note) {
  std::string user = CurrentUser();
  if (user.empty()) return NOERROR;
  ItemInstance* item = note.Find(FIELD_UPDATED_BY);
  if (item && LastEntry(*item) == user) return NOERROR;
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
