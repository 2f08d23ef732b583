// Copying a whole note over the other side and deleting a note. Everything that can fail
// runs before the target is deleted: the source-control check, the copy with the target's
// ids, the kept check-out items, signing and compiling. When the replacement then cannot
// be saved, the kept original is saved back. A refused change leaves the target as it was.
#include "compare/nodes/DIFFNoteNodeData.h"
#include "compare/nodes/SourceControlCheck.h"
#include "compare/nodes/UpdateNote.h"
#include "core/messages/FrameworkMessageIds.h"
#include "rivov/note.h"

namespace {

// The target side's note while it is being replaced or deleted: open until the end, so
// that it can be saved back.
class TargetNote {
 public:
  ~TargetNote() {
    if (m_note) NoteClose(m_note);
  }
  KRVSTATUS Open(DBHANDLE db, NOTEID id) {
    if (const STATUS status = NoteOpenById(db, id, 0, &m_note)) {
      m_note = NULLHANDLE;
      return status;
    }
    m_db = db;
    NoteHeaderGet(m_note, NOTE_FIELD_ID, &m_id);
    NoteHeaderGet(m_note, NOTE_FIELD_OID, &m_oid);
    return 0;
  }
  // The source-control check; a refusal is shown and answered as MSG_NOT_AUTHORIZED.
  KRVSTATUS Check() {
    KRVSTATUS status = CheckSourceControl(m_db, m_note, m_checkOut);
    if (status == MSG_NOT_AUTHORIZED) ShowNotAuthorized();
    if (!status && m_checkOut.watched) {
      status = DisableWatch(m_note);
      m_watchDisabled = status == 0;
    }
    return status;
  }
  // After a failed step: the watch is back and the note as it was.
  void Restore() {
    if (m_watchDisabled) RestoreWatch(m_note);
    m_watchDisabled = false;
  }
  KRVSTATUS Delete() {
    const STATUS status = NoteDelete(m_db, m_id, UPDATE_FORCE);
    if (status) Restore();
    return status;
  }
  // Saved back, as it was, after its replacement could not be saved.
  void SaveBack() {
    if (m_watchDisabled)
      RestoreWatch(m_note);
    else
      NoteSave(m_note, UPDATE_FORCE);
  }

  NOTEID Id() const { return m_id; }
  const ORIGINATORID& Oid() const { return m_oid; }
  const CheckOutState& CheckOut() const { return m_checkOut; }

 private:
  NOTEHANDLE m_note = NULLHANDLE;
  DBHANDLE m_db = NULLHANDLE;
  NOTEID m_id = 0;
  ORIGINATORID m_oid{};
  CheckOutState m_checkOut;
  bool m_watchDisabled = false;
};

// A new in-memory note: the copy of `source` that will replace the target.
class Replacement {
 public:
  ~Replacement() {
    if (m_note) NoteClose(m_note);
  }
  KRVSTATUS Build(NOTEHANDLE source, DBHANDLE targetDb, const ORIGINATORID& oid, NOTEID targetId,
                  const CheckOutState* kept) {
    if (const STATUS status = NoteCopy(source, &m_note)) {
      m_note = NULLHANDLE;
      return status;
    }
    if (const STATUS status = NoteHeaderSet(m_note, NOTE_FIELD_DB, &targetDb)) return status;
    if (const STATUS status = NoteHeaderSet(m_note, NOTE_FIELD_OID, &oid)) return status;
    if (const STATUS status = NoteHeaderSet(m_note, NOTE_FIELD_ID, &targetId)) return status;
    if (kept && kept->watched)
      if (const KRVSTATUS status = WriteKeptCheckOut(m_note, *kept)) return status;
    return PrepareNoteForSave(&m_note, true);
  }
  KRVSTATUS Save() { return NoteSave(m_note, UPDATE_FORCE); }

 private:
  NOTEHANDLE m_note = NULLHANDLE;
};

}  // namespace

KRVSTATUS CDIFFNoteNodeData::MergeToOther(CDIFFNodeData* target, uint8_t) {
  if (const KRVSTATUS status = OpenNote()) return status;
  const DBHANDLE targetDb = target->GetDbHandle();
  Replacement replacement;
  if (target->GetKind() == NODE_KIND_MISSING) {
    ORIGINATORID oid{};
    NoteHeaderGet(m_openNote, NOTE_FIELD_OID, &oid);
    if (const KRVSTATUS status = replacement.Build(m_openNote, targetDb, oid, 0, nullptr)) return status;
    return replacement.Save();
  }
  target->ReleaseNote();
  TargetNote original;
  if (const KRVSTATUS status = original.Open(targetDb, target->GetNoteId())) return status;
  if (const KRVSTATUS status = original.Check()) return status == MSG_NOT_AUTHORIZED ? 0 : status;
  if (const KRVSTATUS status = replacement.Build(m_openNote, targetDb, original.Oid(), original.Id(),
                                                 &original.CheckOut())) {
    original.Restore();
    return status;
  }
  if (const KRVSTATUS status = original.Delete()) return status;
  const KRVSTATUS saved = replacement.Save();
  if (saved) original.SaveBack();
  return saved;
}

KRVSTATUS CDIFFNoteNodeData::DeleteOnThisSide(int32_t) {
  ReleaseNote();
  TargetNote note;
  if (const KRVSTATUS status = note.Open(m_db, m_noteId)) return status;
  if (const KRVSTATUS status = note.Check()) return status == MSG_NOT_AUTHORIZED ? 0 : status;
  return note.Delete();
}
