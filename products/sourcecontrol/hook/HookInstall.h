// The process's one hook object: made anew each time the extension manager starts the
// hook, or, for a process that only asks whether notes are watched, a context made on
// first use that installs nothing.
#pragma once
#include "rivov/extension.h"

class SourceControlHook;

// Clears the vector's slots; unless the task is excluded, makes the hook object, fills the
// note-open, note-update and stamp slots, writes a server's start-up lines and installs
// the English messages and the framework's host callback. Answers 0.
STATUS InstallSourceControlHook(EMHOOKVECTOR* vector, EMNOTEOPENPROC noteOpen, EMNOTEUPDATEPROC noteUpdate,
                                EMSTAMPPROC stamp);

// The hook the extension manager started (null before that, or in an excluded task).
SourceControlHook* InstalledHook();
// The hook that answers whether a note is watched: the installed one, else the context.
SourceControlHook& WatchingHook();

// The stamp callback's work: the source-control ping answered, other stamps go on (0).
STATUS AnswerSourceControlStamp(const char* item, uint16_t length, void* value, uint32_t valueLength);
