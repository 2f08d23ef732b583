/*
 * Holds the steps that the element operations have in common. Statuses carry a reported bit once
 * the user has seen the problem, and the helpers here set it after reporting a failure. The save
 * of an element's state is a short loop that rereads the note on a conflict and lets the caller's
 * function write its change again.
 */
#include "engine/operations/OperationSupport.h"

#include <cstdarg>

#include "core/hostui/NoteErrorReports.h"
#include "core/hostui/Reporting.h"
#include "core/messages/MessageText.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/state/OwnerItems.h"
#include "rivov/rivov.h"

namespace {

// Saves of one element's state before a conflict is given up as a failure.
constexpr int STATE_SAVE_ATTEMPTS = 3;

}  // namespace

// The arguments after `id` must match the placeholders of that message in number and type, because
// the compiler cannot check them.
HUIVALUE AskQuestion(uint16_t kind, uint32_t style, KRVSTATUS id, ...) {
  char text[MESSAGE_TEXT_BUFFER];
  va_list arguments;
  va_start(arguments, id);
  FormatMessageV(id, text, sizeof text, arguments);
  va_end(arguments);
  return SendHostUI(kind, reinterpret_cast<HUIVALUE>(text), style);
}

bool IsToAllAnswer(HUIVALUE answer) { return answer == HUI_RESULT_YES_TO_ALL || answer == HUI_RESULT_NO_TO_ALL; }
bool IsYesAnswer(HUIVALUE answer) { return answer == HUI_RESULT_YES || answer == HUI_RESULT_YES_TO_ALL; }

KRVSTATUS RefuseUnauthorized() {
  ReportMessage(HUI_LEVEL_ERROR, MSG_NOLVA_NOT_AUTHORIZED);
  return MSG_NOLVA_NOT_AUTHORIZED | STATUS_REPORTED_BIT;
}

KRVSTATUS SaveReported(NOTEHANDLE note, uint16_t updateFlags) {
  const KRVSTATUS status = NoteSave(note, updateFlags);
  if (status == NOERROR) return NOERROR;
  ReportNoteUpdateError(status, note);
  return status | STATUS_REPORTED_BIT;
}

KRVSTATUS SaveElementState(DBHANDLE db, CINAPNoteHandle& note, const CKRVString& userName, bool whoeverHolds,
                           const std::function<KRVSTATUS(NOTEHANDLE)>& rewrite) {
  // Read up front, because the handle is replaced after a conflict while the id stays the same.
  NOTEID id = 0;
  NoteHeaderGet(note.handle, NOTE_FIELD_ID, &id);
  for (int attempt = 1;; ++attempt) {
    const KRVSTATUS saved = NoteSave(note.handle, UPDATE_INTERNAL);
    // Only a conflict is tried again. With three attempts there are at most two rereads, and a
    // third conflict is reported like another failure.
    if (saved != STATUS_NOTE_CONFLICT || attempt == STATE_SAVE_ATTEMPTS) {
      if (saved != NOERROR) ReportNoteUpdateError(saved, note.handle);
      return saved == NOERROR ? NOERROR : saved | STATUS_REPORTED_BIT;
    }
    NOTEHANDLE fresh = NULLHANDLE;
    if (KRVSTATUS status = NoteOpenById(db, id, 0, &fresh)) return status;
    // The old note is closed only after the fresh one is open, so a failed reopen leaves the
    // caller with a usable handle.
    if (note.owns) NoteClose(note.handle);
    note.handle = fresh;
    note.owns = true;
    int held = OWNER_NONE;
    CKRVString owner;
    ReadOwnerStatus(note.handle, &held, &owner, userName);
    // The holder is tested again on the fresh note, since the other save may have been a check-out
    // by someone else.
    if (held == OWNER_OTHER && !whoeverHolds) {
      ReportMessage(HUI_LEVEL_ERROR, MSG_NOLVA_CHECKED_OUT_TO, ElementTitle(note.handle).GetText(), owner.GetText());
      return STATUS_UPDATE_REFUSED | STATUS_REPORTED_BIT;
    }
    if (KRVSTATUS status = rewrite(note.handle)) return status;
  }
}

void ReportElementFailure(KRVSTATUS status) {
  if (status != NOERROR) ReportStatus(HUI_LEVEL_WARNING, status);
}

void ForEachNoteId(DHANDLE table, const std::function<bool(NOTEID)>& step) {
  NOTEID id = 0;
  // The first flag is 1 for the opening call only; after that the scan goes on from the last id.
  for (int first = 1; IdTableScan(table, first, &id); first = 0)
    if (!step(id)) return;
}

KRVSTATUS OpenLogReported(DbConfigCache& cache, DBHANDLE db, LogDbContext& context) {
  const KRVSTATUS status = cache.OpenLog(db, context);
  // A failure that was already reported passes through, so the user does not see it twice.
  if (status == NOERROR || (status & STATUS_REPORTED_BIT)) return status;
  const CKRVString text = DescribeLogProblem(context, status);
  HostLogPrintf(HUI_LEVEL_ERROR, "%s", text.GetText());
  ConsoleLogLine(text);
  return status | STATUS_REPORTED_BIT;
}

// A given context is used as it is and must outlive this object; `m_own` is then never opened.
KRVSTATUS LogContextUse::Open(DbConfigCache& cache, DBHANDLE db, LogDbContext* given) {
  m_given = given;
  return given ? NOERROR : OpenLogReported(cache, db, m_own);
}
