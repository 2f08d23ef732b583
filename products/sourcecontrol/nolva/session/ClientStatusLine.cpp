/*
 * Loads a message's text and hands it to the platform's message routine; clearing sends an empty
 * text down the same path.
 */
#include "nolva/session/ClientStatusLine.h"

#include "core/messages/MessageText.h"
#include "core/string/KRVString.h"
#include "rivov/runtime.h"

namespace {

// The message routine's mode that writes the status line.
constexpr uint16_t MESSAGE_ROUTINE_STATUS_LINE = 6;

void ShowText(const char* text) {
  if (!WorkspaceLibraryLoaded()) return;
  // The lookup can give null, and the text is then dropped without an error.
  if (auto routine = reinterpret_cast<MessageRoutine>(ServiceRoutineGet(SERVICE_ROUTINE_MESSAGE)))
    routine(text, MESSAGE_ROUTINE_STATUS_LINE);
}

}  // namespace

void ShowClientStatus(KRVSTATUS message) {
  CKRVString text;
  LoadMessageString(message, &text);
  ShowText(text.GetText());
}

void ClearClientStatus() { ShowText(""); }
