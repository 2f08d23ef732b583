// Delete: an element checked out to the user is removed from its database, with a
// deletion entry in the log unless the caller asks for none.
#include "core/handles/INAPHandle.h"
#include "engine/log/LogWriter.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/operations/OperationOptions.h"
#include "engine/operations/OperationSupport.h"
#include "engine/state/SourceControlEngine.h"
#include "rivov/rivov.h"

// Asks once for the set, opens the log once, and then hands each element to DeleteNote. Failures
// of single elements are reported there and then, and do not change the NOERROR result.
KRVSTATUS SourceControlEngine::DeleteRivov(DBHANDLE db, DHANDLE noteIds, CKRVString* comment) {
  CommentRequest request;
  if (KRVSTATUS status = StartSet(db, NOLVA_ACTION_DELETE, FORCE_COMMENT_DELETE, *comment, request)) return status;
  if (KRVSTATUS status = TakeIssueSettings(db, request)) return status;
  if (KRVSTATUS status = RunDeleteCommentDialog(NULLHANDLE, comment, request)) return status;
  // Without a comment for the set each element asks for its own.
  const uint32_t options = comment->IsEmpty() ? OPTION_ASK_COMMENT : 0;
  // The one open log context is shared by the whole set. If the log cannot be opened, the call
  // ends before an element is removed.
  LogDbContext log;
  if (KRVSTATUS status = OpenLogReported(Cache(), db, log)) return status;
  ForEachNoteId(noteIds, [&](NOTEID id) {
    ReportElementFailure(DeleteNote(db, id, comment, options, &log));
    return true;
  });
  return NOERROR;
}

// Removes one element that the user has checked out. With a null `log` it opens a context of its
// own; the set passes the shared one.
KRVSTATUS SourceControlEngine::DeleteNote(DBHANDLE db, NOTEID noteId, CKRVString* comment, uint32_t options,
                                          LogDbContext* log) {
  CommentRequest request;
  NolvaDbConfigPtr config;
  if (KRVSTATUS status = Config(db, config)) return status;
  if (!(options & OPTION_PERMISSION_TESTED) && !config->IsAuthorized(NOLVA_ACTION_DELETE, GetUserName()))
    return RefuseUnauthorized();
  CINAPNoteHandle note;
  if (KRVSTATUS status = NoteOpenById(db, noteId, 0, &note.handle)) return status;
  note.owns = true;
  // The holder is tested before the dialog, so the user is not asked for a comment on an element
  // that cannot be deleted.
  if (KRVSTATUS status = RequireCheckedOutByMe(note.handle, false)) return status;
  if (config->IsCommentForced(FORCE_COMMENT_DELETE)) options |= COMMENT_OPTION_MANDATORY;
  request.options = options;
  request.issueRequired = config->IsIssueRequired2();
  if (options & OPTION_ASK_COMMENT) {
    if (KRVSTATUS status = TakeIssueSettings(db, request)) return status;
    request.comment = *comment;
    if (KRVSTATUS status = RunDeleteCommentDialog(note.handle, comment, request)) return status;
  } else if (comment->IsEmpty() && (options & COMMENT_OPTION_MANDATORY)) {
    return MSG_NOLVA_COMMENT_MANDATORY;
  }
  LogContextUse logUse;
  if (KRVSTATUS status = logUse.Open(Cache(), db, log)) return status;
  // The log entry is written from the open note, so it must come before the delete. If it fails,
  // the element stays in the database.
  if (!(options & DELETE_NO_LOG))
    if (KRVSTATUS status = WriteLogDocument(logUse.Context(), note.handle, *comment, nullptr, CKRVString(), nullptr,
                                            GetUserName(), NOLVA_LOG_DELETE))
      return status;
  // The note is closed by hand because the delete works by id. Clearing `owns` first keeps the
  // handle object from closing it a second time.
  note.owns = false;
  NoteClose(note.handle);
  return NoteDelete(db, noteId, 0);
}
