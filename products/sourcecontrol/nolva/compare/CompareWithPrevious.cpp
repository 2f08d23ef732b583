#include "nolva/compare/CompareWithPrevious.h"

#include "compare/session/CompareEntryPoints.h"
#include "core/handles/INAPHandle.h"
#include "core/hostui/Reporting.h"
#include "core/messages/MessageText.h"
#include "engine/log/LogLookup.h"
#include "engine/log/LogRestore.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "rivov/rivov.h"

namespace {

CKRVString Caption(KRVSTATUS id) {
  CKRVString text;
  LoadMessageString(id, &text);
  return text;
}

// The log entry made back into the element it copies; a failure is reported.
bool OpenPreviousVersion(const LogDbContext& log, NOTEID entryId, CINAPNoteHandle& copy) {
  KRVSTATUS status = NoteOpenById(log.logDatabase, entryId, 0, &copy.handle);
  copy.owns = status == NOERROR;
  if (status == NOERROR) status = PrepareLogCopyForRestore(copy.handle);
  if (status != NOERROR) ReportStatus(HUI_LEVEL_ERROR, status);
  return status == NOERROR;
}

}  // namespace

KRVSTATUS CompareWithPrevious(SourceControlEngine& engine, DBHANDLE db, NOTEID noteId) {
  CINAPNoteHandle element;
  if (KRVSTATUS status = NoteOpenById(db, noteId, 0, &element.handle)) return status;
  element.owns = true;
  LogDbContext log;
  if (KRVSTATUS status = engine.Cache().OpenLog(db, log)) return status;
  LogLatestEntry latest;
  const KRVSTATUS found = FindLatestLogEntry(log, element.handle, &latest);
  if (found == STATUS_NOT_FOUND || (found == NOERROR && latest.noteId == 0)) {
    ReportMessage(HUI_LEVEL_ERROR, MSG_NOLVA_NOTE_IS_NEW);
    return NOERROR;
  }
  if (found != NOERROR) return found;
  CINAPNoteHandle previous;
  if (!OpenPreviousVersion(log, latest.noteId, previous)) return NOERROR;
  CompareRivovInteractive(element.handle, previous.handle, SESSION_FLAG_NO_MERGE_RIGHT,
                          Caption(MSG_NOLVA_CURRENT_VERSION), Caption(MSG_NOLVA_PREVIOUS_VERSION));
  return NOERROR;
}
