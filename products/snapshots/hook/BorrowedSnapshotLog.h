// The snapshot database as one callback of the hook uses it. Opening the database for every
// covered save, and closing its last handle (which writes its log back into the file), cost
// more than the snapshot itself, so the hook keeps the handles its callbacks used open for
// the next ones. A callback borrows a handle of its own (no two threads share one); a kept
// handle whose file was removed or replaced since is closed and the database opened again.
#pragma once
#include "common/LogFile.h"
#include "rivov/db.h"

class BorrowedSnapshotLog {
 public:
  // Borrows a kept handle, else opens the database (made from its template when it does
  // not exist).
  BorrowedSnapshotLog();
  // Gives the handle back to be kept.
  ~BorrowedSnapshotLog();
  BorrowedSnapshotLog(const BorrowedSnapshotLog&) = delete;
  BorrowedSnapshotLog& operator=(const BorrowedSnapshotLog&) = delete;

  // 0, or why the database could not be opened.
  KRVSTATUS Status() const { return m_status; }
  CLogFile* operator->() { return &m_log; }

 private:
  CLogFile m_log;
  DBFILEID m_file{};  // the file the handle was opened on
  KRVSTATUS m_status = 0;
};

// Closes every kept handle (the hook's termination).
void CloseKeptSnapshotLogs();
