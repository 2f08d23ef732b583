/*
 * Formats a message with its variable arguments into a local buffer and sends it to the host as a
 * message box. The public functions differ in the box and message kind they pass and in how much
 * of the answer they return; each starts and ends its own argument list around the shared helper.
 */
#include "engine/messages/HolbQuestions.h"

#include <cstdarg>

#include "core/messages/MessageText.h"

namespace {

HUIVALUE Ask(uint16_t kind, HUIVALUE box, KRVSTATUS question, va_list arguments) {
  char text[MESSAGE_TEXT_BUFFER];
  FormatMessageV(question, text, sizeof text, arguments);
  // The host gets the address of the local buffer, which is gone once this function returns.
  return SendHostUI(kind, reinterpret_cast<HUIVALUE>(text), box);
}

}  // namespace

bool AskHolbYesNo(KRVSTATUS question, ...) {
  va_list arguments;
  va_start(arguments, question);
  const HUIVALUE answer = Ask(HUI_MESSAGE_BOX, HUI_BOX_YES_NO, question, arguments);
  va_end(arguments);
  // Any other answer, including the 0 given without a callback, counts as No.
  return answer == HUI_RESULT_YES;
}

HUIVALUE AskHolbYesNoAnswer(KRVSTATUS question, ...) {
  va_list arguments;
  va_start(arguments, question);
  const HUIVALUE answer = Ask(HUI_MESSAGE_BOX, HUI_BOX_YES_NO, question, arguments);
  va_end(arguments);
  return answer;
}

void ShowHolbMessage(KRVSTATUS message, ...) {
  va_list arguments;
  va_start(arguments, message);
  Ask(HUI_MESSAGE_BOX, HUI_BOX_OK, message, arguments);
  va_end(arguments);
}

HUIVALUE AskHolbYesNoCancel(bool offerAll, KRVSTATUS question, ...) {
  va_list arguments;
  va_start(arguments, question);
  const HUIVALUE box = HUI_BOX_YES_NO_CANCEL | (offerAll ? HUI_BOX_YES_TO_ALL | HUI_BOX_NO_TO_ALL : 0);
  const HUIVALUE answer = Ask(HUI_MESSAGE_BOX_ALL, box, question, arguments);
  va_end(arguments);
  return answer;
}
