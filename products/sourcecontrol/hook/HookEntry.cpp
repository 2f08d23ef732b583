// nhknolva's exports: the extension manager's entry, the three callbacks it installs, the
// watch question the source-control library and the comparison engine ask by name, and
// the version record.
#include "core/entry/ProductExports.h"
#include "HookInstall.h"
#include "SourceControlHook.h"

namespace {

constexpr ProductEntryDescriptor kHook{"Korvane Nolva! Hook", nullptr, 0, 0, nullptr, nullptr};

}  // namespace

KRV_VERSION_EXPORTS(kHook)

extern "C" {
WIN_EXPORT STATUS HookNoteOpen(EMHOOKVECTOR*, const char*, const void*, DBHANDLE db, NOTEID, NOTEHANDLE note,
                               uint32_t openFlags) {
  // No hook object exists in an excluded task or before the start, and then nothing is done. The
  // answer is NOERROR in both cases, so this callback does not stop an open.
  if (SourceControlHook* hook = InstalledHook()) hook->HandleNoteOpen(db, note, openFlags);
  return NOERROR;
}

WIN_EXPORT STATUS HookNoteUpdate(EMHOOKVECTOR*, const char* user, const void*, DBHANDLE db, NOTEID noteId,
                                 NOTEHANDLE note, uint16_t* updateFlags) {
  SourceControlHook* hook = InstalledHook();
  // The handling's status goes back unchanged, so any status but NOERROR it returns reaches the
  // extension manager.
  return hook ? hook->HandleNoteUpdate(user, db, noteId, note, updateFlags) : NOERROR;
}

WIN_EXPORT STATUS HookDbStampRivov(EMHOOKVECTOR*, const char*, const void*, DBHANDLE, DHANDLE, const char* item,
                                   uint16_t length, void* value, uint32_t valueLength) {
  return AnswerSourceControlStamp(item, length, value, valueLength);
}

WIN_EXPORT STATUS NOLVANoteIsWatched(DBHANDLE db, NOTEHANDLE note, uint8_t* watched) {
  bool answer = false;
  // Asks WatchingHook, not InstalledHook, so that a process in which the hook was not started gets
  // an answer too.
  const STATUS status = WatchingHook().IsNoteWatchable(db, note, &answer, nullptr, NOLVA_REFRESH_INCREMENTAL);
  // Written after a failure as well: the answer is then false, and the status alone tells it from
  // a note that is not watched.
  if (watched) *watched = answer;
  return status;
}

WIN_EXPORT STATUS MainEntryPoint(EMHOOKVECTOR* vector) {
  return InstallSourceControlHook(vector, HookNoteOpen, HookNoteUpdate, HookDbStampRivov);
}
}
