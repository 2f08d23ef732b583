// What a command-line tool of the suite prints when a call it made fails: the message text
// of the status (a product's, from the message tables linked into the tool, or the
// platform's), the status as the platform numbers it, and what the platform recorded of
// the failure: the damaged database and note, or the template it did not find and where
// it looked.
#pragma once
#include <string>

#include "core/messages/MessageTable.h"

// "<tool>: <what>: <text> (status <number>)" and, when the platform recorded them, a line
// naming the damaged database and note and one naming the template not found and the
// folders searched; each line ends with a line feed. A message's placeholders read "...".
std::string ToolFailureLines(const char* tool, const char* what, KRVSTATUS status);

// Writes ToolFailureLines to standard error; returns 1, the tools' exit code for a failure.
int PrintToolFailure(const char* tool, const char* what, KRVSTATUS status);
