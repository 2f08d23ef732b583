/*
 * Loads both sides of a comparison as in-memory notes, names the shown database in their headers
 * and passes them to the comparison window. `owns` is set only after an open has succeeded, so an
 * early return closes exactly the handles that were opened.
 */
#include "browser/UndoNodes.h"

#include "browser/TolmekMessageIds.h"
#include "common/LogFile.h"
#include "compare/session/CompareEntryPoints.h"
#include "core/handles/INAPHandle.h"
#include "core/messages/MessageText.h"
#include "rivov/db.h"
#include "rivov/note.h"

namespace {

// The comparison's flags: no merging into either note.
constexpr uint32_t SNAPSHOT_COMPARE_FLAGS = 0xC00;

}  // namespace

KRVSTATUS CUndoSourceNode::Compare(const char* path, const CUndoSourceNode* other) const {
  CLogFile log;
  if (KRVSTATUS status = log.Open(false)) return status;
  CINAPNoteHandle left;
  if (KRVSTATUS status = log.LoadSnapshotNote(m_snapshotId, &left.handle)) return status;
  left.owns = true;
  CINAPDbHandle db;
  if (STATUS status = DbOpenByPath(path, &db.handle)) return status;
  db.owns = true;
  CINAPNoteHandle right;
  CKRVString rightCaption;
  KRVSTATUS opened = NOERROR;
  if (other) {
    opened = log.LoadSnapshotNote(other->m_snapshotId, &right.handle);
    rightCaption = other->m_label;
  } else {
    opened = NoteOpenById(db.handle, m_target->m_noteId, 0, &right.handle);
    LoadMessageString(MSG_TOLMEK_CURRENT_VERSION, &rightCaption);
  }
  if (opened) return opened;
  right.owns = true;
  // A snapshot is opened from the snapshot database, not from the one shown. Both headers are set
  // to the shown database before the comparison gets the notes, so that the two sides belong to
  // the same one.
  NoteHeaderSet(left.handle, NOTE_FIELD_DB, &db.handle);
  NoteHeaderSet(right.handle, NOTE_FIELD_DB, &db.handle);
  return CompareRivovInteractive(left.handle, right.handle, SNAPSHOT_COMPARE_FLAGS, m_label.GetText(),
                                 rightCaption.GetText());
}
