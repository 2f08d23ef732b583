// Check in: one element (logged when it changed, or as the logging mode and the answers
// say) and a set sharing one comment and the "to all" answers.
#include "core/handles/INAPHandle.h"
#include "core/hostui/NoteErrorReports.h"
#include "core/hostui/Reporting.h"
#include "design/notes/SignNote.h"
#include "engine/log/IssueList.h"
#include "engine/log/LogLookup.h"
#include "engine/log/LogWriter.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/operations/OperationOptions.h"
#include "engine/operations/OperationSupport.h"
#include "engine/state/OwnerItems.h"
#include "engine/state/SourceControlEngine.h"
#include "rivov/rivov.h"

namespace {

// The question's answer as a decision; an answer "to all" is kept in the word.
KRVSTATUS TakeUnchangedAnswer(HUIVALUE answer, uint32_t* options, bool* log) {
  // An answer "to all" sets its own bit and takes the asking mode out of the word, so
  // DecideUnchanged settles later elements that share the word without a question. Any answer not
  // listed, such as closing the box, counts as a cancel and leaves the word and *log as they were.
  switch (answer) {
    case HUI_RESULT_YES_TO_ALL: *options = (*options | CHECK_IN_YES_TO_ALL) & ~CHECK_IN_MODE_ASK; break;
    case HUI_RESULT_NO_TO_ALL: *options = (*options | CHECK_IN_NO_TO_ALL) & ~CHECK_IN_MODE_ASK; break;
    case HUI_RESULT_YES: case HUI_RESULT_NO: break;
    default: return STATUS_OPERATION_CANCELLED;
  }
  *log = IsYesAnswer(answer);
  return NOERROR;
}

}  // namespace

// Decides whether an unchanged element still gets a log entry. The tests run in order of
// precedence: a "never" or "no to all" bit wins over "yes to all" and the always mode, and a mode
// that is neither always nor ask means no entry. NOERROR with *log false does not stop the
// check-in; CheckInNote goes on to release the element without logging it.
KRVSTATUS SourceControlEngine::DecideUnchanged(NOTEHANDLE note, uint32_t* options, bool* log) {
  const uint32_t mode = *options & CHECK_IN_MODE_MASK;
  *log = false;
  if (*options & (CHECK_IN_NEVER_UNCHANGED | CHECK_IN_NO_TO_ALL)) return NOERROR;
  if ((*options & CHECK_IN_YES_TO_ALL) || mode == CHECK_IN_MODE_ALWAYS) {
    *log = true;
    return NOERROR;
  }
  if (mode != CHECK_IN_MODE_ASK) return NOERROR;
  const CKRVString title = ElementTitle(note);
  // Only an element of a set is offered the "to all" buttons.
  const HUIVALUE answer =
      (*options & CHECK_IN_IN_SET)
          ? AskQuestion(HUI_MESSAGE_BOX_ALL, BOX_YES_NO_CANCEL_TO_ALL, MSG_NOLVA_CHECK_IN_UNCHANGED, title.GetText())
          : AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_YES_NO_CANCEL, MSG_NOLVA_CHECK_IN_UNCHANGED, title.GetText());
  return TakeUnchangedAnswer(answer, options, log);
}

// Writes the new owner state to the open note and saves it, handing the same write step to
// SaveElementState. Changing the items comes before signing, so that the signature is made over
// the released element. An element that stays checked out is not signed again.
KRVSTATUS SourceControlEngine::FinishCheckIn(DBHANDLE db, CINAPNoteHandle& element, bool keepCheckedOut,
                                             const INolvaDbConfig& config) {
  const int wanted = keepCheckedOut ? OWNER_ME : OWNER_NONE;
  uint32_t flags = OWNER_FLAGS_CLEAR;
  if (keepCheckedOut)
    flags = config.IsNoteCommentEnabled() ? OWNER_FLAGS_KEEP_CHECKED_OUT_MARKED : OWNER_FLAGS_KEEP_CHECKED_OUT;
  const auto write = [&](NOTEHANDLE note) { return WriteOwnerItems(note, wanted, flags); };
  if (KRVSTATUS status = write(element.handle)) return status;
  if (KRVSTATUS status = SaveElementState(db, element, GetUserName(), false, write)) return status;
  if (keepCheckedOut) return NOERROR;
  // Read from the holder only now, because SaveElementState takes the holder by reference and is
  // able to change the handle in it.
  const NOTEHANDLE note = element.handle;
  int isSigned = 0, isSealed = 0;
  if (NoteSignedState(note, &isSigned, &isSealed) != NOERROR || !isSigned) return NOERROR;
  // The released state is already saved at this point, so a failed signature is shown as a warning
  // and the check-in still succeeds.
  if (KRVSTATUS status = SignNote(note, false)) {
    ReportStatus(HUI_LEVEL_WARNING, status);
    return NOERROR;
  }
  return SaveReported(note, UPDATE_INTERNAL);
}

// Checks permission and ownership, settles whether an entry is needed, logs, and releases last. If
// logging fails or is cancelled, the function returns before FinishCheckIn and the element stays
// checked out. *options and *comment are both read and updated, which is how answers reach the
// next element of a set.
KRVSTATUS SourceControlEngine::CheckInNote(DBHANDLE db, NOTEID noteId, CKRVString* comment,
                                           const std::vector<NolvaIssue>* issues, uint32_t* options,
                                           LogDbContext* log) {
  CommentRequest request;
  if (issues) request.selectedIssues = *issues;
  NolvaDbConfigPtr config;
  if (KRVSTATUS status = Config(db, config)) return status;
  if (!(*options & OPTION_PERMISSION_TESTED) && !config->IsAuthorized(NOLVA_ACTION_CHECKIN, GetUserName()))
    return RefuseUnauthorized();
  CINAPNoteHandle note;
  if (KRVSTATUS status = NoteOpenById(db, noteId, 0, &note.handle)) return status;
  note.owns = true;
  if (!(*options & CHECK_IN_ANY_OWNER))
    if (KRVSTATUS status = RequireCheckedOutByMe(note.handle, *options & CHECK_IN_IN_SET)) return status;

  // In the always mode no comparison is made: changed stays true, so the entry is written and no
  // question is asked.
  bool changed = true;
  if ((*options & CHECK_IN_MODE_MASK) != CHECK_IN_MODE_ALWAYS) {
    TIMEDATE stored{};
    IsModifiedSinceCheckOut(note.handle, &stored, &changed);
  }
  bool logIt = changed;
  if (!changed)
    if (KRVSTATUS status = DecideUnchanged(note.handle, options, &logIt)) return status;
  request.keepCheckedOut = (*options & CHECK_IN_KEEP_CHECKED_OUT) != 0;
  if (*options & CHECK_IN_USE_CHECK_OUT_COMMENT) {
    CKRVString checkOutComment;
    ReadCheckOutComment(note.handle, &checkOutComment);
    // The element's own check-out comment replaces the caller's text; if it is empty, the caller's
    // text stays as the default.
    if (!checkOutComment.IsEmpty()) *comment = checkOutComment;
  }
  ReadIssueList(note.handle, request.selectedIssues);

  if (logIt)
    if (KRVSTATUS status = LogCheckIn(db, note.handle, comment, request, options, *config, log)) return status;
  // Read from the request and not from *options, because the comment dialog in LogCheckIn works on
  // the same request.
  return FinishCheckIn(db, note, request.keepCheckedOut != 0, *config);
}

// A check-in cut short after its entry was written left the element checked out as it was
// logged: that version is not logged again.
KRVSTATUS SourceControlEngine::LogCheckIn(DBHANDLE db, NOTEHANDLE note, CKRVString* comment, CommentRequest& request,
                                          uint32_t* options, const INolvaDbConfig& config, LogDbContext* log) {
  LogContextUse logUse;
  if (KRVSTATUS status = logUse.Open(Cache(), db, log)) return status;
  // Returns before the dialog and the comment test, so a repeated check-in goes straight on to
  // FinishCheckIn.
  if (IsVersionLogged(logUse.Context(), note)) return NOERROR;
  if (config.IsCommentForced(FORCE_COMMENT_CHECK_IN)) *options |= COMMENT_OPTION_MANDATORY;
  if (*options & OPTION_ASK_COMMENT) {
    TakeIssueSettings(db, request);  // the dialog works without issue settings
    request.comment = *comment;
    request.options = *options;
    request.issueRequired = config.IsIssueRequired1();
    request.dialogMode = COMMENT_MODE_CHECK_IN;
    if (KRVSTATUS status = RunOperationCommentDialog(MSG_NOLVA_TITLE_CHECK_IN, note, request)) return status;
    *comment = request.comment;
    *options &= ~OPTION_ASK_COMMENT;
  } else if (comment->IsEmpty() && (*options & COMMENT_OPTION_MANDATORY)) {
    // With no dialog to ask in, a missing mandatory comment is refused before anything is written
    // to the log.
    return MSG_NOLVA_COMMENT_MANDATORY;
  }
  if (KRVSTATUS status = WriteLogDocument(logUse.Context(), note, *comment, &request.selectedIssues, CKRVString(),
                                          nullptr, GetUserName(), NOLVA_LOG_HISTORY)) {
    ReportNoteError(status, note);
    return status | STATUS_REPORTED_BIT;
  }
  return NOERROR;
}

// Asks for the comment once for the whole set and opens the log only after the dialog has been
// accepted. Each element then goes through CheckInNote with the shared log context.
KRVSTATUS SourceControlEngine::CheckInRivov(DBHANDLE db, DHANDLE noteIds, CKRVString* comment) {
  CommentRequest request;
  if (KRVSTATUS status = StartSet(db, NOLVA_ACTION_CHECKIN, FORCE_COMMENT_CHECK_IN, *comment, request)) return status;
  request.options |= CHECK_IN_MODE_ASK;
  request.dialogMode = COMMENT_MODE_CHECK_IN_MANY;
  TakeIssueSettings(db, request);  // the dialog works without issue settings
  if (KRVSTATUS status = RunOperationCommentDialog(MSG_NOLVA_TITLE_CHECK_IN, NULLHANDLE, request)) return status;
  *comment = request.comment;
  LogDbContext log;
  if (KRVSTATUS status = OpenLogReported(Cache(), db, log)) return status;
  // One word for all elements, captured by reference below. If the first of three unchanged
  // elements is answered "yes to all", the other two are logged without a question. The
  // ask-comment bit is removed so that no element opens the dialog again.
  uint32_t options = request.options & ~OPTION_ASK_COMMENT;
  if (request.keepCheckedOut) options |= CHECK_IN_KEEP_CHECKED_OUT;
  if (request.useCheckOutComment) options |= CHECK_IN_USE_CHECK_OUT_COMMENT;
  options |= CHECK_IN_IN_SET;
  KRVSTATUS result = NOERROR;
  ForEachNoteId(noteIds, [&](NOTEID id) {
    CKRVString elementComment = *comment;  // an element's own check-out comment is not the next one's
    const KRVSTATUS status = CheckInNote(db, id, &elementComment, &request.selectedIssues, &options, &log);
    // Only a cancel ends the loop and becomes the result; elements already checked in stay so. Any
    // other failure is passed to ReportElementFailure and the next element is tried.
    if (status == STATUS_OPERATION_CANCELLED) {
      result = status;
      return false;
    }
    ReportElementFailure(status);
    return true;
  });
  return result;
}
