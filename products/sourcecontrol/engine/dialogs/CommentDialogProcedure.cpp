/*
 * Runs the comment dialog on the caller's record, with the caption built as "title - subtitle".
 * The pause is atomic, so it can be changed while another thread is about to sleep on it.
 */
#include "engine/dialogs/CommentDialogProcedure.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/dialogs/NOLVANCommentDialog.h"

namespace {
std::atomic<uint32_t> g_pauseMs{COMMENT_DIALOG_PAUSE_MS};
constexpr char CAPTION_SEPARATOR[] = " - ";
}  // namespace

void SetCommentDialogPause(uint32_t milliseconds) { g_pauseMs = milliseconds; }

int CommentDialogProcedure(HUIVALUE argument) {
  auto& record = *reinterpret_cast<CommentDialogRecord*>(argument);
  std::this_thread::sleep_for(std::chrono::milliseconds(g_pauseMs.load()));
  CKRVString caption(record.title);
  caption.Append(CKRVString(CAPTION_SEPARATOR));
  caption.Append(CKRVString(record.subtitle));
  CNOLVANCommentDialog dialog(record, caption);
  // Any other ending returns before the writes, leaving the caller's values as they were.
  if (dialog.DoModal() != IDOK) return 0;
  // A null pointer skips that write-back.
  if (record.keepCheckedOut) *record.keepCheckedOut = dialog.KeepCheckedOut() ? 1 : 0;
  if (record.useCheckOutComment) *record.useCheckOutComment = dialog.UseCheckOutComment();
  return 1;
}
