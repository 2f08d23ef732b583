#include "common/LogFile.h"

#include <mutex>

#include "core/platformcalls/DatabaseCreation.h"
#include "rivov/db.h"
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
  std::lock_guard guard(opening);
  const STATUS status = OpenOrClear();
  if (status == NOERROR || !createMissing || !IsStatus(status, STATUS_FILE_NOT_FOUND)) return status;
  const KRVSTATUS created = CreateDatabaseFromTemplate(m_path, SNAPSHOT_DB_TITLE, SNAPSHOT_TEMPLATE_FILE, &m_db);
  if (m_db) return NOERROR;
  // Another process may have made it meanwhile.
  return OpenOrClear() == NOERROR ? NOERROR : created;
}

STATUS CLogFile::OpenOrClear() {
  const STATUS status = DbOpenByPath(m_path, &m_db);
  if (status != NOERROR) m_db = NULLHANDLE;
  return status;
}
