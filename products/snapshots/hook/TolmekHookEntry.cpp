// nhktolmek's exports: the extension manager's entry, the two callbacks it installs, and
// the version record.
#include "core/entry/ProductExports.h"
#include "hook/SnapshotHook.h"

namespace {

// Only the name is set, since the hook has no window to run and no hook of its own to ping.
constexpr ProductEntryDescriptor kHook{"Korvane Tolmek Hook", nullptr, 0, 0, nullptr, nullptr};

}  // namespace

KRV_VERSION_EXPORTS(kHook)

extern "C" {
WIN_EXPORT STATUS HookNoteUpdate(EMHOOKVECTOR*, const char*, const void*, DBHANDLE db, NOTEID noteId, NOTEHANDLE note,
                                 uint16_t* updateFlags) {
  // The flags go on as a pointer to const: the hook reads them and does not change them.
  return SnapshotNoteUpdate(db, noteId, note, updateFlags);
}

WIN_EXPORT STATUS HookDbStampRivov(EMHOOKVECTOR*, const char*, const void*, DBHANDLE, DHANDLE, const char* item,
                                   uint16_t length, void* value, uint32_t valueLength) {
  return SnapshotStamp(item, length, value, valueLength);
}

WIN_EXPORT STATUS MainEntryPoint(EMHOOKVECTOR* vector) {
  // The exported callbacks are handed over as pointers, so the installer needs no knowledge of
  // their exported names.
  return InstallSnapshotHook(vector, HookNoteUpdate, HookDbStampRivov);
}
}
