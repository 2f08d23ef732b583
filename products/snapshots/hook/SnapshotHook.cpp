/*
 * Decides, for a note update the platform reports, whether the stored version is to be kept and
 * under which operation, then has a borrowed log store it. InstallSnapshotHook runs first and
 * fills the vector. SnapshotNoteUpdate then filters by flags, class and database path before it
 * borrows a handle, and the termination closes the handles given back.
 */
#include "hook/SnapshotHook.h"

#include "hook/BorrowedSnapshotLog.h"
#include "core/about/SuiteLibraryProtocol.h"
#include "core/entry/HookAnswer.h"
#include "core/platformcalls/NetPath.h"
#include "hook/SnapshotHookConfig.h"
#include "rivov/db.h"
#include "rivov/environment.h"
#include "rivov/note.h"
#include "rivov/runtime.h"

namespace {

// The environment variable naming the kind of installation; servers get no snapshots.
constexpr char KIT_TYPE_VARIABLE[] = "KitType";
// Update flags: an update the hook leaves alone, and a deletion.
constexpr uint16_t UPDATE_NOT_HANDLED = 0x0008;
constexpr uint16_t UPDATE_IS_DELETION = EXTMGR_UPDATE_DELETED;
// Note ids that add a note rather than replace a stored one.
constexpr NOTEID NEW_NOTE_IDS[] = {0, 0x80000000u, 0x80000001u};

bool IsNewNoteId(NOTEID id) {
  for (NOTEID newId : NEW_NOTE_IDS)
    if (id == newId) return true;
  return false;
}

// A stored id gives UPDATE for a save and DELETION for a deletion. An id that adds a note, such as
// 0x80000000, gives ADDITION for a save and UPDATE for a deletion.
SnapshotOperation ChooseOperation(NOTEID noteId, bool deleting) {
  if (IsNewNoteId(noteId)) return deleting ? SNAPSHOT_UPDATE : SNAPSHOT_ADDITION;
  return deleting ? SNAPSHOT_DELETION : SNAPSHOT_UPDATE;
}

// A database whose path cannot be read counts as not covered, so its notes are left alone.
bool Covered(DBHANDLE db, const SnapshotHookConfig& config) {
  char canonical[DB_PATH_SIZE] = {};
  if (DbPathGet(db, canonical, nullptr) != NOERROR) return false;
  CKRVString normalised;
  GetDbFilePath(normalised, CKRVString(canonical));
  return IsDatabaseCovered(config.patterns, normalised);
}

// The platform's termination: the snapshot database's kept handles close before the hook
// is unloaded.
STATUS TerminateSnapshotHook(EMHOOKVECTOR*) {
  CloseKeptSnapshotLogs();
  return NOERROR;
}

}  // namespace

STATUS InstallSnapshotHook(EMHOOKVECTOR* vector, EMNOTEUPDATEPROC noteUpdate, EMSTAMPPROC stamp) {
  vector->termination = nullptr;
  vector->note_open = nullptr;
  vector->note_update = nullptr;
  vector->stamp_notes = nullptr;
  if (EnvironmentGetInt(KIT_TYPE_VARIABLE) == KIT_TYPE_SERVER) return NOERROR;
  LoadSnapshotHookConfig();
  vector->termination = TerminateSnapshotHook;
  vector->note_update = noteUpdate;
  vector->stamp_notes = stamp;
  return NOERROR;
}

STATUS SnapshotNoteUpdate(DBHANDLE db, NOTEID noteId, NOTEHANDLE note, const uint16_t* updateFlags) {
  const uint16_t flags = updateFlags ? *updateFlags : 0;
  const SnapshotHookConfig* config = LoadSnapshotHookConfig();
  if ((flags & UPDATE_NOT_HANDLED) || !note || !config) return NOERROR;
  const bool deleting = flags & UPDATE_IS_DELETION;
  if (!deleting) {
    uint16_t noteClass = 0;
    NoteHeaderGet(note, NOTE_FIELD_CLASS, &noteClass);
    if (noteClass & NEVER_SNAPSHOTTED_CLASSES) return NOERROR;
  }
  if (!Covered(db, *config)) return NOERROR;
  // Borrowed only after the filters, so an uncovered save does not touch the snapshot database;
  // the handle goes back to the pool on return.
  BorrowedSnapshotLog log;
  if (log.Status() != NOERROR) return NOERROR;
  // The result is dropped on purpose of the contract: a snapshot that fails must not stop the
  // save.
  log->StoreSnapshot(db, noteId, config->bufferDepth, ChooseOperation(noteId, deleting));
  return NOERROR;
}

STATUS SnapshotStamp(const char* item, uint16_t length, void* value, uint32_t valueLength) {
  return AnswerHookPing(HOOK_MARKER_SNAPSHOT, item, length, value, valueLength, nullptr);
}
