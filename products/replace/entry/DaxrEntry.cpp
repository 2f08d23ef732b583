// The exports of the search-and-replace library: the product entry frame's driver and
// launcher entries and the Designer plug-in's entries, all but two ending in the search
// window; the scripted find and replace in four widths, compile and sign, and the texts of
// its messages.
#include "afxwin.h"
#include "core/entry/ProductExports.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"
#include "language/services/RewriteServices.h"
#include "messages/DaxrMessageIds.h"
#include "run/InteractiveSearch.h"
#include "scripted/CompileAndSign.h"
#include "scripted/ScriptedFindAndReplace.h"
#if DAXR_WITH_JAVA
#include "core/entry/java/ProductJavaEntry.h"
#include "core/java/JavaStrings.h"
#include "plugin/ContextSearch.h"
#include "plugin/NoteTypeName.h"
#include "plugin/PendaxRunMutex.h"
#endif

namespace {

// MFC expects one application object per module, built with the module's other globals before its
// entries are called.
CWinApp g_app(u"Korvane Pendax");

// Fits the interactive search to the signature the descriptor wants: the note id and the result
// record are not used, and NULLHANDLE stands in the place of a second argument.
KRVSTATUS SearchDatabase(const char* path, NOTEID, ProductResult*) { return BeginInteractiveSearch(path, NULLHANDLE); }

// No database hook; an empty path is refused before the search window opens.
constexpr ProductEntryDescriptor kDaxr{"Korvane Pendax", nullptr, MSG_DAXR_SELECT_DATABASE_FIRST,
                                       HUI_LEVEL_ERROR,  SearchDatabase, InstallRewriteServices,
                                       0,                BeginInteractiveSearch};

}  // namespace

KRV_PRODUCT_ENTRY_EXPORTS(kDaxr, RunDAXR)

#if DAXR_WITH_JAVA
// The plug-in's entries. Those that search do nothing while another search holds the name
// "Pendax", here or in another process.
extern "C" {

// The three Java entries that search share one pattern: take the guard, return at once when it is
// busy, else pass kDaxr and the arguments to the entry frame.
WIN_EXPORT jstring Java_com_korvane_designer_pendax_Pendax_invoke(JNIEnv* env, jobject, jstring server,
                                                                  jstring filePath, jstring replicaId) {
  // The guard is a local object, so it lives until the search has returned. Making it a temporary
  // would end it before the search starts.
  CPendaxRunMutex guard;
  if (guard.Busy()) return env->NewStringUTF("");
  return InvokeProduct(kDaxr, env, server, filePath, replicaId, 0);
}

// Differs from invoke in also passing the note ids chosen in the Designer, as the Java array it
// received.
WIN_EXPORT jstring Java_com_korvane_designer_pendax_Pendax_invokeWithSelection(JNIEnv* env, jobject, jstring server,
                                                                               jstring filePath, jstring replicaId,
                                                                               jintArray noteIds) {
  CPendaxRunMutex guard;
  if (guard.Busy()) return env->NewStringUTF("");
  return InvokeProductWithSelection(kDaxr, env, server, filePath, replicaId, noteIds);
}

WIN_EXPORT jstring Java_com_korvane_designer_pendax_Pendax_invokeWithContext(JNIEnv* env, jobject, jobject context) {
  CPendaxRunMutex guard;
  if (guard.Busy()) return env->NewStringUTF("");
  // The frame gets SearchFromContext as the function to run on the context, in place of the plain
  // database search in kDaxr.
  return InvokeProductOnContext(kDaxr, env, context, SearchFromContext);
}

// Takes no guard, because it only fills the context from the settings and starts no search. It can
// therefore answer while a search is running.
WIN_EXPORT jstring Java_com_korvane_designer_pendax_Pendax_getContextSettings(JNIEnv* env, jobject,
                                                                              jobject context) {
  return CallProductOnContext(kDaxr, env, context, FillContextFromSettings);
}

WIN_EXPORT jstring Java_com_korvane_designer_pendax_Pendax_getNoteTypeName(JNIEnv* env, jobject, jint kind) {
  // A name lookup needs no rewrite services, so the scope is opened without an installer.
  CEntryScope entry(nullptr);
  return StringToJString(env, NoteTypeName(kind));
}

}  // extern "C"

// The number is the size of the parameters in bytes on 32-bit Windows, as stdcall names carry it:
// env, the object and three strings are 5 * 4 = 20. It must be changed together with the parameter
// list.
KRV_DECORATED_ALIAS(Java_com_korvane_designer_pendax_Pendax_invoke, 20)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_pendax_Pendax_invokeWithSelection, 24)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_pendax_Pendax_invokeWithContext, 12)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_pendax_Pendax_getContextSettings, 12)
KRV_DECORATED_ALIAS(Java_com_korvane_designer_pendax_Pendax_getNoteTypeName, 12)
#endif

extern "C" {

// The widest of the four forms and the only one that does the work: the three narrower ones call
// it with null for what they lack. A change to how requests are built belongs here.
WIN_EXPORT KRVSTATUS PNDXFindAndReplaceEx3(const char* databasePath, const char* reportPath,
                                           const char* newReportTitle, const char* reportTitle, const char* findText,
                                           const char* replaceText, uint32_t matchFlags, uint32_t searchFlags,
                                           uint32_t options, const char* dataSelection, const char* designSelection,
                                           const char* itemNames, const char* designTypes, int32_t* notesSearched,
                                           int32_t* found, int32_t* replaced) {
  // Opened before anything else and held until the return, so the scope covers the whole run. The
  // narrower forms open none of their own, since they pass through here.
  CEntryScope entry(kDaxr.installServices);
  ScriptedFindRequest request;
  // The fields are set by name because many neighbouring parameters have the same type; two
  // swapped texts in a positional list would compile without a word.
  request.databasePath = databasePath;
  request.reportPath = reportPath;
  request.newReportTitle = newReportTitle;
  request.reportTitle = reportTitle;
  request.findText = findText;
  request.replaceText = replaceText;
  request.matchFlags = matchFlags;
  request.searchFlags = searchFlags;
  request.options = options;
  request.dataSelection = dataSelection;
  request.designSelection = designSelection;
  request.itemNames = itemNames;
  request.designTypes = designTypes;
  // The three counters go on as the caller's pointers, without a check for null at this point.
  return RunScriptedFindAndReplace(request, ScriptedFindTotals{notesSearched, found, replaced});
}

// Has both report titles but no itemNames, which goes on as null. That null stands between
// designSelection and designTypes, so the order of the arguments matters here.
WIN_EXPORT KRVSTATUS PNDXFindAndReplaceEx2(const char* databasePath, const char* reportPath,
                                           const char* newReportTitle, const char* reportTitle, const char* findText,
                                           const char* replaceText, uint32_t matchFlags, uint32_t searchFlags,
                                           uint32_t options, const char* dataSelection, const char* designSelection,
                                           const char* designTypes, int32_t* notesSearched, int32_t* found,
                                           int32_t* replaced) {
  return PNDXFindAndReplaceEx3(databasePath, reportPath, newReportTitle, reportTitle, findText, replaceText,
                               matchFlags, searchFlags, options, dataSelection, designSelection, nullptr, designTypes,
                               notesSearched, found, replaced);
}

// Lacks the two report titles and itemNames. The two nulls after reportPath are the titles; the
// third, after designSelection, is itemNames.
WIN_EXPORT KRVSTATUS PNDXFindAndReplaceEx(const char* databasePath, const char* reportPath, const char* findText,
                                          const char* replaceText, uint32_t matchFlags, uint32_t searchFlags,
                                          uint32_t options, const char* dataSelection, const char* designSelection,
                                          const char* designTypes, int32_t* notesSearched, int32_t* found,
                                          int32_t* replaced) {
  return PNDXFindAndReplaceEx3(databasePath, reportPath, nullptr, nullptr, findText, replaceText, matchFlags,
                               searchFlags, options, dataSelection, designSelection, nullptr, designTypes,
                               notesSearched, found, replaced);
}

// The narrowest form has no designSelection either, so two nulls follow dataSelection: the design
// selection, then the item names.
WIN_EXPORT KRVSTATUS PNDXFindAndReplace(const char* databasePath, const char* reportPath, const char* findText,
                                        const char* replaceText, uint32_t matchFlags, uint32_t searchFlags,
                                        uint32_t options, const char* dataSelection, const char* designTypes,
                                        int32_t* notesSearched, int32_t* found, int32_t* replaced) {
  return PNDXFindAndReplaceEx3(databasePath, reportPath, nullptr, nullptr, findText, replaceText, matchFlags,
                               searchFlags, options, dataSelection, nullptr, nullptr, designTypes, notesSearched,
                               found, replaced);
}

WIN_EXPORT KRVSTATUS PNDXCompileAndSign(const char* databasePath, uint32_t flags) {
  // Uses the same service installer as the scripted find and replace, and the scope lasts until
  // the compile and sign has returned.
  CEntryScope entry(kDaxr.installServices);
  return CompileAndSignDatabase(databasePath, flags);
}

// The id has the type of the status the other entries return, so a caller can pass such a status
// straight in to get its text. The buffer and its size belong to the caller.
WIN_EXPORT KRVSTATUS PNDXStringLoad(KRVSTATUS id, char* buffer, uint32_t size) {
  CEntryScope entry(nullptr);
  return LoadMessageText(id, buffer, size);
}

}  // extern "C"

// Four bytes for each parameter: 12 parameters give 48, and the wider forms with 13, 15 and 16
// give 52, 60 and 64. A wrong number would give a name that 32-bit callers do not look for.
KRV_DECORATED_ALIAS(PNDXFindAndReplace, 48)
KRV_DECORATED_ALIAS(PNDXFindAndReplaceEx, 52)
KRV_DECORATED_ALIAS(PNDXFindAndReplaceEx2, 60)
KRV_DECORATED_ALIAS(PNDXFindAndReplaceEx3, 64)
KRV_DECORATED_ALIAS(PNDXCompileAndSign, 8)
KRV_DECORATED_ALIAS(PNDXStringLoad, 12)
