// Header fields of an open note, table-driven by field number.
#include <cstring>

#include "db/database.h"
#include "note/note_access.h"
#include "note/response_table.h"
#include "rivov/idtable.h"
#include "rivov/note.h"
#include "rivov/status.h"

namespace {

using namespace rivov;

// Copying bytes with memcpy means `out` needs no alignment, but it must have room for sizeof(T)
// bytes: the response count, for example, is a uint32_t and writes 4.
template <class T>
void Put(void* out, const T& value) {
  std::memcpy(out, &value, sizeof(T));
}

// Counterpart of Put: it reads exactly sizeof(T) bytes from the caller's buffer, at whatever
// alignment, so T fixes how much the caller has to supply.
template <class T>
T Take(const void* in) {
  T value;
  std::memcpy(&value, in, sizeof(T));
  return value;
}

// Builds the id table on the first request and keeps it in note.responses, so later calls answer
// with the same handle. The note owns the table: a save, a new originator id or the note's
// destructor destroys it, and a caller must not keep the handle beyond that. The note's lock must
// be held, because the cached handle is tested and filled here.
STATUS ResponseTable(OpenNote& note, DHANDLE* table) {
  if (!note.responses) {
    std::shared_ptr<DatabaseFile> file;
    if (STATUS status = DatabaseFileOf(note.db, &file)) return status;
    std::vector<NOTEID> ids;
    if (STATUS status = ResponseIds(note, *file, &ids)) return status;
    if (STATUS status = IdTableCreate(0, &note.responses)) return status;
    for (NOTEID id : ids) {
      if (STATUS status = IdTableInsert(note.responses, id, nullptr)) return status;
    }
  }
  *table = note.responses;
  return NOERROR;
}

STATUS GetField(OpenNote& note, uint16_t field, void* value) {
  switch (field) {
    case NOTE_FIELD_DB: Put(value, note.db); return NOERROR;
    case NOTE_FIELD_ID: Put(value, note.header.id); return NOERROR;
    case NOTE_FIELD_OID: Put(value, note.header.oid); return NOERROR;
    case NOTE_FIELD_CLASS: Put(value, note.header.note_class); return NOERROR;
    case NOTE_FIELD_MODIFIED: Put(value, note.header.modified); return NOERROR;
    case NOTE_FIELD_FLAGS: Put(value, note.header.flags); return NOERROR;
    case NOTE_FIELD_ACCESSED: Put(value, note.header.modified); return NOERROR;
    case NOTE_FIELD_ADDED: Put(value, note.header.added); return NOERROR;
    case NOTE_FIELD_PARENT_NOTEID: {
      std::shared_ptr<DatabaseFile> file;
      if (STATUS status = DatabaseFileOf(note.db, &file)) return status;
      NOTEID parent = 0;
      // A note with no live stored parent is no error here: the call succeeds and the field reads
      // 0.
      if (STATUS status = ParentNoteId(note, *file, &parent)) return status;
      Put(value, parent);
      return NOERROR;
    }
    // Both fields go through the table, so asking just for the count also builds and caches it. An
    // empty table stays cached but is reported as NULLHANDLE, so a handle that is not null has at
    // least one id in it.
    case NOTE_FIELD_RESPONSE_COUNT:
    case NOTE_FIELD_RESPONSES: {
      DHANDLE table = NULLHANDLE;
      if (STATUS status = ResponseTable(note, &table)) return status;
      uint32_t count = IdTableCount(table);
      if (field == NOTE_FIELD_RESPONSE_COUNT)
        Put(value, count);
      else
        Put(value, count ? table : NULLHANDLE);
      return NOERROR;
    }
    default:
      return STATUS_ARGUMENT_INVALID;
  }
}

// Five fields can be written; the times, the parent and the response fields are derived or set by
// a save and fall to the default.
STATUS SetField(OpenNote& note, uint16_t field, const void* value) {
  switch (field) {
    case NOTE_FIELD_DB: {
      DBHANDLE db = Take<DBHANDLE>(value);
      std::shared_ptr<DatabaseFile> file;
      // The new handle is resolved before anything changes, so a bad one leaves the note as it
      // was.
      if (STATUS status = DatabaseFileOf(db, &file)) return status;
      if (db != note.db) {
        // A save removes the ids in stored_objects that the note no longer names, and it does so
        // in the file it saves to. Ids left over from the old file would be looked up in the wrong
        // one.
        note.stored_objects.clear();  // they belong to the other file
        // This has to run before note.db changes, since it resolves the old handle. Only the first
        // move records a file: a note taken from A to B and then to C still has its objects in A.
        if (!note.objects_file) DatabaseFileOf(note.db, &note.objects_file);  // where its objects are
      }
      note.db = db;
      return NOERROR;
    }
    case NOTE_FIELD_ID: note.header.id = Take<NOTEID>(value); return NOERROR;
    case NOTE_FIELD_OID: note.header.oid = Take<ORIGINATORID>(value); return NOERROR;
    case NOTE_FIELD_CLASS: note.header.note_class = Take<uint16_t>(value); return NOERROR;
    case NOTE_FIELD_FLAGS: note.header.flags = Take<uint16_t>(value); return NOERROR;
    default:
      return STATUS_ARGUMENT_INVALID;
  }
}

}  // namespace

RIVOV_API STATUS NoteHeaderGet(NOTEHANDLE handle, uint16_t field, void* value) {
  if (!value) return STATUS_ARGUMENT_INVALID;
  std::shared_ptr<OpenNote> note;
  if (STATUS status = NoteOf(handle, &note)) return status;
  std::lock_guard guard(note->lock);
  return GetField(*note, field, value);
}

RIVOV_API STATUS NoteHeaderSet(NOTEHANDLE handle, uint16_t field, const void* value) {
  if (!value) return STATUS_ARGUMENT_INVALID;
  std::shared_ptr<OpenNote> note;
  if (STATUS status = NoteOf(handle, &note)) return status;
  std::lock_guard guard(note->lock);
  // Responses are looked up by the universal id inside the originator id, so a table built for the
  // old id would no longer fit. The next request builds a new one.
  if (field == NOTE_FIELD_OID && note->responses) {
    IdTableDestroy(note->responses);
    note->responses = NULLHANDLE;
  }
  return SetField(*note, field, value);
}

// An invalid handle also answers 0, so the result alone does not tell it from a note without
// objects.
RIVOV_API int NoteHasObjects(NOTEHANDLE handle) {
  std::shared_ptr<OpenNote> note;
  if (NoteOf(handle, &note)) return 0;
  std::lock_guard guard(note->lock);
  for (const auto& item : note->items()) {
    if (item->type() == TYPE_OBJECT) return 1;
  }
  return 0;
}

RIVOV_API STATUS NSFNoteExpand(NOTEHANDLE handle) { return FindNote(handle) ? NOERROR : STATUS_INVALID_HANDLE; }

RIVOV_API STATUS NoteContract(NOTEHANDLE handle) { return FindNote(handle) ? NOERROR : STATUS_INVALID_HANDLE; }
