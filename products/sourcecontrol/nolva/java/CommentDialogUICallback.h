// The host callback of the plug-in's natives: a comment request is shown by the plug-in's
// own dialog (the static runCommentDialog of its dialogs class, given the record's
// address), everything else goes to the framework's Java host callback.
#pragma once
#include "core/hostui/HostUICallback.h"

// The plug-in's dialogs class and its comment-dialog method.
constexpr char NOLVA_DIALOGS_CLASS[] = "com/korvane/designer/nolva/dialogs/NolvaDialogs";
constexpr char NOLVA_COMMENT_DIALOG_METHOD[] = "runCommentDialog";
constexpr char NOLVA_COMMENT_DIALOG_SIGNATURE[] = "(J)Z";

// `env` is the JNIEnv of the native call that installed the callback.
HUIVALUE CommentDialogUICallback(uint16_t kind, HUIVALUE a, HUIVALUE b, void* env);
