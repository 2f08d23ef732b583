#include "engine/messages/HolbQuestions.h"

#include <cstdarg>

#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"

bool AskHolbYesNo(KRVSTATUS question, ...) {
  char text[MESSAGE_TEXT_BUFFER];
  va_list arguments;
  va_start(arguments, question);
  FormatMessageV(question, text, sizeof text, arguments);
  va_end(arguments);
  return SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(text), HUI_BOX_YES_NO) == HUI_RESULT_YES;
}
