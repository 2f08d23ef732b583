// ndbnolva's exports: the product entry frame's driver and launcher entries and the
// Designer plug-in's invoke and prepare, all ending in the main window; the C interface for
// scripts and programs that drive source control without the main window (with a few thin
// platform wrappers for callers that cannot reach the platform library); and the plug-in's
// natives.
#include "afxwin.h"
#include "core/entry/EntryScope.h"
#include "core/entry/ProductExports.h"
#include "core/messages/MessageText.h"
#include "nolva/exports/NolvaProduct.h"
#include "nolva/exports/ScriptExports.h"
#include "nolva/designbuild/DesignBuildExports.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/runtime.h"
#if NOLVA_WITH_JAVA
#include "core/entry/java/ProductJavaEntry.h"
#include "nolva/java/CommentDialogInfoNatives.h"
#include "nolva/java/NolvaNatives.h"
#endif

namespace {

// The MFC application object of this module. As a global it is constructed when the library is
// loaded, before an export can run, and MFC allows only one per module.
CWinApp g_app(u"Korvane Nolva!");

}  // namespace

// The same kNolvaProduct goes to InvokeProduct and PrepareProduct below, so the frame's entries
// and the plug-in's work from one product description.
KRV_PRODUCT_ENTRY_EXPORTS(kNolvaProduct, RunNOLVA)

// The driver's terminate entry under its second name: it does nothing.
extern "C" WIN_EXPORT STATUS NOLVADbSetUIActive(void* driverContext) { return KRVEntryDBDTerm(driverContext); }
// The number is the size of the parameters in bytes, as a decorated 32-bit stdcall name carries
// it: one pointer gives 4. It has to be changed together with the signature.
KRV_DECORATED_ALIAS(NOLVADbSetUIActive, 4)

#if NOLVA_WITH_JAVA
extern "C" WIN_EXPORT jstring Java_com_korvane_designer_nolva_NolvaGui_invoke(JNIEnv* env, jclass, jstring server,
                                                                             jstring filePath, jstring replicaId,
                                                                             jint noteId) {
  // Java has no unsigned int, so the note ID arrives as a jint and is cast to the platform's type.
  return InvokeProduct(kNolvaProduct, env, server, filePath, replicaId, static_cast<NOTEID>(noteId));
}
// Six slots of four bytes: the environment, the class, three strings and the note ID make 24.
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_NolvaGui_invoke, 24)

extern "C" WIN_EXPORT jboolean Java_com_korvane_designer_nolva_NolvaGui_prepare(JNIEnv*, jclass) {
  // Neither the environment nor the class is passed on; preparing depends on the product
  // description alone.
  return PrepareProduct(kNolvaProduct);
}
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_NolvaGui_prepare, 8)
#endif

extern "C" {

// The version-1 pair is crossed: the check-out name checks in and the check-in name checks
// out. Callers rely on it; the "2" forms do what their names say.
WIN_EXPORT KRVSTATUS NOLVADbCheckOutNote(DBHANDLE db, NOTEID noteId, const char* comment, uint32_t options,
                                         uint32_t /*unused*/) {
  // The fifth argument is dropped, but it must stay in the signature: the alias below counts it,
  // five slots making 20 bytes.
  return ScriptCheckInNote(db, noteId, comment, options);
}

WIN_EXPORT KRVSTATUS NOLVADbCheckInNote(DBHANDLE db, NOTEID noteId, const char* comment, uint32_t options,
                                        uint32_t /*unused*/) {
  // Ends in the same function as NOLVADbCheckOutNote2. Uncrossing the pair would make existing
  // callers check in where they mean to check out.
  return ScriptCheckOutNote(db, noteId, comment, options);
}

WIN_EXPORT KRVSTATUS NOLVADbCheckOutNote2(DBHANDLE db, NOTEID noteId, const char* comment, uint32_t options) {
  // A caller that moves from the first version to this one must change the name as well as drop
  // the fifth argument: NOLVADbCheckInNote becomes NOLVADbCheckOutNote2.
  return ScriptCheckOutNote(db, noteId, comment, options);
}

WIN_EXPORT KRVSTATUS NOLVADbCheckInNote2(DBHANDLE db, NOTEID noteId, const char* comment, uint32_t options) {
  // The counterpart of the first version's NOLVADbCheckOutNote, with the same four arguments in
  // the same order.
  return ScriptCheckInNote(db, noteId, comment, options);
}

WIN_EXPORT KRVSTATUS NOLVADbAllCheckedIn(DBHANDLE db, uint8_t* allCheckedIn) {
  // The answer comes back through the pointer and the returned status tells whether the call
  // worked, so a caller has to look at the status first.
  return ScriptAllCheckedIn(db, allCheckedIn);
}

WIN_EXPORT KRVSTATUS NOLVAMakeVersion(const char*, const char*, const char*, uint32_t) {
  // Makes no version and reads none of its arguments: it answers a fixed status whatever it is
  // given. The work is done by NOLVAMakeVersionImp, which takes one more argument.
  return MSG_NOLVA_MAKE_VERSION_REPLACED;
}

WIN_EXPORT KRVSTATUS NOLVAMakeVersionImp(const char* path, const char* label, const char* comment, uint32_t options,
                                         uint32_t uiWord) {
  // Hands on all five arguments, including the uiWord that NOLVAMakeVersion does not have.
  return ScriptMakeVersion(path, label, comment, options, uiWord);
}

WIN_EXPORT KRVSTATUS NOLVACreateChangeList(const char* path, const char* reportPath, const char* reportDbTitle,
                                           const char* firstLabel, const char* secondLabel, uint32_t flags) {
  // Five of the six arguments are strings of one type, so the compiler would not notice two of
  // them exchanged; the order here must match ScriptCreateChangeList's.
  return ScriptCreateChangeList(path, reportPath, reportDbTitle, firstLabel, secondLabel, flags);
}

WIN_EXPORT KRVSTATUS NOLVACreateCheckoutReport(const char* path, const char* reportPath, const char* reportDbTitle,
                                               const char* reportTitle) {
  // Takes one title for the report database and another for the report, in that order; both are
  // plain strings and easily exchanged.
  return ScriptCreateCheckoutReport(path, reportPath, reportDbTitle, reportTitle);
}

WIN_EXPORT KRVSTATUS NOLVAStringLoad(KRVSTATUS id, char* buffer, uint32_t size) {
  // The scope must be a named object: it then lasts until the text is loaded, while an unnamed
  // temporary would end before the next line.
  CEntryScope entry(nullptr);  // selects the library's message language
  return LoadMessageText(id, buffer, size);
}

WIN_EXPORT void* NOLVALockObject(DHANDLE handle, void** locked) {
  void* address = OSLockObject(handle);
  // The address is handed back twice, as the result and through `locked`, which may be null. The
  // object is still locked on return, so releasing it is left to the caller.
  if (locked) *locked = address;
  return address;
}

WIN_EXPORT uint32_t NOLVABumpPointer(char** pointer, uint32_t count) {
  // The count is in bytes, as the pointer is to char, and nothing here knows the buffer's end. A
  // pointer at 100 with a count of 8 moves to 108. A null at either level moves nothing, yet the
  // count is returned all the same.
  if (pointer && *pointer) *pointer += count;
  return count;
}

WIN_EXPORT STATUS NOLVAItemInfoNext(NOTEHANDLE note, BLOCKID previous, const char* name, uint16_t nameLength,
                                    BLOCKID* item, uint16_t* type, DHANDLE* value, uint32_t* valueLength) {
  // The previous item is passed by value and the found one comes back through `item`, so a caller
  // can feed each result into the next call to go on from there.
  return ItemInfoNext(note, previous, name, nameLength, item, type, value, valueLength);
}

WIN_EXPORT SignalHandler NOLVASetSignalHandler(int signal, SignalHandler handler, SignalHandler* previous) {
  // The new handler is already in place when the old one is stored. The old one is returned as
  // well as put in `previous`, which may be null, so that the caller can set it back later.
  const SignalHandler old = SignalHandlerSet(signal, handler);
  if (previous) *previous = old;
  return old;
}

}  // extern "C"

// Four bytes are counted for each parameter except a BLOCKID passed by value, which takes eight:
// NOLVAItemInfoNext has eight parameters and 7 * 4 + 8 = 36 bytes. A wrong number would give a
// name that 32-bit callers linked to the decorated form do not find.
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

// The Designer plug-in's design-build operations: sign, refresh the design and compile,
// reporting on the plug-in's message queue; cbMsg is the refresh's message callback.
extern "C" {

WIN_EXPORT KRVSTATUS DllSign(DBHANDLE db, const void* context, uint32_t options, const TIMEDATE* since,
                             const char* signer, const char* queueName) {
  // `since` is handed on as a pointer, unlike the two 32-bit halves that compileDb takes.
  return DesignBuildSign(db, context, options, since, signer, queueName);
}

WIN_EXPORT KRVSTATUS DllSignElement(DBHANDLE db, const void* context, uint32_t options, const char* signer,
                                    const char* name, const char* queueName) {
  // Has an element name where DllSign has a time. Signer, name and queue name are three strings in
  // a row, so their order must be kept with care.
  return DesignBuildSignElement(db, context, options, signer, name, queueName);
}

WIN_EXPORT KRVSTATUS DllDesignRefresh(const char* server, DBHANDLE db, uint32_t flags) {
  // Takes no queue name, whereas the background form below does.
  return DesignBuildRefresh(server, db, flags);
}

WIN_EXPORT KRVSTATUS DllDesignRefreshInBg(const char* server, DBHANDLE db, uint32_t flags, const char* queueName) {
  return DesignBuildRefreshInBackground(server, db, flags, queueName);
}

WIN_EXPORT KRVSTATUS compileDb(DBHANDLE db, uint32_t sinceLow, uint32_t sinceHigh, const char* exclusions,
                               const char* queueName, uint32_t options) {
  // The time arrives as two 32-bit numbers, low half first. The last argument alone separates this
  // export from compileDbInBg: false here, true there.
  return DesignBuildCompile(db, sinceLow, sinceHigh, exclusions, queueName, options, false);
}

WIN_EXPORT KRVSTATUS compileDbInBg(DBHANDLE db, uint32_t sinceLow, uint32_t sinceHigh, const char* exclusions,
                                   const char* queueName, uint32_t options) {
  // Any change to the arguments has to be made in compileDb too, as both call the same function.
  return DesignBuildCompile(db, sinceLow, sinceHigh, exclusions, queueName, options, true);
}

// The two pointer parameters are the shape in which the refresh calls it back, so the second stays
// although it is named unused.
WIN_EXPORT STATUS cbMsg(const char* text, void* unused) { return DesignBuildRefreshMessage(text, unused); }

}  // extern "C"

// The halves of the time in compileDb count as a slot each, so its six parameters make 24 bytes.
KRV_DECORATED_ALIAS(DllSign, 24)
KRV_DECORATED_ALIAS(DllSignElement, 24)
KRV_DECORATED_ALIAS(DllDesignRefresh, 12)
KRV_DECORATED_ALIAS(DllDesignRefreshInBg, 16)
KRV_DECORATED_ALIAS(compileDb, 24)
KRV_DECORATED_ALIAS(compileDbInBg, 24)
KRV_DECORATED_ALIAS(cbMsg, 8)

#if NOLVA_WITH_JAVA
// The Designer plug-in's natives of its classes Nolva and CommentDialogInfo. The field ids
// are looked up on every call, so CommentDialogInfo.initIDs has nothing to keep.
extern "C" {

// The Java runtime finds a native by its exported name, built from package, class and method.
// Renaming one of these in Java means renaming the export and its alias here.
WIN_EXPORT void Java_com_korvane_designer_nolva_Nolva_initIDs(JNIEnv* env, jclass cls) { NolvaInitIds(env, cls); }

WIN_EXPORT void Java_com_korvane_designer_nolva_Nolva_prepareNative(JNIEnv* env, jobject self, jstring server,
                                                                    jstring filePath) {
  // The environment belongs to the calling thread, so it is passed on from each call and must not
  // be kept for another thread.
  NolvaPrepareNative(env, self, server, filePath);
}

WIN_EXPORT void Java_com_korvane_designer_nolva_Nolva_refreshState(JNIEnv* env, jobject self) {
  NolvaRefreshState(env, self);
}

WIN_EXPORT void Java_com_korvane_designer_nolva_Nolva_releaseNative(JNIEnv* env, jobject self) {
  NolvaReleaseNative(env, self);
}

WIN_EXPORT jboolean Java_com_korvane_designer_nolva_Nolva_isManaged(JNIEnv* env, jobject self) {
  return NolvaIsManaged(env, self);
}

WIN_EXPORT void Java_com_korvane_designer_nolva_Nolva_getNoteStatusInternal(JNIEnv* env, jobject self, jint noteId,
                                                                            jobject status) {
  // Returns nothing itself, unlike getNoteIsWatchedInternal, though both are given the note ID and
  // a status object.
  NolvaGetNoteStatus(env, self, noteId, status);
}

WIN_EXPORT jboolean Java_com_korvane_designer_nolva_Nolva_getNoteIsWatchedInternal(JNIEnv* env, jobject self,
                                                                                   jint noteId, jobject status) {
  return NolvaGetNoteIsWatched(env, self, noteId, status);
}

WIN_EXPORT void Java_com_korvane_designer_nolva_Nolva_checkInInternal(JNIEnv* env, jobject self, jintArray ids) {
  // Check-in, check-out and undo share one function and differ only in the operation constant; the
  // IDs come as a Java array, so one call can cover several elements.
  NolvaRunElementOperation(env, self, ids, NOLVA_CHECK_IN);
}

WIN_EXPORT void Java_com_korvane_designer_nolva_Nolva_checkOutInternal(JNIEnv* env, jobject self, jintArray ids) {
  NolvaRunElementOperation(env, self, ids, NOLVA_CHECK_OUT);
}

WIN_EXPORT void Java_com_korvane_designer_nolva_Nolva_undoCheckOutInternal(JNIEnv* env, jobject self, jintArray ids) {
  NolvaRunElementOperation(env, self, ids, NOLVA_UNDO_CHECK_OUT);
}

// The empty body has to stay: if Java calls a native that has no export, it throws an
// UnsatisfiedLinkError.
WIN_EXPORT void Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_initIDs(JNIEnv*, jclass) {}

WIN_EXPORT jstring Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_getComment(JNIEnv* env, jobject self) {
  // A string returned to Java is a local reference, which the runtime releases itself after the
  // call.
  return CommentInfoGetComment(env, self);
}

WIN_EXPORT void Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_setComment(JNIEnv* env, jobject self,
                                                                                     jstring comment) {
  // A Java null arrives here as a null jstring and is passed on unchecked.
  CommentInfoSetComment(env, self, comment);
}

WIN_EXPORT jboolean Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_shouldShowKeepOut(JNIEnv* env,
                                                                                                jobject self) {
  return CommentInfoShouldShowKeepOut(env, self);
}

WIN_EXPORT jboolean Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_getKeepOut(JNIEnv* env, jobject self) {
  return CommentInfoGetKeepOut(env, self);
}

WIN_EXPORT void Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_setKeepOut(JNIEnv* env, jobject self,
                                                                                     jboolean value) {
  // A jboolean is one byte but fills a whole parameter slot, so the alias counts 12 bytes for this
  // setter.
  CommentInfoSetKeepOut(env, self, value);
}

WIN_EXPORT jstring Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_getTitle(JNIEnv* env, jobject self) {
  return CommentInfoGetTitle(env, self);
}

WIN_EXPORT jstring Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_getSubTitle(JNIEnv* env, jobject self) {
  return CommentInfoGetSubTitle(env, self);
}

WIN_EXPORT jboolean
Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_shouldShowUseCheckoutComment(JNIEnv* env, jobject self) {
  // Asks whether the choice is offered at all; its value is read and written by the separate pair
  // below.
  return CommentInfoShouldShowUseCheckoutComment(env, self);
}

WIN_EXPORT jboolean Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_getUseCheckoutComment(JNIEnv* env,
                                                                                                    jobject self) {
  return CommentInfoGetUseCheckoutComment(env, self);
}

WIN_EXPORT void Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_setUseCheckoutComment(JNIEnv* env,
                                                                                                jobject self,
                                                                                                jboolean value) {
  CommentInfoSetUseCheckoutComment(env, self, value);
}

WIN_EXPORT jboolean Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_isCommentMandatory(JNIEnv* env,
                                                                                                 jobject self) {
  return CommentInfoIsCommentMandatory(env, self);
}

WIN_EXPORT jboolean Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_isCommentReadOnly(JNIEnv* env,
                                                                                                jobject self) {
  // Separate from isCommentMandatory: the two answers are fetched by independent calls.
  return CommentInfoIsCommentReadOnly(env, self);
}

WIN_EXPORT jboolean Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_shouldShowIssueList(JNIEnv* env,
                                                                                                  jobject self) {
  return CommentInfoShouldShowIssueList(env, self);
}

WIN_EXPORT jstring Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_getIssueDbTitle(JNIEnv* env,
                                                                                             jobject self) {
  return CommentInfoGetIssueDbTitle(env, self);
}

WIN_EXPORT void Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_populateAllIssues(JNIEnv* env, jobject self) {
  // Returns nothing and gets only the object itself, so the issues have to reach Java through that
  // object.
  CommentInfoPopulateAllIssues(env, self);
}

WIN_EXPORT void Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_populateSelectedIssues(JNIEnv* env,
                                                                                                 jobject self) {
  CommentInfoPopulateSelectedIssues(env, self);
}

WIN_EXPORT void Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_clearSelectedIssues(JNIEnv* env,
                                                                                              jobject self) {
  CommentInfoClearSelectedIssues(env, self);
}

WIN_EXPORT void Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_addSelectedIssue(JNIEnv* env, jobject self,
                                                                                           jstring number,
                                                                                           jstring description,
                                                                                           jint noteId) {
  // The issue's number is a string, while its note ID is a jint and goes on without the cast that
  // invoke makes.
  CommentInfoAddSelectedIssue(env, self, number, description, noteId);
}

WIN_EXPORT jboolean Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_validate(JNIEnv* env, jobject self) {
  // The verdict goes back to Java as a jboolean.
  return CommentInfoValidate(env, self);
}

}  // extern "C"

// The environment and the object or class take 8 bytes in each of these, and every further
// argument adds 4: addSelectedIssue has three more and so 20. A new native needs its own line here
// with its own count.
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_Nolva_initIDs, 8)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_Nolva_prepareNative, 16)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_Nolva_refreshState, 8)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_Nolva_releaseNative, 8)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_Nolva_isManaged, 8)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_Nolva_getNoteStatusInternal, 16)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_Nolva_getNoteIsWatchedInternal, 16)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_Nolva_checkInInternal, 12)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_Nolva_checkOutInternal, 12)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_Nolva_undoCheckOutInternal, 12)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_initIDs, 8)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_getComment, 8)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_setComment, 12)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_shouldShowKeepOut, 8)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_getKeepOut, 8)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_setKeepOut, 12)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_getTitle, 8)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_getSubTitle, 8)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_shouldShowUseCheckoutComment, 8)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_getUseCheckoutComment, 8)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_setUseCheckoutComment, 12)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_isCommentMandatory, 8)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_isCommentReadOnly, 8)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_shouldShowIssueList, 8)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_getIssueDbTitle, 8)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_populateAllIssues, 8)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_populateSelectedIssues, 8)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_clearSelectedIssues, 8)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_addSelectedIssue, 20)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_validate, 8)
#endif
