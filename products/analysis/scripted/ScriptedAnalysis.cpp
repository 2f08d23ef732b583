// The scripted exports' databases, options and failures.
#include "scripted/ScriptedAnalysis.h"

#include <initializer_list>
#include <memory>

#include "audit/AuditRuns.h"
#include "core/entry/GdiplusSession.h"
#include "core/handles/INAPHandle.h"
#include "core/hostui/Reporting.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/platformcalls/DatabaseCreation.h"
#include "core/string/KRVString.h"
#include "design/dialogs/DesignTypeSelection.h"
#include "helpers/OpenFailure.h"
#include "helpers/RunDatabase.h"
#include "model/AnalysisRunContext.h"
#include "model/QordMessageIds.h"
#include "progress/AnalysisHostUICallback.h"
#include "rivov/db.h"
#include "rivov/status.h"
#include "run/RunAnalysis.h"

namespace {

// A null pointer becomes "" before the trimming, so a request field left out and one holding just
// blanks come out the same: empty. The default template below is chosen on that result.
CKRVString Trimmed(const char* text) { return CKRVString(text ? text : "").TrimLeft().TrimRight(); }

// Flag bits that give the same option in both exports.
struct FlagOption {
  uint32_t flag;
  uint16_t option;
};
// Two script flags are missing from this table on purpose of their own handling:
// QORD_SCRIPT_NO_CREATE is tested by each export's function and QORD_SCRIPT_SILENT where the host
// callback is chosen.
constexpr FlagOption COMMON_OPTIONS[] = {
    {QORD_SCRIPT_FULL, QORD_OPTION_FULL_ANALYSIS},
    {QORD_SCRIPT_NO_ACL_ENTRIES, QORD_OPTION_NO_ACL_ENTRIES},
    {QORD_SCRIPT_NO_ANALYSIS, QORD_OPTION_NO_ANALYSIS},
};

// Flags without a table entry add nothing. Flags 0x14 give the full-analysis and no-ACL-entries
// options; flags 0x03 give 0.
uint16_t CommonOptions(uint32_t flags) {
  uint16_t options = 0;
  for (const FlagOption& entry : COMMON_OPTIONS)
    if (flags & entry.flag) options |= entry.option;
  return options;
}

// The plain analysis re-analyses everything (and makes a missing database) unless told not to.
uint16_t AnalysisOptions(uint32_t flags) {
  uint16_t options = CommonOptions(flags);
  // The bit is added to what the table gave: flags 0 yield a full analysis, flags 0x02 do not, and
  // flags 0x04 have the option from the table already.
  if (!(flags & QORD_SCRIPT_NO_CREATE)) options |= QORD_OPTION_FULL_ANALYSIS;
  return options;
}

// The selection object must exist before the text can be parsed into it. A null text is parsed as
// "", which stands for the default types.
KRVSTATUS ParseSelection(const char* text, std::unique_ptr<DesignTypeSelection>* selection) {
  if (KRVSTATUS status = CreateDesignTypeSelection(selection)) return status;
  return ParseDesignTypeSelection(selection->get(), text ? text : "");
}

KRVSTATUS OpenSource(const char* path, CINAPDbHandle& db) {
  // The trimmed copy is a temporary that lives until this statement ends, long enough for the
  // call. Ownership is set after success, so a failed open leaves the wrapper not owning anything.
  if (KRVSTATUS status = DbOpenByPath(Trimmed(path).GetText(), &db.handle)) return status;
  db.owns = true;
  return 0;
}

// The analysis database, made from the template (trimmed; empty: the default) with the
// title when it does not exist and `create` says so.
KRVSTATUS OpenAnalysis(const ScriptedAnalysisRequest& request, bool create, CQordRunDatabase& db) {
  const CKRVString path = Trimmed(request.analysisPath);
  CKRVString templateName = Trimmed(request.templateName);
  if (templateName.IsEmpty()) templateName = CKRVString(QORD_DEFAULT_TEMPLATE);
  KRVSTATUS status = DbOpenByPath(path.GetText(), &db.handle);
  // Any other failure to open, such as one on an existing file, skips the creation and is returned
  // unchanged.
  if (status == STATUS_FILE_NOT_FOUND && create) {
    status = CreateDatabaseFromTemplate(path.GetText(), request.title ? request.title : "", templateName.GetText(),
                                        &db.handle);
    // The mark depends on the handle and not on the status, so a creation that fails after
    // delivering a handle is recorded as made too.
    if (db.handle) db.MarkMade(path.GetText());
    // The database itself was already known to be missing when the creation began, so "not found"
    // now refers to the template and gets its own message.
    if (status == STATUS_FILE_NOT_FOUND) status = MSG_QORD_TEMPLATE_MISSING;
  }
  // This covers both the opened and the made database, again by handle, so that a handle delivered
  // along with a failure is owned as well.
  if (db.handle) db.owns = true;
  return status;
}

// What a run made stays when the run ended, complete or not.
void KeepWhenRun(KRVSTATUS status, std::initializer_list<CQordRunDatabase*> made) {
  // An incomplete run counts as ended. With any other failure Keep is not called, and the
  // databases stay in the state MarkMade gave them.
  if (status != 0 && status != MSG_QORD_RUN_INCOMPLETE) return;
  for (CQordRunDatabase* db : made) db->Keep();
}

KRVSTATUS AnalyzeToDatabase(const ScriptedAnalysisRequest& request) {
  const uint16_t options = AnalysisOptions(request.flags);
  std::unique_ptr<DesignTypeSelection> selection;
  // The type list is parsed before a database is touched, so a bad list ends the call with nothing
  // opened or made.
  if (KRVSTATUS status = ParseSelection(request.typeSelection, &selection)) return status;
  CINAPDbHandle source;
  CQordRunDatabase analysis;
  if (KRVSTATUS status = OpenSource(request.sourcePath, source)) return status;
  // The full-analysis option doubles as the permission to create: flags 0 set it and a missing
  // database is made, while flags 0x02 alone leave it clear and the not-found status comes back.
  if (KRVSTATUS status = OpenAnalysis(request, options & QORD_OPTION_FULL_ANALYSIS, analysis)) return status;
  const KRVSTATUS status =
      RunAnalysis(source.handle, analysis.handle, NULLHANDLE, NULLHANDLE, "", *selection, options);
  // This has to see the plain status: once the reported bit below is added,
  // MSG_QORD_RUN_INCOMPLETE would no longer compare equal.
  KeepWhenRun(status, {&analysis});
  return status ? status | STATUS_REPORTED_BIT : 0;
}

KRVSTATUS AnalyzeAndAuditToDatabases(const ScriptedAnalysisRequest& request) {
  // CommonOptions is used here instead of AnalysisOptions, so leaving out QORD_SCRIPT_NO_CREATE
  // does not force a full analysis. Flags 0 give the audit option alone, yet a missing analysis
  // database is still made below.
  const uint16_t options = CommonOptions(request.flags) | QORD_OPTION_AUDIT_AFTERWARDS;
  std::unique_ptr<DesignTypeSelection> selection;
  if (KRVSTATUS status = ParseSelection(request.typeSelection, &selection)) return status;
  // Destruction runs in reverse order of declaration: output, analysis, rules, source. An early
  // return below therefore lets go of what was opened so far.
  CINAPDbHandle source, rules;
  CQordRunDatabase analysis, output;
  if (KRVSTATUS status = OpenSource(request.sourcePath, source)) return status;
  if (KRVSTATUS status = OpenAnalysis(request, !(request.flags & QORD_SCRIPT_NO_CREATE), analysis)) return status;
  const CKRVString rulesPath = Trimmed(request.rulesPath);
  if (KRVSTATUS status = DbOpenByPath(rulesPath.GetText(), &rules.handle))
    return ReportOpenFailure(status, rulesPath.GetText());
  rules.owns = true;
  const char* outputTitle = request.outputTitle ? request.outputTitle : "";
  if (KRVSTATUS status = OpenAuditOutput(Trimmed(request.outputPath).GetText(), outputTitle, &output)) return status;
  // The handles stay owned by the wrappers above, which outlive the run; the selection is passed
  // by reference and must do so too.
  const KRVSTATUS status = RunAnalysis(source.handle, analysis.handle, rules.handle, output.handle,
                                       request.filterClass ? request.filterClass : "", *selection, options);
  KeepWhenRun(status, {&analysis, &output});
  // An incomplete run has a nonzero status, so it is reported as well although its databases are
  // kept.
  if (status) ReportStatus(HUI_LEVEL_ERROR, status);
  return status;
}

}  // namespace

KRVSTATUS RunScriptedAnalysis(const ScriptedAnalysisRequest& request) {
  // The scope is a named object, so it lasts until the function returns. Being declared before the
  // GDI+ session, it also ends after it.
  CKRVHostUIScope noCallback(static_cast<HostUICallbackProc>(nullptr));
  CGdiplusSession gdiplus;
  return AnalyzeToDatabase(request);
}

KRVSTATUS RunScriptedAnalysisAndAudit(const ScriptedAnalysisRequest& request) {
  const bool silent = request.flags & QORD_SCRIPT_SILENT;
  CKRVHostUIScope host(silent ? nullptr : AnalysisHostUICallback);
  CGdiplusSession gdiplus;
  return AnalyzeAndAuditToDatabases(request);
}
