// What the hook decides when the extension manager starts it: whether the running task is
// one the settings exclude, and the start-up lines a server writes to its console.
#pragma once
#include <vector>

#include "core/string/KRVString.h"

// The settings (section NOLVA of the suite's ini file).
constexpr char HOOK_KEY_EXCLUDE_TASKS[] = "ExcludeTasks";
constexpr char HOOK_KEY_NO_LOGGING_ALL[] = "NO_Logging_All";
constexpr char HOOK_KEY_NO_STARTUP_LOGGING[] = "No_Startup_Logging";
// The server program's task name.
constexpr char HOOK_SERVER_TASK[] = "SERVER";

// The excluded tasks, upper-cased, empty entries dropped and blanks kept.
std::vector<CKRVString> ReadExcludedTasks();
// The running task's name (upper-cased, at most 255 bytes).
CKRVString CurrentTaskName();
// Whether the task (compared without drive, folders and extension) is in the list.
bool IsTaskExcluded(const CKRVString& task, const std::vector<CKRVString>& excluded);
// The start-up lines of a server, when the settings allow them for the task: the hook's
// edition, its configuration database (or why it cannot be used), and why nothing is
// enforced when nothing can be.
void WriteStartupLines(const CKRVString& task);
