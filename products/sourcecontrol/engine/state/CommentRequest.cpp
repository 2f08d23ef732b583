#include "engine/state/CommentRequest.h"

#include <atomic>

#include "core/design/DesignElementKind.h"
#include "core/messages/MessageText.h"
#include "engine/messages/NolvaEngineMessageIds.h"

namespace {

std::atomic<HostUIRunProc> g_commentDialogProc{nullptr};

constexpr char CAPTION_SEPARATOR[] = " - ";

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

void SetCommentDialogProc(HostUIRunProc procedure) { g_commentDialogProc = procedure; }

KRVSTATUS RunCommentDialog(const char* title, const char* subtitle, CommentRequest& request) {
  CommentDialogRecord record;
  record.caption = CKRVString(title);
  record.caption.Append(CKRVString(CAPTION_SEPARATOR));
  record.caption.Append(CKRVString(subtitle));
  const bool checkIn = !request.optionsHidden && (request.dialogMode == COMMENT_MODE_CHECK_IN ||
                                                  request.dialogMode == COMMENT_MODE_CHECK_IN_MANY);
  record.offerKeepCheckedOut = checkIn;
  record.offerUseCheckOutComment = checkIn && request.dialogMode == COMMENT_MODE_CHECK_IN_MANY;
  record.request = &request;
  const HUIVALUE answer = SendHostUI(HUI_RUN_FUNCTION, reinterpret_cast<HUIVALUE>(&record),
                                     reinterpret_cast<HUIVALUE>(g_commentDialogProc.load()));
  return answer == HUI_RESULT_OK ? 0 : (MSG_NOLVA_CANCELLED | STATUS_REPORTED_BIT);
}

KRVSTATUS RunOperationCommentDialog(KRVSTATUS titleId, NOTEHANDLE note, CommentRequest& request) {
  return RunCommentDialog(Message(titleId), Subtitle(note), request);
}

KRVSTATUS RunDeleteCommentDialog(NOTEHANDLE note, CKRVString* comment, CommentRequest& request) {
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
  request.comment = *comment;
  request.options = options;
  request.optionsHidden = 1;
  const KRVSTATUS status = RunCommentDialog(title, subtitle, request);
  if (status == NOERROR) *comment = request.comment;
  return status;
}
