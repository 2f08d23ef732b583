// nhksamrel's exports: the extension manager's entry and callbacks, the timer functions the
// instrumented RivovScript declares, and the version record.
#include "core/entry/ProductExports.h"
#include "hook/HookEntryPoints.h"

namespace {

// Passes each call on to the Samrel function that does the work, keeping only the arguments it
// takes and returning its status where there is one. MainEntryPoint hands the note, stamp and
// termination callbacks to InstallSamrelHook as one table. The two timer functions are not in that
// table, since instrumented script code reaches them by their exported names.
constexpr ProductEntryDescriptor kHook{"Korvane Samrel Hook", nullptr, 0, 0, nullptr, nullptr};

}  // namespace

KRV_VERSION_EXPORTS(kHook)

extern "C" {
WIN_EXPORT STATUS HookNoteOpen_Client(EMHOOKVECTOR*, const char*, const void*, DBHANDLE db, NOTEID, NOTEHANDLE note,
                                      uint32_t) {
  return SamrelNoteOpen(db, note);
}

// Unlike the client's callback, this one also passes on the user, the note id and the open flags.
WIN_EXPORT STATUS HookNoteOpen_Server(EMHOOKVECTOR*, const char* user, const void*, DBHANDLE db, NOTEID noteId,
                                      NOTEHANDLE note, uint32_t openFlags) {
  return SamrelServerNoteOpen(user, db, noteId, note, openFlags);
}

WIN_EXPORT STATUS HookNoteUpdate(EMHOOKVECTOR*, const char*, const void*, DBHANDLE db, NOTEID noteId, NOTEHANDLE note,
                                 uint16_t* updateFlags) {
  return SamrelNoteUpdate(db, noteId, note, updateFlags);
}

WIN_EXPORT STATUS HookDbStampRivov(EMHOOKVECTOR*, const char*, const void*, DBHANDLE, DHANDLE, const char* item,
                                   uint16_t length, void* value, uint32_t valueLength) {
  return SamrelStamp(item, length, value, valueLength);
}

WIN_EXPORT STATUS Term(EMHOOKVECTOR*) { return SamrelTerm(); }

// Ids come as 16-bit halves in signed arguments: module 0x9ABCF00D arrives as low 0xF00D and high
// 0x9ABC. The casts keep the bits as they are.
WIN_EXPORT void KRVFunctionTimer(int32_t moduleLow, int32_t moduleHigh, int32_t procedure, int32_t noteLow,
                                 int32_t noteHigh, int32_t type) {
  SamrelFunctionTimer(static_cast<uint32_t>(moduleLow), static_cast<uint32_t>(moduleHigh),
                      static_cast<uint32_t>(procedure), static_cast<uint32_t>(noteLow), static_cast<uint32_t>(noteHigh),
                      static_cast<uint32_t>(type));
}

// The unnamed fourth and fifth arguments are the note's halves, dropped here; they must stay in
// the list so that type and line keep their places.
WIN_EXPORT void KRVLineTimer(int32_t moduleLow, int32_t moduleHigh, int32_t procedure, int32_t, int32_t, int32_t type,
                             int32_t line) {
  SamrelLineTimer(static_cast<uint32_t>(moduleLow), static_cast<uint32_t>(moduleHigh),
                  static_cast<uint32_t>(procedure), static_cast<uint32_t>(type), line);
}

// The order of the table matters: both note-open callbacks have the same signature, so the
// compiler would not notice them swapped.
WIN_EXPORT STATUS MainEntryPoint(EMHOOKVECTOR* vector) {
  return InstallSamrelHook(vector, {HookNoteOpen_Client, HookNoteOpen_Server, HookNoteUpdate, HookDbStampRivov, Term});
}
}
