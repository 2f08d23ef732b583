// The framework's answers to questions (513, 514), host functions (515) and the user-break
// check (516), for hosts that leave these kinds to the framework. A host function shows a
// window (the comment dialogs), so a process without a user does not run it.
#include "core/hostui/HostUICallback.h"
#include "core/hostui/HostUser.h"
#include "core/hostui/MessageBoxes.h"
#include "rivov/runtime.h"

namespace {

// The framework's own boxes; in a process without a user they take the console's answer.
HUIVALUE AskQuestion(uint16_t kind, const char* text, uint32_t style) {
  return kind == HUI_MESSAGE_BOX ? ShowMessageBox(text, style) : ShowMessageBoxEx(text, style);
}

HUIVALUE RunHostFunction(HUIVALUE argument, HUIVALUE function) {
  auto run = reinterpret_cast<HostUIRunProc>(function);
  return run && ProcessHasUser() && run(argument) ? HUI_RESULT_OK : HUI_RESULT_CANCEL;
}

HUIVALUE CheckUserBreak() {
  // Looked up once and kept for the life of the module.
  static const auto routine = reinterpret_cast<BreakRoutine>(ServiceRoutineGet(SERVICE_ROUTINE_BREAK));
  return routine ? static_cast<uint16_t>(routine()) : 0;
}

}  // namespace

HUIVALUE DefaultHostUICallback(uint16_t kind, HUIVALUE a, HUIVALUE b) {
  switch (kind) {
    case HUI_MESSAGE_BOX:
    case HUI_MESSAGE_BOX_ALL:
      return AskQuestion(kind, reinterpret_cast<const char*>(a), static_cast<uint32_t>(b));
    case HUI_RUN_FUNCTION:
      return RunHostFunction(a, b);
    case HUI_CHECK_BREAK:
      return CheckUserBreak();
    default:
      return 0;
  }
}
