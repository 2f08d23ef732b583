/*
 * Keeps a pool of open snapshot database handles behind one mutex: the constructor takes one out
 * or opens the database, the destructor puts it back, and CloseKeptSnapshotLogs empties the pool.
 * A handle is either in the pool or with one borrower.
 */
#include "hook/BorrowedSnapshotLog.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {

struct KeptLog {
  DBHANDLE db;
  DBFILEID file;
};

std::mutex g_keptLock;
std::vector<KeptLog> g_kept;

bool SameFile(const DBFILEID& a, const DBFILEID& b) { return a.Device == b.Device && a.Inode == b.Inode; }

// An idle kept handle whose path still names the file it was opened on; the others close.
bool TakeKept(KeptLog* taken) {
  for (;;) {
    {
      std::lock_guard guard(g_keptLock);
      if (g_kept.empty()) return false;
      *taken = g_kept.back();
      // The entry leaves the pool under the lock, so the file check and the close below can run
      // unlocked on a handle no other borrower can get.
      g_kept.pop_back();
    }
    DBFILEID now{};
    if (DbFileIdGet(taken->db, &now) == NOERROR && SameFile(now, taken->file)) return true;
    DbClose(taken->db);
  }
}

}  // namespace

BorrowedSnapshotLog::BorrowedSnapshotLog() {
  KeptLog kept{};
  if (TakeKept(&kept)) {
    m_log.Adopt(kept.db);
    m_file = kept.file;
    return;
  }
  m_status = m_log.Open(true);
  if (m_status == NOERROR) m_status = DbFileIdGet(m_log.Handle(), &m_file);
}

BorrowedSnapshotLog::~BorrowedSnapshotLog() {
  if (m_status != NOERROR) return;  // the log closes what it holds
  std::lock_guard guard(g_keptLock);
  g_kept.push_back({m_log.Release(), m_file});
}

void CloseKeptSnapshotLogs() {
  std::vector<KeptLog> kept;
  {
    std::lock_guard guard(g_keptLock);
    kept = std::move(g_kept);
    g_kept.clear();
  }
  for (const KeptLog& log : kept) DbClose(log.db);
}
