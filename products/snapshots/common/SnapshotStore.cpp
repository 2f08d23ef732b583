// CLogFile's writing of one snapshot document.
#include <cstring>

#include "common/LogFile.h"
#include "common/SnapshotAttachments.h"
#include "common/SnapshotNote.h"
#include "core/databases/DbPaths.h"
#include "core/handles/INAPHandle.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "rivov/db.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/status.h"
#include "rivov/time.h"

namespace {

// "$Flags" read to find the "X" that keeps a note out, and the user name buffer.
constexpr uint16_t FLAGS_BUFFER = 31;
constexpr char NO_SNAPSHOT_FLAG = 'X';
constexpr uint16_t USER_NAME_BUFFER = 256;
// The platform's no-time constant.
constexpr uint16_t TIME_CONSTANT_NO_TIME = 0;

bool KeptOut(NOTEHANDLE note) {
  uint16_t noteClass = 0;
  NoteHeaderGet(note, NOTE_FIELD_CLASS, &noteClass);
  if (noteClass & NEVER_SNAPSHOTTED_CLASSES) return true;
  if (noteClass & NOTE_CLASS_ICON) return false;
  char flags[FLAGS_BUFFER] = {};
  ItemGetText(note, FIELD_FLAGS, flags, sizeof flags);
  return std::strchr(flags, NO_SNAPSHOT_FLAG) != nullptr;
}

const char* OperationText(SnapshotOperation operation) {
  if (operation & SNAPSHOT_DELETION) return SNAP_OPERATION_DELETION;
  if (operation & SNAPSHOT_ADDITION) return SNAP_OPERATION_ADDITION;
  return SNAP_OPERATION_UPDATE;
}

// A snapshot whose save met a damaged object among the attachments it carries: saved again,
// keeping the contents of the files that read whole.
STATUS SaveWithoutDamagedAttachments(DBHANDLE source, NOTEHANDLE note) {
  ItemDelete(note, SNAP_ITEM_ATTACHMENTS, static_cast<uint16_t>(std::strlen(SNAP_ITEM_ATTACHMENTS)));
  if (KRVSTATUS status = KeepAttachments(note, source, true)) return static_cast<STATUS>(status);
  return NoteSave(note, UPDATE_INTERNAL);
}

STATUS SetText(NOTEHANDLE note, const char* item, const char* text) {
  return ItemSetText(note, item, text, static_cast<uint16_t>(strnlen(text, TEXT_ITEM_MAX_BYTES)));
}

}  // namespace

KRVSTATUS CLogFile::StoreSnapshot(DBHANDLE db, NOTEID noteId, int32_t depth, SnapshotOperation operation) {
  CINAPNoteHandle note;
  if (STATUS status = NoteOpenById(db, noteId, 0, &note.handle)) return status;
  note.owns = true;
  if (KeptOut(note.handle)) return NOERROR;
  if (KRVSTATUS status = PrepareSnapshotNote(note.handle)) return status;
  if (KRVSTATUS status = WriteSnapshotItems(db, note.handle, operation)) return status;
  if (KRVSTATUS status = KeepAttachments(note.handle, db, false)) return status;
  ORIGINATORID oid{};
  if (STATUS status = DbOidGenerate(m_db, &oid)) return status;
  const NOTEID newNote = 0;
  STATUS status = NoteHeaderSet(note.handle, NOTE_FIELD_OID, &oid);
  if (status == NOERROR) status = NoteHeaderSet(note.handle, NOTE_FIELD_ID, &newNote);
  if (status == NOERROR) status = NoteHeaderSet(note.handle, NOTE_FIELD_DB, &m_db);
  // An internal save: the snapshot keeps the stored version's "$UpdatedBy" as it was. It
  // carries the attachments' objects over; when one of them is damaged, the snapshot is
  // taken again with what reads whole.
  if (status == NOERROR) status = NoteSave(note.handle, UPDATE_INTERNAL);
  if (IsStatus(status, STATUS_DB_DAMAGED)) status = SaveWithoutDamagedAttachments(db, note.handle);
  if (status != NOERROR) return status;
  return depth == 0 ? NOERROR : PruneSnapshots(db, noteId, depth);
}

KRVSTATUS CLogFile::WriteSnapshotItems(DBHANDLE db, NOTEHANDLE note, SnapshotOperation operation) {
  CKRVString server, file;
  if (KRVSTATUS status = GetDbServerAndFile(db, nullptr, &server, &file, nullptr)) return status;
  ORIGINATORID noteOid{};
  if (STATUS status = NoteHeaderGet(note, NOTE_FIELD_OID, &noteOid)) return status;
  CKRVString unid;
  FormatUnid(unid, UNID{noteOid.File, noteOid.Note});
  char user[USER_NAME_BUFFER] = {};
  if (STATUS status = DbUserNameGet(db, user, sizeof user)) return status;
  const struct {
    const char* item;
    const char* text;
  } texts[] = {{SNAP_ITEM_SERVER, server}, {SNAP_ITEM_PATH, file}, {SNAP_ITEM_UNID, unid}, {SNAP_ITEM_UPDATED_BY, user}};
  for (const auto& text : texts)
    if (STATUS status = SetText(note, text.item, text.text)) return status;
  if (operation == SNAPSHOT_UPDATE) {
    TIMEDATE copied{};
    TimeConstantSet(TIME_CONSTANT_NO_TIME, &copied);
    ORIGINATORID fresh{};
    if (DbOidGenerate(m_db, &fresh) == NOERROR) copied = fresh.Note;
    if (STATUS status = ItemSetTime(note, SNAP_ITEM_TIME_COPIED, &copied)) return status;
  }
  return WriteTextListItem(note, SNAP_ITEM_OPERATION, CKRVString(OperationText(operation)));
}
