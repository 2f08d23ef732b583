// Service routines of the runtime. There is no user interface here: the message routine
// writes its text to the console (the log, and the standard error of a process without a
// user, where whoever runs it reads why) and answers as a box closed unanswered (nobody is
// there to answer), or the box result a test chose; the break routine reads a flag a test
// sets.
#include <atomic>
#include <string>

#include "rivov/runtime.h"
#include "rivov/test_controls.h"
#include "runtime/console_log.h"

namespace {

std::atomic<bool> break_requested{false};
std::atomic<bool> message_routine_present{true};
std::atomic<uint16_t> message_answer{MESSAGE_ANSWER_NO_USER};
std::atomic<int> wait_cursor_enables{0};
std::atomic<int> wait_cursor_disables{0};

uint16_t ShowMessage(const char* text, uint16_t mode) {
  const std::string message(text ? text : "");
  rivov::WriteConsoleLine("MESSAGE: " + message, message);
  return message_answer.load();
}

int UserBreak() { return break_requested.load() ? 1 : 0; }

}  // namespace

RIVOV_API void* ServiceRoutineGet(uint16_t which) {
  if (which == SERVICE_ROUTINE_MESSAGE && message_routine_present)
    return reinterpret_cast<void*>(&ShowMessage);
  if (which == SERVICE_ROUTINE_BREAK) return reinterpret_cast<void*>(&UserBreak);
  return nullptr;
}

// Nothing is shown; the calls are only counted for tests.
RIVOV_API void NEMEnableWaitCursor(void) { ++wait_cursor_enables; }
RIVOV_API void NEMDisableWaitCursor(void) { ++wait_cursor_disables; }

RIVOV_API void RivovTestSetBreak(int requested) { break_requested = requested != 0; }

RIVOV_API void RivovTestSetMessageRoutine(int present, uint16_t answer) {
  message_routine_present = present != 0;
  message_answer = answer;
}

RIVOV_API void RivovTestWaitCursorCalls(int* enables, int* disables, int reset) {
  if (enables) *enables = wait_cursor_enables.load();
  if (disables) *disables = wait_cursor_disables.load();
  if (reset) wait_cursor_enables = wait_cursor_disables = 0;
}
