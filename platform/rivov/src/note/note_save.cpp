// Saving and deleting notes: the hooks first, then one transaction in the file.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>

#include "attach/object_carry.h"
#include "attach/object_cleanup.h"
#include "attach/object_reference.h"
#include "db/database.h"
#include "item/text_list_value.h"
#include "note/note_access.h"
#include "extension/hook_calls.h"
#include "rivov/db.h"
#include "rivov/idtable.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/runtime.h"
#include "rivov/status.h"
#include "store/time_key.h"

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

// After a save: objects the stored version named and this one does not, and objects
// attached since the open that it does not keep, go unless another note names them.
void ReleaseDroppedObjects(OpenNote& note, DatabaseFile& file, const std::vector<StoredItem>& saved) {
  std::set<uint32_t> named = ObjectsNamedBy(saved);
  std::set<uint32_t> dropped;
  std::set_difference(note.stored_objects.begin(), note.stored_objects.end(), named.begin(), named.end(),
                      std::inserter(dropped, dropped.end()));
  RemoveUnnamedObjects(file, dropped);
  note.stored_objects = std::move(named);
  note.new_objects.clear();
}

// After a save that took the note's objects into another file, the open note's object
// items name them there too (only their object ids changed).
void NameCarriedObjects(OpenNote& note, const std::vector<StoredItem>& saved) {
  for (size_t i = 0; i < saved.size(); ++i) {
    std::vector<uint8_t>& value = note.items()[i]->value;
    if (value.size() == saved[i].value.size()) std::copy(saved[i].value.begin(), saved[i].value.end(), value.begin());
  }
}

// An internal save is no revision of the note: its originator id stays. Unless forced,
// a save checks that the note it replaces is the version this handle read from the file.
SaveNoteOptions SaveOptions(const OpenNote& note, const DatabaseFile& file, uint16_t flags) {
  SaveNoteOptions options;
  options.new_revision = !(flags & UPDATE_INTERNAL);
  const auto& read = note.read_version;
  if (!(flags & UPDATE_FORCE) && read && read->path == file.path() && SameUnid(read->unid, UnidOf(note.header.oid)))
    options.read_modified = TimeKey(read->modified);
  return options;
}

}  // namespace

RIVOV_API STATUS NoteSave(NOTEHANDLE handle, uint16_t update_flags) {
  std::shared_ptr<OpenNote> note;
  if (STATUS status = NoteOf(handle, &note)) return status;
  // The hooks run with no lock held: they may save other notes, or this one again.
  DBHANDLE db = NULLHANDLE;
  NOTEID id = 0;
  {
    std::lock_guard guard(note->lock);
    db = note->db;
    id = note->header.id;
  }
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  uint16_t flags = update_flags;
  if (STATUS status = RunNoteUpdateHooks(db, id, handle, &flags)) return status;

  std::lock_guard guard(note->lock);
  if (note->db != db) {  // a hook re-pointed the note
    if (STATUS status = DatabaseFileOf(note->db, &file)) return status;
  }
  if (!(flags & UPDATE_INTERNAL)) {
    if (STATUS status = StampUpdatedBy(*note)) return status;
  }

  StoredNote stored = note->ToStored();
  std::vector<uint32_t> carried;
  if (note->objects_file) {
    if (STATUS status = CarryObjects(*note->objects_file, *file, note->header.id, &stored.items, &carried))
      return status;
  }
  NOTEID requested = IsAddOrReplace(note->header.id) ? 0 : note->header.id;
  if (STATUS status = file->SaveNote(stored, requested, NowKey(), SaveOptions(*note, *file, flags))) {
    for (uint32_t id : carried) file->ObjectDelete(id);
    return status;
  }
  if (!carried.empty()) NameCarriedObjects(*note, stored.items);
  note->objects_file.reset();  // they are in the file of `db` now
  note->header = stored.header;
  note->read_version = OpenNote::ReadVersion{file->path(), UnidOf(stored.header.oid), stored.header.modified};
  ReleaseDroppedObjects(*note, *file, stored.items);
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
  STATUS open_status = OpenStoredNote(db, *file, id, &stored);
  if (open_status && open_status != STATUS_NOTE_DELETED) return open_status;
  uint16_t flags = update_flags | UPDATE_DELETED;
  STATUS hook_status = RunNoteUpdateHooks(db, id, stored, &flags);
  if (stored) NoteClose(stored);
  if (hook_status) return hook_status;

  StoredNoteHeader header;
  return file->DeleteNote(id, !(flags & UPDATE_NOSTUB), NowKey(), &header);
}
