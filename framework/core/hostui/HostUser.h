// Whether this process has a user to answer it: the desktop client (its workspace library
// loaded) has one; a server task, the agent manager or a command-line tool has none. A
// process without a user never runs a dialog: its questions go to the platform's console
// routine, or count as boxes closed unanswered.
#pragma once
#include <cstdint>

#include "core/hostui/HostUICallback.h"

bool ProcessHasUser();

// The answer to a question asked where nobody can answer: the platform's message routine
// takes the text (LMBCS) and answers; without one, HUI_RESULT_CANCEL.
HUIVALUE AnswerWithoutUser(const char* text);
