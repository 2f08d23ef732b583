// The function the host runs for a comment request (kind 515): after a short pause it
// shows the comment dialog on the record and, on OK, writes the offered check boxes back.
#pragma once
#include <cstdint>

#include "core/hostui/HostUICallback.h"

// The pause before the dialog opens (milliseconds); tests set it to 0.
constexpr uint32_t COMMENT_DIALOG_PAUSE_MS = 2000;
void SetCommentDialogPause(uint32_t milliseconds);

// `argument` is the CommentDialogRecord; non-zero exactly when the dialog ended with OK.
int CommentDialogProcedure(HUIVALUE argument);
