// Recovery and roll-back: an element made again from a chosen log entry.
#include "core/handles/INAPHandle.h"
#include "core/items/SourceControlItemNames.h"
#include "design/notes/SignNote.h"
#include "engine/log/LogRestore.h"
#include "engine/state/SourceControlEngine.h"
#include "rivov/rivov.h"

KRVSTATUS SourceControlEngine::RecoverFromEntry(const LogDbContext& log, NOTEID logNoteId) {
  // Added again, or replacing the note of its universal id.
  return RestoreLogDocument(log, NOTEID_ADD_OR_REPLACE, logNoteId);
}

// Restoring overwrites the note with the log entry's content, so the check-out time is read first,
// put back afterwards, and the result signed and saved.
KRVSTATUS SourceControlEngine::RollBackToEntry(const LogDbContext& log, NOTEID noteId, NOTEID logNoteId) {
  TIMEDATE checkOutTime{};
  bool hadCheckOutTime = false;
  {
    // The handle lives only in this block, so it is closed before RestoreLogDocument rewrites the
    // same note; the time outlives it in checkOutTime.
    CINAPNoteHandle element;
    if (KRVSTATUS status = NoteOpenById(log.database, noteId, 0, &element.handle)) return status;
    element.owns = true;
    hadCheckOutTime = ItemGetTime(element.handle, CHECK_OUT_TIME_ITEM, &checkOutTime);
  }
  if (KRVSTATUS status = RestoreLogDocument(log, noteId, logNoteId)) return status;
  CINAPNoteHandle element;
  if (KRVSTATUS status = NoteOpenById(log.database, noteId, 0, &element.handle)) return status;
  element.owns = true;
  // An element that had no check-out time is not given an empty one.
  if (hadCheckOutTime)
    if (KRVSTATUS status = ItemSetTime(element.handle, CHECK_OUT_TIME_ITEM, &checkOutTime)) return status;
  // Signing comes after the last item change, so that the signature covers the item just set.
  if (KRVSTATUS status = SignNote(element.handle, false)) return status;
  return NoteSave(element.handle, UPDATE_FORCE);
}
