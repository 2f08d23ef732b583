// Comment requests through the plug-in; a missing class or method answers false.
#include "nolva/java/CommentDialogUICallback.h"

#include <jni.h>

#include "core/java/JavaHostUI.h"
#include "engine/dialogs/CommentDialogProcedure.h"

namespace {

// Asks the plug-in for its dialog; failure along the way counts as a cancelled request.
HUIVALUE RunJavaCommentDialog(JNIEnv* env, HUIVALUE record) {
  jclass dialogs = env->FindClass(NOLVA_DIALOGS_CLASS);
  jmethodID method =
      dialogs ? env->GetStaticMethodID(dialogs, NOLVA_COMMENT_DIALOG_METHOD, NOLVA_COMMENT_DIALOG_SIGNATURE) : nullptr;
  // A failed lookup leaves a Java exception pending, and it must be cleared before the calling
  // native goes on to use JNI.
  if (!method) {
    env->ExceptionClear();
    return HUI_RESULT_CANCEL;
  }
  jvalue argument;
  argument.j = static_cast<jlong>(record);
  const jboolean answer = env->CallStaticBooleanMethodA(dialogs, method, &argument);
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return HUI_RESULT_CANCEL;
  }
  return answer ? HUI_RESULT_OK : HUI_RESULT_CANCEL;
}

}  // namespace

HUIVALUE CommentDialogUICallback(uint16_t kind, HUIVALUE a, HUIVALUE b, void* env) {
  auto* jni = static_cast<JNIEnv*>(env);
  // The procedure's address tells the comment dialog from others run by the same kind; `a` is then
  // the record.
  if (kind == HUI_RUN_FUNCTION && b == reinterpret_cast<HUIVALUE>(&CommentDialogProcedure))
    return RunJavaCommentDialog(jni, a);
  return JavaHostUICallbackWithEnv(kind, a, b, env);
}
