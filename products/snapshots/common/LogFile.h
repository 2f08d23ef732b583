// CLogFile: the snapshot database as one operation uses it (opened on demand, closed when
// the object goes), with the hook's operations that write and trim snapshot documents and
// the browser's that read a snapshot back as its note and restore it.
#pragma once
#include <cstdint>

#include "common/SnapshotDatabase.h"
#include "common/SnapshotRestore.h"
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

class CLogFile {
 public:
  CLogFile();
  virtual ~CLogFile();
  CLogFile(const CLogFile&) = delete;
  CLogFile& operator=(const CLogFile&) = delete;

  // Opening. With `createMissing`, a database that does not exist is made from the
  // template; any other failure is answered and leaves the handle 0.
  KRVSTATUS Open(bool createMissing);
  DBHANDLE Handle() const { return m_db; }
  // A handle of the snapshot database opened elsewhere becomes this object's; Release hands
  // it back without closing it (0 when none is open).
  void Adopt(DBHANDLE db);
  DBHANDLE Release();

  // Writing (the hook). StoreSnapshot copies the stored version of `noteId` in `db` into a
  // new snapshot document, its attachments' contents with it, then trims that note's update
  // snapshots to `depth` (0: no trimming). Notes of the never-snapshotted classes and notes
  // flagged "X" give nothing.
  KRVSTATUS StoreSnapshot(DBHANDLE db, NOTEID noteId, int32_t depth, SnapshotOperation operation);
  // The snapshot items of `note`, a note of `db`, for `operation`; the first failure.
  KRVSTATUS WriteSnapshotItems(DBHANDLE db, NOTEHANDLE note, SnapshotOperation operation);
  // Deletes the oldest update snapshots of `noteId` in `db` until `depth` are left, with the
  // attachments' contents they keep.
  KRVSTATUS PruneSnapshots(DBHANDLE db, NOTEID noteId, int32_t depth);

  // Reading back (the browser; the database open). LoadSnapshotNote opens snapshot
  // `snapshotId` as the note it was taken from, in memory (the caller closes it).
  // RestoreSnapshot saves that note into `db` over `targetId` (0: as a new note, its id in
  // `newId` when given), forced over any change made since, its attachments' contents copied
  // into `db`. `report` (when given) learns the damaged snapshot item that stopped either,
  // or the items that came back without their values and the attachments left out.
  KRVSTATUS LoadSnapshotNote(NOTEID snapshotId, NOTEHANDLE* note, SnapshotRestoreReport* report = nullptr);
  KRVSTATUS RestoreSnapshot(DBHANDLE db, NOTEID targetId, NOTEID snapshotId, NOTEID* newId,
                            SnapshotRestoreReport* report = nullptr);

 private:
  STATUS OpenOrClear();

  CKRVString m_path;
  DBHANDLE m_db = NULLHANDLE;
};
