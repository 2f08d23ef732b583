/*
 * Collects what a comment dialog needs, has the host run the dialog procedure on it and turns the
 * host's answer into a status. RunCommentDialog does the work; the other forms supply titles and
 * prepare the request. The record it builds points into the caller's request, so the dialog's
 * edits arrive there directly. The forms with a separate comment argument copy the text out only
 * after OK.
 */
#include "engine/state/CommentRequest.h"

#include "core/design/DesignElementKind.h"
#include "core/messages/MessageText.h"
#include "engine/dialogs/CommentDialogProcedure.h"
#include "engine/messages/NolvaEngineMessageIds.h"

namespace {

CKRVString Message(KRVSTATUS id) {
  CKRVString text;
  LoadMessageString(id, &text);
  return text;
}

// The element's title, or "Multiple Notes" for several.
CKRVString Subtitle(NOTEHANDLE note) {
  if (!note) return Message(MSG_NOLVA_MULTIPLE_NOTES);
  CKRVString title;
  GetDesignElementTitle(note, DESIGN_TITLE_NO_ALIASES, &title);
  return title;
}

}  // namespace

KRVSTATUS RunCommentDialog(const char* title, const char* subtitle, CommentRequest& request) {
  // Hidden options override the mode: with optionsHidden set, even COMMENT_MODE_CHECK_IN_MANY
  // becomes plain and both flag pointers below stay null.
  const uint32_t mode = request.optionsHidden ? COMMENT_MODE_PLAIN : request.dialogMode;
  CommentDialogRecord record;
  record.comment = &request.comment;
  record.keepCheckedOut = mode == COMMENT_MODE_CHECK_IN || mode == COMMENT_MODE_CHECK_IN_MANY
                              ? &request.keepCheckedOut : nullptr;
  record.title = title;
  record.subtitle = subtitle;
  record.options = request.options;
  record.issueRequired = request.issueRequired;
  record.issueDatabase = &request.issueDatabase;
  record.issueView = &request.issueView;
  record.selectedIssues = &request.selectedIssues;
  // Offered only when several elements are checked in, while keepCheckedOut is offered in both
  // check-in modes.
  record.useCheckOutComment = mode == COMMENT_MODE_CHECK_IN_MANY ? &request.useCheckOutComment : nullptr;
  record.configuration = request.issueSettings;
  // The record is a local passed by address, and title and subtitle are borrowed; they need to
  // last only until the host answers.
  const HUIVALUE answer = SendHostUI(HUI_RUN_FUNCTION, reinterpret_cast<HUIVALUE>(&record),
                                     reinterpret_cast<HUIVALUE>(&CommentDialogProcedure));
  return answer == HUI_RESULT_OK ? 0 : (MSG_NOLVA_CANCELLED | STATUS_REPORTED_BIT);
}

KRVSTATUS RunOperationCommentDialog(KRVSTATUS titleId, NOTEHANDLE note, CommentRequest& request) {
  // The temporary strings live until the call returns, which keeps the title pointers in the
  // record valid.
  return RunCommentDialog(Message(titleId), Subtitle(note), request);
}

KRVSTATUS RunDeleteCommentDialog(NOTEHANDLE note, CKRVString* comment, CommentRequest& request) {
  // Without settings, the request keeps the database and view the caller put in it.
  if (request.issueSettings) {
    request.issueDatabase = request.issueSettings->GetIssueDatabasePath();
    request.issueView = request.issueSettings->GetIssueView();
  }
  const KRVSTATUS status = RunCommentDialog(Message(MSG_NOLVA_TITLE_DELETE), Subtitle(note), request);
  if (status == NOERROR) *comment = request.comment;
  return status;
}

KRVSTATUS RunVersionCommentDialog(const char* title, const char* subtitle, CKRVString* comment, uint32_t options) {
  CommentRequest request;
  // The caller's text is the dialog's starting text, and stays untouched when the dialog is
  // cancelled.
  request.comment = *comment;
  request.options = options;
  request.optionsHidden = 1;
  const KRVSTATUS status = RunCommentDialog(title, subtitle, request);
  if (status == NOERROR) *comment = request.comment;
  return status;
}
