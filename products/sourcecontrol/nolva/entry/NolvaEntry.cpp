// ndbnolva's exports: the version record, the C interface for scripts and programs that
// drive source control without the main window (with a few thin platform wrappers for
// callers that cannot reach the platform library), and the Designer plug-in's natives.
#include "afxwin.h"
#include "core/entry/EntryScope.h"
#include "core/entry/ProductExports.h"
#include "core/messages/MessageText.h"
#include "nolva/exports/NolvaProduct.h"
#include "nolva/exports/ScriptExports.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/runtime.h"

namespace {

CWinApp g_app(u"Korvane Nolva!");

}  // namespace

KRV_VERSION_EXPORTS(kNolvaProduct)

extern "C" {

// The version-1 pair is crossed: the check-out name checks in and the check-in name checks
// out. Callers rely on it; the "2" forms do what their names say.
WIN_EXPORT KRVSTATUS NOLVADbCheckOutNote(DBHANDLE db, NOTEID noteId, const char* comment, uint32_t options,
                                         uint32_t /*unused*/) {
  return ScriptCheckInNote(db, noteId, comment, options);
}

WIN_EXPORT KRVSTATUS NOLVADbCheckInNote(DBHANDLE db, NOTEID noteId, const char* comment, uint32_t options,
                                        uint32_t /*unused*/) {
  return ScriptCheckOutNote(db, noteId, comment, options);
}

WIN_EXPORT KRVSTATUS NOLVADbCheckOutNote2(DBHANDLE db, NOTEID noteId, const char* comment, uint32_t options) {
  return ScriptCheckOutNote(db, noteId, comment, options);
}

WIN_EXPORT KRVSTATUS NOLVADbCheckInNote2(DBHANDLE db, NOTEID noteId, const char* comment, uint32_t options) {
  return ScriptCheckInNote(db, noteId, comment, options);
}

WIN_EXPORT KRVSTATUS NOLVADbAllCheckedIn(DBHANDLE db, uint8_t* allCheckedIn) {
  return ScriptAllCheckedIn(db, allCheckedIn);
}

WIN_EXPORT KRVSTATUS NOLVAMakeVersion(const char*, const char*, const char*, uint32_t) {
  return MSG_NOLVA_MAKE_VERSION_REPLACED;
}

WIN_EXPORT KRVSTATUS NOLVAMakeVersionImp(const char* path, const char* label, const char* comment, uint32_t options,
                                         uint32_t uiWord) {
  return ScriptMakeVersion(path, label, comment, options, uiWord);
}

WIN_EXPORT KRVSTATUS NOLVACreateChangeList(const char* path, const char* reportPath, const char* reportDbTitle,
                                           const char* firstLabel, const char* secondLabel, uint32_t flags) {
  return ScriptCreateChangeList(path, reportPath, reportDbTitle, firstLabel, secondLabel, flags);
}

WIN_EXPORT KRVSTATUS NOLVACreateCheckoutReport(const char* path, const char* reportPath, const char* reportDbTitle,
                                               const char* reportTitle) {
  return ScriptCreateCheckoutReport(path, reportPath, reportDbTitle, reportTitle);
}

WIN_EXPORT KRVSTATUS NOLVAStringLoad(KRVSTATUS id, char* buffer, uint32_t size) {
  CEntryScope entry(nullptr);  // selects the library's message language
  return LoadMessageText(id, buffer, size);
}

WIN_EXPORT void* NOLVALockObject(DHANDLE handle, void** locked) {
  void* address = OSLockObject(handle);
  if (locked) *locked = address;
  return address;
}

WIN_EXPORT uint32_t NOLVABumpPointer(char** pointer, uint32_t count) {
  if (pointer && *pointer) *pointer += count;
  return count;
}

WIN_EXPORT STATUS NOLVAItemInfoNext(NOTEHANDLE note, BLOCKID previous, const char* name, uint16_t nameLength,
                                    BLOCKID* item, uint16_t* type, DHANDLE* value, uint32_t* valueLength) {
  return ItemInfoNext(note, previous, name, nameLength, item, type, value, valueLength);
}

WIN_EXPORT SignalHandler NOLVASetSignalHandler(int signal, SignalHandler handler, SignalHandler* previous) {
  const SignalHandler old = SignalHandlerSet(signal, handler);
  if (previous) *previous = old;
  return old;
}

}  // extern "C"

KRV_DECORATED_ALIAS(NOLVADbCheckOutNote, 20)
KRV_DECORATED_ALIAS(NOLVADbCheckInNote, 20)
KRV_DECORATED_ALIAS(NOLVADbCheckOutNote2, 16)
KRV_DECORATED_ALIAS(NOLVADbCheckInNote2, 16)
KRV_DECORATED_ALIAS(NOLVADbAllCheckedIn, 8)
KRV_DECORATED_ALIAS(NOLVAMakeVersion, 16)
KRV_DECORATED_ALIAS(NOLVAMakeVersionImp, 20)
KRV_DECORATED_ALIAS(NOLVACreateChangeList, 24)
KRV_DECORATED_ALIAS(NOLVACreateCheckoutReport, 16)
KRV_DECORATED_ALIAS(NOLVAStringLoad, 12)
KRV_DECORATED_ALIAS(NOLVALockObject, 8)
KRV_DECORATED_ALIAS(NOLVABumpPointer, 8)
KRV_DECORATED_ALIAS(NOLVAItemInfoNext, 36)
KRV_DECORATED_ALIAS(NOLVASetSignalHandler, 12)
