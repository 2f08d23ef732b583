/*
 * Owns one handle of the snapshot database and reads snapshots back through it. LoadSnapshotNote
 * turns a snapshot document into the note it was taken from; RestoreSnapshot starts from that
 * note, points a copy at the target database and saves it there. Both need the database opened or
 * adopted first.
 */
#include "common/LogFile.h"

#include <mutex>

#include "common/SnapshotAttachments.h"
#include "core/handles/INAPHandle.h"
#include "core/platformcalls/DatabaseCreation.h"
#include "rivov/db.h"
#include "rivov/note.h"
#include "rivov/status.h"

CLogFile::CLogFile() : m_path(SNAPSHOT_DB_PATH) {}

CLogFile::~CLogFile() {
  if (m_db) DbClose(m_db);
}

KRVSTATUS CLogFile::Open(bool createMissing) {
  if (m_db) return NOERROR;
  // Opening waits while another thread makes the database: a half-made file opened (or made
  // a second time) at once would lose snapshots.
  static std::mutex opening;
  // The mutex is shared by all CLogFile objects of the process, but does not hold back other
  // processes; the second attempt to open covers those. If that fails as well, the caller gets the
  // status of the creation.
  std::lock_guard guard(opening);
  const STATUS status = OpenOrClear();
  if (status == NOERROR || !createMissing || !IsStatus(status, STATUS_FILE_NOT_FOUND)) return status;
  const KRVSTATUS created = CreateDatabaseFromTemplate(m_path, SNAPSHOT_DB_TITLE, SNAPSHOT_TEMPLATE_FILE, &m_db);
  if (m_db) return NOERROR;
  // Another process may have made it meanwhile.
  return OpenOrClear() == NOERROR ? NOERROR : created;
}

void CLogFile::Adopt(DBHANDLE db) {
  // The handle held so far is closed first, so `db` must be a different one. From here on the
  // destructor closes it, unless Release takes it back.
  if (m_db) DbClose(m_db);
  m_db = db;
}

DBHANDLE CLogFile::Release() {
  const DBHANDLE db = m_db;
  m_db = NULLHANDLE;
  return db;
}

STATUS CLogFile::OpenOrClear() {
  const STATUS status = DbOpenByPath(m_path, &m_db);
  if (status != NOERROR) m_db = NULLHANDLE;
  return status;
}

KRVSTATUS CLogFile::LoadSnapshotNote(NOTEID snapshotId, NOTEHANDLE* note, SnapshotRestoreReport* report) {
  *note = NULLHANDLE;
  CINAPNoteHandle opened;
  if (STATUS status = NoteOpenById(m_db, snapshotId, 0, &opened.handle)) return status;
  opened.owns = true;
  SnapshotRestoreReport unread;
  if (KRVSTATUS status = RestoreSnapshotFields(opened.handle, report ? report : &unread)) return status;
  // The snapshot items are removed only after the fields have been restored from them. Until
  // `owns` is cleared below, a failure closes the note and the caller's handle stays null.
  DeleteSnapshotItems(opened.handle);
  *note = opened.handle;
  opened.owns = false;
  return NOERROR;
}

KRVSTATUS CLogFile::RestoreSnapshot(DBHANDLE db, NOTEID targetId, NOTEID snapshotId, NOTEID* newId,
                                    SnapshotRestoreReport* report) {
  SnapshotRestoreReport unread;
  // A report is needed even when the caller wants none: its keptAttachments decides below where
  // the attachments' contents come from.
  if (!report) report = &unread;
  CINAPNoteHandle loaded;
  if (KRVSTATUS status = LoadSnapshotNote(snapshotId, &loaded.handle, report)) return status;
  loaded.owns = true;
  CINAPNoteHandle copy;
  if (STATUS status = NoteCopy(loaded.handle, &copy.handle)) return status;
  copy.owns = true;
  NoteHeaderSet(copy.handle, NOTE_FIELD_DB, &db);
  NoteHeaderSet(copy.handle, NOTE_FIELD_ID, &targetId);
  // The save carries the attachments' objects from the snapshot database into `db`.
  CObjectCopies carried(m_db);
  if (KRVSTATUS status = RestoreAttachments(copy.handle, m_db, db, report->keptAttachments,
                                            &report->attachmentsNotRestored, &carried))
    return status;
  if (STATUS status = NoteSave(copy.handle, UPDATE_FORCE)) return status;
  // Read after the save, because a note saved with target id 0 gets its id there. On a failure
  // `newId` is left untouched.
  if (newId) NoteHeaderGet(copy.handle, NOTE_FIELD_ID, newId);
  return NOERROR;
}
