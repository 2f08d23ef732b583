#include "engine/state/CommentRequest.h"

#include <atomic>

#include "core/messages/MessageText.h"
#include "engine/messages/NolvaEngineMessageIds.h"

namespace {

std::atomic<HostUIRunProc> g_commentDialogProc{nullptr};

constexpr char CAPTION_SEPARATOR[] = " - ";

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
