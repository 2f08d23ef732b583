// Undo check-out: an unchanged element only loses its state; a changed one goes back to its
// latest log entry (or is deleted when that entry is a deletion) once the user agrees.
#include "core/handles/INAPHandle.h"
#include "core/hostui/Reporting.h"
#include "engine/log/LogLookup.h"
#include "engine/log/LogRestore.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/operations/OperationOptions.h"
#include "engine/operations/OperationSupport.h"
#include "engine/state/OwnerItems.h"
#include "engine/state/SourceControlEngine.h"
#include "rivov/rivov.h"

namespace {

// The stored answer, or the question's when none "to all" is stored.
bool AgreedTo(HUIVALUE* answer, KRVSTATUS question, const CKRVString& title) {
  // The answer is written back through the pointer, so a "to all" answer given for one element
  // settles the question for the next ones that share the variable.
  if (!IsToAllAnswer(*answer)) *answer = AskQuestion(HUI_MESSAGE_BOX_ALL, BOX_YES_NO_TO_ALL, question, title.GetText());
  return IsYesAnswer(*answer);
}

// Clearing passes no force flag, so a note that another user holds by now is refused instead of
// being cleared.
KRVSTATUS ClearAndSave(DBHANDLE db, CINAPNoteHandle& note, const SourceControlEngine& engine) {
  // Kept as a callable because it is needed twice: applied to the open note here, and handed to
  // SaveElementState as the step to apply to a note.
  const auto clear = [&](NOTEHANDLE element) { return engine.WriteOwnerItems(element, OWNER_NONE, OWNER_FLAGS_CLEAR); };
  if (KRVSTATUS status = clear(note.handle)) return status;
  return SaveElementState(db, note, engine.GetUserName(), false, clear);
}

}  // namespace

// A refused question ends with NOERROR and leaves the element as it was, still checked out.
KRVSTATUS SourceControlEngine::RevertCheckOut(DBHANDLE db, NOTEID noteId, HUIVALUE* firstAnswer,
                                              HUIVALUE* secondAnswer, LogDbContext* log) {
  CINAPNoteHandle note;
  if (KRVSTATUS status = NoteOpenById(db, noteId, 0, &note.handle)) return status;
  note.owns = true;
  if (KRVSTATUS status = RequireCheckedOutByMe(note.handle, false)) return status;
  bool modified = false;
  TIMEDATE stored{};
  IsModifiedSinceCheckOut(note.handle, &stored, &modified);
  // An unchanged element needs neither the log nor a question, so this path also works for one
  // that has no log entry.
  if (!modified) return ClearAndSave(db, note, *this);

  LogContextUse logUse;
  if (KRVSTATUS status = logUse.Open(Cache(), db, log)) return status;
  const CKRVString title = ElementTitle(note.handle);
  LogLatestEntry latest;
  const KRVSTATUS found = FindLatestLogEntry(logUse.Context(), note.handle, &latest);
  // A lookup that succeeds with note id 0 counts as no entry, since there would be no document to
  // restore from.
  if (found == STATUS_NOT_FOUND || (found == NOERROR && latest.noteId == 0)) {
    ReportMessage(HUI_LEVEL_ERROR, MSG_NOLVA_UNDO_WITHOUT_LOG, title.GetText());
    // The bit marks the failure as already shown to the user.
    return MSG_NOLVA_NO_PREVIOUS_VERSIONS | STATUS_REPORTED_BIT;
  }
  if (found != NOERROR) return found;
  if (!AgreedTo(firstAnswer, MSG_NOLVA_UNDO_MODIFIED, title)) return NOERROR;
  // The second question is reached only after a yes to the first; a no to either one changes
  // nothing.
  if (latest.deleted && !AgreedTo(secondAnswer, MSG_NOLVA_UNDO_DELETION, title)) return NOERROR;
  // Ownership is given up before the explicit close, so that the destructor does not close the
  // handle a second time.
  note.owns = false;
  NoteClose(note.handle);
  {
    // Another process may have taken the element while the questions were asked.
    CINAPNoteHandle now;
    if (KRVSTATUS status = NoteOpenById(db, noteId, 0, &now.handle)) return status;
    now.owns = true;
    if (KRVSTATUS status = RequireCheckedOutByMe(now.handle, false)) return status;
  }
  if (latest.deleted) return NoteDelete(db, noteId, 0);

  if (KRVSTATUS status = RestoreLogDocument(logUse.Context(), noteId, latest.noteId)) return status;
  // The note is opened afresh because the restore changed it in the database; the state is then
  // cleared on the restored version.
  CINAPNoteHandle restored;
  if (KRVSTATUS status = NoteOpenById(db, noteId, 0, &restored.handle)) return status;
  restored.owns = true;
  return ClearAndSave(db, restored, *this);
}

KRVSTATUS SourceControlEngine::RevertCheckOuts(DBHANDLE db, DHANDLE noteIds) {
  LogDbContext log;
  if (KRVSTATUS status = OpenLogReported(Cache(), db, log)) return status;
  // Both answers live outside the walk, so "to all" holds for the whole selection; the open log is
  // shared in the same way.
  HUIVALUE first = ANSWER_NOT_ASKED, second = ANSWER_NOT_ASKED;
  ForEachNoteId(noteIds, [&](NOTEID id) {
    // A failure is reported for its own element and the callback still returns true; the method
    // returns NOERROR even when elements failed.
    ReportElementFailure(RevertCheckOut(db, id, &first, &second, &log));
    return true;
  });
  return NOERROR;
}
