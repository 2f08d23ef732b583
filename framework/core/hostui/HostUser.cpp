/*
 * Settles who answers a question: with the workspace library loaded the process has a user,
 * otherwise a registered message routine replies, or cancel stands in.
 */
#include "core/hostui/HostUser.h"

#include "rivov/runtime.h"

namespace {

// Platform message routine mode for a question.
constexpr uint16_t MESSAGE_ROUTINE_QUESTION = 5;

}  // namespace

bool ProcessHasUser() { return WorkspaceLibraryLoaded() != 0; }

HUIVALUE AnswerWithoutUser(const char* text) {
  auto routine = reinterpret_cast<MessageRoutine>(ServiceRoutineGet(SERVICE_ROUTINE_MESSAGE));
  return routine ? static_cast<uint16_t>(routine(text ? text : "", MESSAGE_ROUTINE_QUESTION)) : HUI_RESULT_CANCEL;
}
