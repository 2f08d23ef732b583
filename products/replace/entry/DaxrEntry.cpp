// The exports of the search-and-replace library: its version record, the scripted find and
// replace in four widths, compile and sign, and the texts of its messages.
#include "afxwin.h"
#include "core/entry/ProductExports.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"
#include "language/services/RewriteServices.h"
#include "scripted/CompileAndSign.h"
#include "scripted/ScriptedFindAndReplace.h"

namespace {

CWinApp g_app(u"Korvane Pendax");

// The scripted calls show no window of the frame: no hook, no interactive work yet.
constexpr ProductEntryDescriptor kDaxr{"Korvane Pendax", nullptr, 0, HUI_LEVEL_ERROR, nullptr, InstallRewriteServices};

}  // namespace

KRV_VERSION_EXPORTS(kDaxr)

extern "C" {

WIN_EXPORT KRVSTATUS PNDXFindAndReplaceEx3(const char* databasePath, const char* reportPath,
                                           const char* newReportTitle, const char* reportTitle, const char* findText,
                                           const char* replaceText, uint32_t matchFlags, uint32_t searchFlags,
                                           uint32_t options, const char* dataSelection, const char* designSelection,
                                           const char* itemNames, const char* designTypes, int32_t* notesSearched,
                                           int32_t* found, int32_t* replaced) {
  CEntryScope entry(kDaxr.installServices);
  ScriptedFindRequest request;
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
  return RunScriptedFindAndReplace(request, ScriptedFindTotals{notesSearched, found, replaced});
}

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

WIN_EXPORT KRVSTATUS PNDXFindAndReplaceEx(const char* databasePath, const char* reportPath, const char* findText,
                                          const char* replaceText, uint32_t matchFlags, uint32_t searchFlags,
                                          uint32_t options, const char* dataSelection, const char* designSelection,
                                          const char* designTypes, int32_t* notesSearched, int32_t* found,
                                          int32_t* replaced) {
  return PNDXFindAndReplaceEx3(databasePath, reportPath, nullptr, nullptr, findText, replaceText, matchFlags,
                               searchFlags, options, dataSelection, designSelection, nullptr, designTypes,
                               notesSearched, found, replaced);
}

WIN_EXPORT KRVSTATUS PNDXFindAndReplace(const char* databasePath, const char* reportPath, const char* findText,
                                        const char* replaceText, uint32_t matchFlags, uint32_t searchFlags,
                                        uint32_t options, const char* dataSelection, const char* designTypes,
                                        int32_t* notesSearched, int32_t* found, int32_t* replaced) {
  return PNDXFindAndReplaceEx3(databasePath, reportPath, nullptr, nullptr, findText, replaceText, matchFlags,
                               searchFlags, options, dataSelection, nullptr, nullptr, designTypes, notesSearched,
                               found, replaced);
}

WIN_EXPORT KRVSTATUS PNDXCompileAndSign(const char* databasePath, uint32_t flags) {
  CEntryScope entry(kDaxr.installServices);
  return CompileAndSignDatabase(databasePath, flags);
}

WIN_EXPORT KRVSTATUS PNDXStringLoad(KRVSTATUS id, char* buffer, uint32_t size) {
  CEntryScope entry(nullptr);
  return LoadMessageText(id, buffer, size);
}

}  // extern "C"

KRV_DECORATED_ALIAS(PNDXFindAndReplace, 48)
KRV_DECORATED_ALIAS(PNDXFindAndReplaceEx, 52)
KRV_DECORATED_ALIAS(PNDXFindAndReplaceEx2, 60)
KRV_DECORATED_ALIAS(PNDXFindAndReplaceEx3, 64)
KRV_DECORATED_ALIAS(PNDXCompileAndSign, 8)
KRV_DECORATED_ALIAS(PNDXStringLoad, 12)
