/*
 * Answers from a map keyed by procedure and, on a miss, opens the procedure's database just for
 * the one lookup.
 */
#include "viewer/SourceCache.h"

#include "rivov/rivov.h"
#include "source/ProcedureSourceLookup.h"

KRVSTATUS CSourceCache::GetSource(const ProfiledModule& procedure, ProcedureSource& source) {
  const auto cached = m_sources.find(procedure.key);
  if (cached != m_sources.end()) {
    source = cached->second;
    return 0;
  }
  DBHANDLE db = NULLHANDLE;
  if (KRVSTATUS status = DbOpenByPath(procedure.databasePath.GetText(), &db)) return status;
  ProcedureLocation location;
  location.noteId = procedure.noteId;
  location.codeItemName = procedure.itemName.GetText();
  location.recordOrdinal = procedure.recordIndex;
  // Only the address is handed over, so procedure must outlive the lookup.
  location.procedureName = &procedure.procedureName;
  location.noteTime = procedure.noteTime;
  // The status is held back so that the database is closed after a failed lookup too.
  const KRVSTATUS status = FindProcedureSource(db, location, source);
  DbClose(db);
  if (status == 0) m_sources[procedure.key] = source;
  return status;
}
