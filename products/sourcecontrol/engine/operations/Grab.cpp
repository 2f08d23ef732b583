// Grab: an element becomes the user's whoever held it, with a reason and a grab entry in
// the log that names the previous owner; one warning for a set.
#include "core/handles/INAPHandle.h"
#include "core/hostui/NoteErrorReports.h"
#include "engine/log/LogWriter.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/operations/OperationOptions.h"
#include "engine/operations/OperationSupport.h"
#include "engine/state/Eligibility.h"
#include "engine/state/OwnerItems.h"
#include "engine/state/SourceControlEngine.h"
#include "rivov/rivov.h"

namespace {

// Whether to grab an element the user holds already; in a set the answer "to all" is kept.
bool GrabOwnAnyway(NOTEHANDLE note, uint32_t options, HUIVALUE* answer) {
  const CKRVString title = ElementTitle(note);
  // Outside a set `answer` is neither read nor written, so the caller may pass null. Within a set
  // it must point to a value that lives as long as the walk.
  if (!(options & GRAB_IN_SET))
    return AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_YES_NO, MSG_NOLVA_GRAB_OWN, title.GetText()) == HUI_RESULT_YES;
  // A plain Yes or No counts for this element alone, so the next one asks again. After "Yes to
  // all" or "No to all" the stored answer is reused and the box stays closed.
  if (!IsToAllAnswer(*answer))
    *answer = AskQuestion(HUI_MESSAGE_BOX_ALL, BOX_YES_NO_TO_ALL, MSG_NOLVA_GRAB_OWN, title.GetText());
  return IsYesAnswer(*answer);
}

}  // namespace

// Gives the warning and takes the comment once, then grabs the elements one by one over a shared
// log context. Cancelling either dialog ends the call before an element changes.
KRVSTATUS SourceControlEngine::GrabRivov(DBHANDLE db, DHANDLE noteIds, CKRVString* comment) {
  CommentRequest request;
  if (KRVSTATUS status = StartSet(db, NOLVA_ACTION_GRAB, FORCE_COMMENT_GRAB, *comment, request)) return status;
  if (AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_YES_NO, MSG_NOLVA_GRAB_WARNING) != HUI_RESULT_YES)
    return STATUS_OPERATION_CANCELLED;
  if (KRVSTATUS status = TakeIssueSettings(db, request)) return status;
  if (KRVSTATUS status = RunOperationCommentDialog(MSG_NOLVA_TITLE_GRAB, NULLHANDLE, request)) return status;
  *comment = request.comment;
  if (comment->IsEmpty() && (request.options & COMMENT_OPTION_MANDATORY)) return MSG_NOLVA_COMMENT_MANDATORY;
  LogDbContext log;
  if (KRVSTATUS status = OpenLogReported(Cache(), db, log)) return status;
  // GrabNote must not ask for the comment again, and it must use the "to all" form of its
  // question. For example, 0x40002000 becomes 0x40000040.
  const uint32_t options = (request.options & ~OPTION_ASK_COMMENT) | GRAB_IN_SET;
  // Declared outside the walk so that a "to all" answer carries from one element to the next. The
  // start value is not a "to all" answer, so the first element the user already holds does bring
  // up the question.
  HUIVALUE answer = ANSWER_NOT_ASKED;
  ForEachNoteId(noteIds, [&](NOTEID id) {
    ReportElementFailure(GrabNote(db, id, comment, options, &answer, &log));
    return true;
  });
  return NOERROR;
}

// Grabs one element: the tests and questions come first, then the log entry, then the new owner.
// `answer` is needed only with GRAB_IN_SET, and a null `log` makes the call open its own context.
KRVSTATUS SourceControlEngine::GrabNote(DBHANDLE db, NOTEID noteId, CKRVString* comment, uint32_t options,
                                        HUIVALUE* answer, LogDbContext* log) {
  CommentRequest request;
  NolvaDbConfigPtr config;
  if (KRVSTATUS status = Config(db, config)) return status;
  if (!(options & OPTION_PERMISSION_TESTED) && !config->IsAuthorized(NOLVA_ACTION_GRAB, GetUserName()))
    return RefuseUnauthorized();
  CINAPNoteHandle note;
  if (KRVSTATUS status = NoteOpenById(db, noteId, 0, &note.handle)) return status;
  note.owns = true;
  bool inherits = false;
  GetInheritanceTemplate(note.handle, &inherits, nullptr);
  // A linked element cannot be grabbed unless the configuration watches such elements. The box has
  // told the user, and the cancelled status carries the reported bit to say so.
  if (inherits && !config->WatchesLinked()) {
    AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_OK, MSG_NOLVA_GRAB_LINKED);
    return STATUS_OPERATION_CANCELLED;
  }
  if ((options & GRAB_ASK_WARNING) &&
      AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_YES_NO, MSG_NOLVA_GRAB_WARNING) != HUI_RESULT_YES)
    return STATUS_OPERATION_CANCELLED;
  if (config->IsCommentForced(FORCE_COMMENT_GRAB)) options |= COMMENT_OPTION_MANDATORY;
  if (KRVSTATUS status = TakeIssueSettings(db, request)) return status;
  request.options = options;
  request.issueRequired = config->IsIssueRequired2();
  request.comment = *comment;
  request.issueDatabase = config->GetIssueDatabasePath();
  request.issueView = config->GetIssueView();
  if (options & OPTION_ASK_COMMENT) {
    if (KRVSTATUS status = RunOperationCommentDialog(MSG_NOLVA_TITLE_GRAB, note.handle, request)) return status;
    *comment = request.comment;
  } else if (comment->IsEmpty() && (options & COMMENT_OPTION_MANDATORY)) {
    return MSG_NOLVA_COMMENT_MANDATORY;
  }
  int held = OWNER_NONE;
  ReadOwnerStatus(note.handle, &held, nullptr, GetUserName());
  // Another holder does not stop a grab. Only an element the user already holds raises a question,
  // and declining it is a success that leaves the log and the owner unchanged.
  if (held == OWNER_ME && !GrabOwnAnyway(note.handle, options, answer)) return NOERROR;

  LogContextUse logUse;
  if (KRVSTATUS status = logUse.Open(Cache(), db, log)) return status;
  // The entry has to name the previous owner, so it is written before the owner items are
  // replaced. If it fails, the element keeps its holder, so no grab goes through without a log
  // entry.
  if (KRVSTATUS status = WriteLogDocument(logUse.Context(), note.handle, *comment, nullptr, CKRVString(), nullptr,
                                          GetUserName(), NOLVA_LOG_GRAB)) {
    ReportNoteError(status, note.handle);
    return status | STATUS_REPORTED_BIT;
  }
  const uint32_t flags = config->IsNoteCommentEnabled() ? OWNER_FLAGS_GRAB_MARKED : OWNER_FLAGS_GRAB;
  // Kept as a function because the same owner items are written twice over: now on the open note,
  // and again on a fresh one if the save meets a conflict.
  const auto take = [&](NOTEHANDLE element) { return WriteOwnerItems(element, OWNER_ME, flags); };
  if (KRVSTATUS status = take(note.handle)) return status;
  // Passing true lets the retry take the element even if another user has checked it out in the
  // meantime.
  return SaveElementState(db, note, GetUserName(), true, take);
}
