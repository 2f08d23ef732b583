// The hook's entries behind its exports: installing by process kind, the client's note-open
// and note-update hooks, the server's note-open hook, the ping, the end of the process's hook and the timer events of
// instrumented code. The one application object lives here.
#pragma once
#include <cstdint>

#include "hook/HKSamrelApp.h"
#include "rivov/extension.h"

// The refusal of a design save while profiling (582, already reported).
constexpr STATUS SAVE_REFUSED_WHILE_PROFILING = 582 | 0x8000;

// The callbacks an installation registers.
struct SamrelHookCallbacks {
  EMNOTEOPENPROC noteOpen;
  EMNOTEOPENPROC serverNoteOpen;
  EMNOTEUPDATEPROC noteUpdate;
  EMSTAMPPROC stamp;
  EMTERMPROC term;
};

// MainEntryPoint: clears the slots, then registers what the process kind asks for.
STATUS InstallSamrelHook(EMHOOKVECTOR* vector, const SamrelHookCallbacks& callbacks);
// The callbacks behind the exports.
STATUS SamrelNoteOpen(DBHANDLE db, NOTEHANDLE note);
STATUS SamrelServerNoteOpen(const char* user, DBHANDLE db, NOTEID noteId, NOTEHANDLE note, uint32_t openFlags);
STATUS SamrelNoteUpdate(DBHANDLE db, NOTEID noteId, NOTEHANDLE note, const uint16_t* updateFlags);
STATUS SamrelStamp(const char* item, uint16_t length, void* value, uint32_t valueLength);
STATUS SamrelTerm();
// Timer events (module id halves, procedure id, note id halves, event type): entry and exit,
// the agent's end on a server, a line.
void SamrelFunctionTimer(uint32_t moduleLow, uint32_t moduleHigh, uint32_t procedure, uint32_t noteLow,
                         uint32_t noteHigh, uint32_t type);
void SamrelLineTimer(uint32_t moduleLow, uint32_t moduleHigh, uint32_t procedure, uint32_t type, int32_t line);

// The application object of the process (null before installing and after Term).
CHKSamrelApp* SamrelApp();
