// The note calls that hand notes out and take them back: create, open (by id or universal
// id), information without opening, copy and close.
#include <algorithm>
#include <cstring>
#include <vector>

#include "db/database.h"
#include "db/unique_ids.h"
#include "note/note_access.h"
#include "extension/hook_calls.h"
#include "note/hooked_versions.h"
#include "rivov/db.h"
#include "rivov/note.h"
#include "rivov/status.h"

namespace rivov {

STATUS NoteOf(NOTEHANDLE handle, std::shared_ptr<OpenNote>* note) {
  *note = FindNote(handle);
  return *note ? NOERROR : STATUS_INVALID_HANDLE;
}

STATUS DatabaseIdOf(DatabaseFile& file, DBID* id) {
  std::vector<uint8_t> bytes;
  if (STATUS status = file.DatabaseId(&bytes)) return status;
  if (bytes.size() != sizeof(DBID)) return STATUS_DB_DAMAGED;
  std::memcpy(id, bytes.data(), sizeof(DBID));
  return NOERROR;
}

}  // namespace rivov

namespace {

using namespace rivov;

STATUS Register(std::shared_ptr<OpenNote> note, NOTEHANDLE* out) {
  NOTEHANDLE handle = AddNote(std::move(note));
  if (!handle) return STATUS_OUT_OF_MEMORY;
  *out = handle;
  return NOERROR;
}

// An open note that remembers the stored version it was read from.
std::shared_ptr<OpenNote> NoteReadFrom(DBHANDLE db, const DatabaseFile& file, StoredNote stored) {
  OpenNote::ReadVersion version{file.path(), UnidOf(stored.header.oid), stored.header.modified};
  auto note = std::make_shared<OpenNote>(db, std::move(stored));
  note->read_version = std::move(version);
  return note;
}

}  // namespace

namespace rivov {

STATUS OpenStoredNote(DBHANDLE db, DatabaseFile& file, NOTEID id, NOTEHANDLE* note) {
  StoredNote stored;
  if (STATUS status = file.ReadNote(id, &stored)) return status;
  if (stored.header.deleted) return STATUS_NOTE_DELETED;
  return Register(NoteReadFrom(db, file, std::move(stored)), note);
}

STATUS OpenNoteForPlatform(DBHANDLE db, NOTEID id, NOTEHANDLE* note) {
  *note = NULLHANDLE;
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  return OpenStoredNote(db, *file, id, note);
}

// An open for a caller: the note-open hooks see the note after it is read. A version a
// hook changed stays with the open note, and later opens start from it while it is held.
STATUS OpenNoteForCaller(DBHANDLE db, DatabaseFile& file, NOTEID id, uint32_t open_flags, NOTEHANDLE* note) {
  if (!HasNoteOpenHooks()) return OpenStoredNote(db, file, id, note);
  StoredNote stored;
  if (STATUS status = file.ReadNote(id, &stored)) return status;
  if (stored.header.deleted) return STATUS_NOTE_DELETED;
  const std::shared_ptr<const StoredNote> held = FindHookedVersion(file.path(), id, stored.header);
  auto open = NoteReadFrom(db, file, held ? *held : stored);
  if (STATUS status = Register(open, note)) return status;
  RunNoteOpenHooks(db, id, *note, open_flags);
  std::lock_guard guard(open->lock);
  auto version = std::make_shared<const StoredNote>(open->ToStored());
  if (SameVersion(*version, stored)) return NOERROR;
  open->hooked_version = version;
  KeepHookedVersion(file.path(), id, std::move(version));
  return NOERROR;
}

}  // namespace rivov

RIVOV_API STATUS NoteCreate(DBHANDLE db, NOTEHANDLE* note) {
  if (!note) return STATUS_ARGUMENT_INVALID;
  *note = NULLHANDLE;
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  DBID db_id;
  if (STATUS status = DatabaseIdOf(*file, &db_id)) return status;
  StoredNote empty;
  empty.header.oid = NewOid(db_id);
  empty.header.note_class = NOTE_CLASS_DOCUMENT;
  return Register(std::make_shared<OpenNote>(db, std::move(empty)), note);
}

RIVOV_API STATUS NoteOpenById(DBHANDLE db, NOTEID note_id, uint32_t open_flags, NOTEHANDLE* note) {
  if (!note) return STATUS_ARGUMENT_INVALID;
  *note = NULLHANDLE;
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  if (note_id != NOTEID_ICON) note_id &= ~NOTEID_DELETED_FLAG;  // ids from walks may carry the stub bit
  if (note_id == NOTEID_ICON) {
    if (STATUS status = FindSpecialNote(*file, NOTE_CLASS_DEFAULT | NOTE_CLASS_ICON, &note_id)) return status;
  }
  return OpenNoteForCaller(db, *file, note_id, open_flags, note);
}

// One read of the file for the notes it can open as they are stored; the others (the icon,
// stubs, notes the read missed, and every note while open hooks are set) open one by one.
RIVOV_API STATUS NoteOpenByIds(DBHANDLE db, const NOTEID* ids, uint32_t count, uint32_t open_flags,
                               NOTEHANDLE* notes, STATUS* statuses) {
  if (count && (!ids || !notes || !statuses)) return STATUS_ARGUMENT_INVALID;
  std::fill_n(notes, count, NULLHANDLE);
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  std::vector<NOTEID> stored_ids(ids, ids + count);
  for (NOTEID& id : stored_ids) id &= ~NOTEID_DELETED_FLAG;
  std::vector<StoredNote> stored;
  if (!HasNoteOpenHooks()) file->ReadNotes(stored_ids, &stored);  // on a failure, those before it
  for (uint32_t k = 0; k < count; ++k) {
    const bool read = k < stored.size() && ids[k] != NOTEID_ICON && !stored[k].header.deleted;
    statuses[k] = read ? Register(NoteReadFrom(db, *file, std::move(stored[k])), &notes[k])
                       : NoteOpenById(db, ids[k], open_flags, &notes[k]);
  }
  return NOERROR;
}

RIVOV_API STATUS NoteInfoByUnid(DBHANDLE db, const UNID* unid, NOTEID* note_id) {
  if (!unid) return STATUS_ARGUMENT_INVALID;
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  StoredNoteHeader header;
  if (STATUS status = file->FindByUnid(*unid, &header)) return status;
  if (note_id) *note_id = header.id;
  return header.deleted ? STATUS_NOTE_DELETED : NOERROR;
}

RIVOV_API STATUS NoteIdByUnid(DBHANDLE db, const UNID* unid, uint32_t open_flags, NOTEID* note_id,
                              NOTEHANDLE* note) {
  if (note) *note = NULLHANDLE;
  NOTEID id = 0;
  if (STATUS status = NoteInfoByUnid(db, unid, &id)) return status;
  if (note_id) *note_id = id;
  if (!note) return NOERROR;
  return NoteOpenById(db, id, open_flags, note);
}

RIVOV_API STATUS NoteInfoById(DBHANDLE db, NOTEID note_id, ORIGINATORID* oid, uint16_t* note_class,
                              TIMEDATE* modified) {
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  StoredNoteHeader header;
  if (STATUS status = file->ReadHeader(note_id & ~NOTEID_DELETED_FLAG, &header)) return status;
  if (oid) *oid = header.oid;
  if (note_class) *note_class = header.note_class;
  if (modified) *modified = header.modified;
  return header.deleted ? STATUS_NOTE_DELETED : NOERROR;
}

RIVOV_API STATUS NoteClose(NOTEHANDLE note) { return RemoveNote(note) ? NOERROR : STATUS_INVALID_HANDLE; }

RIVOV_API STATUS NoteCopy(NOTEHANDLE note, NOTEHANDLE* copy) {
  if (!copy) return STATUS_ARGUMENT_INVALID;
  *copy = NULLHANDLE;
  std::shared_ptr<OpenNote> source;
  if (STATUS status = NoteOf(note, &source)) return status;
  std::lock_guard guard(source->lock);
  auto made = std::make_shared<OpenNote>(source->db, source->ToStored());
  made->stored_objects.clear();  // the copy names them, but no stored version of its own does
  made->new_objects = source->new_objects;
  made->objects_file = source->objects_file;
  return Register(std::move(made), copy);
}
