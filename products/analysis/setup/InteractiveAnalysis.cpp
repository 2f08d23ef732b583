// The interactive flow: the source, the start window, the analysis database, the audit's
// databases, the settings written back, the run, the view index and the result.
#include "setup/InteractiveAnalysis.h"

#include <memory>

#include "audit/AuditRuns.h"
#include "core/databases/DbDisplayPath.h"
#include "core/handles/INAPHandle.h"
#include "core/messages/MessageText.h"
#include "core/settings/SuiteSettings.h"
#include "design/dialogs/DesignTypeSelection.h"
#include "dialogs/DatabaseTitleLimit.h"
#include "dialogs/QORDNewDbDlg.h"
#include "dialogs/QordMessageBox.h"
#include "dialogs/SetupWindow.h"
#include "helpers/OpenFailure.h"
#include "helpers/OpenOrCreateDatabase.h"
#include "helpers/ViewNoteLookup.h"
#include "model/AnalysisRunContext.h"
#include "model/QordMessageIds.h"
#include "rivov/collection.h"
#include "rivov/db.h"
#include "rivov/runtime.h"
#include "rivov/status.h"
#include "run/RunAnalysis.h"
#include "setup/AnalysisDatabaseSetup.h"
#include "setup/AnalysisSetupChoice.h"
#include "setup/NetworkPath.h"
#include "setup/QordSetupMessageIds.h"

namespace {

// The view of every analysis document, brought up to date after a run; the platform's
// service routine that tells of a user break.
constexpr char ALL_DOCUMENTS_VIEW[] = "($ALL)";
constexpr uint16_t USER_BREAK_ROUTINE = 5;

// The settings' values of the audit switch.
constexpr char AUDIT_OFF[] = "0";
constexpr char AUDIT_ON[] = "1";

// Flag bits are masked off, so a "not found" status that carries them still leads to the creation
// dialog.
bool IsMissingFile(KRVSTATUS status) { return (status & STATUS_CODE_BITS) == STATUS_FILE_NOT_FOUND; }

void WriteSetting(const char* key, const CKRVString& value) { WriteIniString(QORD_SETTINGS_SECTION, key, value); }

// How a step of the flow ends: the flow goes on, or ends with the status.
struct FlowStep {
  // A separate flag is needed because status 0 is ambiguous: the flow also ends with 0 once the
  // user has been shown a message or has cancelled.
  bool goOn;
  KRVSTATUS status;
};
constexpr FlowStep GO_ON{true, 0};
FlowStep EndWith(KRVSTATUS status) { return {false, status}; }
// The message box has already told the user what is wrong, so the caller gets 0 and has nothing
// further to show.
FlowStep EndAfterMessage(KRVSTATUS message) {
  ShowQordMessage(message);
  return {false, 0};
}

// A database that did not open: reported unless it was already, the flow ends with the
// status marked reported.
FlowStep EndAfterOpenFailure(KRVSTATUS status, const CKRVString& path) {
  ReportOpenFailure(status, path.GetText());
  return EndWith(status | STATUS_REPORTED_BIT);
}

void RebuildAllDocumentsIndex(DBHANDLE analysisDb) {
  NOTEID view = 0;
  HCOLLECTION collection = NULLHANDLE;
  if (FindViewNote(analysisDb, ALL_DOCUMENTS_VIEW, &view) != 0) return;
  // The collection is opened for the effect of its rebuild flag and closed at once; nothing is
  // read from it. A failure here, or a missing view, does not change the result of the run.
  if (CollectionOpen(analysisDb, analysisDb, view, OPEN_REBUILD_INDEX, NULLHANDLE, &collection, nullptr, nullptr,
                     nullptr, nullptr) == NOERROR)
    CollectionClose(collection);
}

// One object carries one run. Run calls the steps in order, and each leaves its handle or option
// in the members for RunAnalysis to use at the end.
class CInteractiveAnalysis {
 public:
  KRVSTATUS Run(const char* path, ProductResult* result);

 private:
  FlowStep OpenSource(const char* path, CKRVString* displayText);
  FlowStep OpenAnalysis();
  FlowStep OpenAuditDatabases();
  FlowStep OpenRules();
  FlowStep OpenOutput();
  uint16_t RunOptions() const;

  AnalysisSetupChoice m_choice;
  std::unique_ptr<DesignTypeSelection> m_selection;
  CKRVString m_analysisPath;
  // RunOptions sets the base value, then OpenAuditDatabases adds the audit bit.
  uint16_t m_options = 0;
  // Closed in the reverse order: output, rules, analysis, source.
  CINAPDbHandle m_source, m_analysis, m_rules, m_output;
};

KRVSTATUS CInteractiveAnalysis::Run(const char* path, ProductResult* result) {
  if (*path == '\0') return EndAfterMessage(MSG_QORD_SELECT_DATABASE_FIRST).status;
  CKRVString sourceText;
  if (FlowStep step = OpenSource(path, &sourceText); !step.goOn) return step.status;
  ReadAnalysisSetupChoice(&m_choice);
  if (KRVSTATUS status = CreateDesignTypeSelection(&m_selection)) return status;
  // The choice borrows the selection, so what the design page edits is the same object that
  // RunAnalysis receives below.
  m_choice.selection = m_selection.get();
  // Closing the window any other way is no error: the flow ends with 0 before a setting is written
  // or the analysis database is opened.
  if (RunSetupWindow(m_source.handle, sourceText, &m_choice) != SETUP_WINDOW_OK) return 0;
  if (KRVSTATUS status = BuildNetPath(m_choice.analysisServer, m_choice.analysisPath, &m_analysisPath)) return status;
  if (FlowStep step = OpenAnalysis(); !step.goOn) return step.status;
  // This assignment must come before OpenAuditDatabases, which adds its bit to the value; done
  // later it would wipe the audit option.
  m_options = RunOptions();
  // The path is stored once the database is open, so one that failed to open does not replace the
  // last one used.
  WriteSetting(QORD_KEY_LAST_USED, m_analysisPath);
  if (m_choice.auditEnabled) {
    if (FlowStep step = OpenAuditDatabases(); !step.goOn) return step.status;
  } else {
    WriteSetting(QORD_KEY_VERIFY_FILTERS, CKRVString(AUDIT_OFF));
  }
  WriteSetting(QORD_KEY_FILTER_CLASS, m_choice.filterClass);
  // Without an audit the rules and output handles are passed as they were constructed, and the
  // options lack the audit bit.
  const KRVSTATUS status = RunAnalysis(m_source.handle, m_analysis.handle, m_rules.handle, m_output.handle,
                                       m_choice.filterClass.GetText(), *m_selection, m_options);
  // The reported bit marks a failure the user has already seen, so it is not shown twice. Other
  // failures are shown here, which is why the flow can then return 0.
  if (status && !(status & STATUS_REPORTED_BIT)) ShowQordMessage(status);
  // An incomplete run wrote what it could read: the user has the analysis all the same.
  if (status && status != MSG_QORD_RUN_INCOMPLETE) return 0;
  RebuildAllDocumentsIndex(m_analysis.handle);
  // A caller that passes no result still gets the full run; it just receives no path text.
  return result ? MakeTextResult(m_analysisPath.GetText(), result) : 0;
}

FlowStep CInteractiveAnalysis::OpenSource(const char* path, CKRVString* displayText) {
  if (KRVSTATUS status = DbOpenByPath(path, &m_source.handle)) {
    // The handle is reset so that nothing the failed call may have stored stays in the member. The
    // failure is reported here, hence the end with 0.
    m_source.handle = NULLHANDLE;
    ReportOpenFailure(status, path);
    return EndWith(0);
  }
  m_source.owns = true;
  GetDbDisplayPath(m_source.handle, DB_DISPLAY_WITH_FILE, displayText);
  return GO_ON;
}

// A cancelled creation, or a failure already shown, ends the flow silently.
FlowStep CInteractiveAnalysis::OpenAnalysis() {
  const KRVSTATUS status = OpenOrCreateAnalysisDatabase(m_source.handle, m_analysisPath.GetText(), &m_analysis.handle);
  if (status == 0) {
    m_analysis.owns = true;
    return GO_ON;
  }
  // STATUS_STOPPED means that the user cancelled the dialog for a new database, which needs no
  // message.
  if (status != STATUS_STOPPED) ReportOpenFailure(status, m_analysisPath.GetText());
  return EndWith(0);
}

uint16_t CInteractiveAnalysis::RunOptions() const {
  uint16_t options = 0;
  // With no user break routine to ask, the run is told to do without the break check.
  if (!ServiceRoutineGet(USER_BREAK_ROUTINE)) options |= QORD_OPTION_NO_USER_BREAK;
  // `incremental` starts as 1, so a full analysis takes a deliberate change: 0 sets the option,
  // any other value leaves it clear.
  if (!m_choice.incremental) options |= QORD_OPTION_FULL_ANALYSIS;
  return options;
}

FlowStep CInteractiveAnalysis::OpenAuditDatabases() {
  // The rules come first: if they fail, the output is not opened or made, and the audit option is
  // not set.
  if (FlowStep step = OpenRules(); !step.goOn) return step;
  m_options |= QORD_OPTION_AUDIT_AFTERWARDS;
  return OpenOutput();
}

FlowStep CInteractiveAnalysis::OpenRules() {
  CKRVString path;
  if (KRVSTATUS status = BuildNetPath(m_choice.rulesServer, m_choice.rulesPath, &path)) return EndWith(status);
  // An empty path is caught before the open, so the user is asked to name a rules database instead
  // of seeing an open failure.
  if (path.IsEmpty()) return EndAfterMessage(MSG_QORD_SPECIFY_RULES);
  if (KRVSTATUS status = DbOpenByPath(path.GetText(), &m_rules.handle)) {
    m_rules.handle = NULLHANDLE;
    return EndAfterOpenFailure(status, path);
  }
  m_rules.owns = true;
  uint16_t kind = 0;
  // If the kind cannot be read, the database is accepted. The refusal comes after `owns` is set,
  // so the wrapper already answers for the open handle.
  if (DbKindGet(m_rules.handle, &kind) == NOERROR && kind == DB_KIND_DIRECTORY)
    return EndAfterMessage(MSG_QORD_RULES_IS_DIRECTORY);
  WriteSetting(QORD_KEY_FILTERS_IN, path);
  // Both settings are written before the output is looked at, so the audit stays switched on for
  // next time even if OpenOutput ends the flow.
  WriteSetting(QORD_KEY_VERIFY_FILTERS, CKRVString(AUDIT_ON));
  return GO_ON;
}

FlowStep CInteractiveAnalysis::OpenOutput() {
  // The file part is tested before it is joined with the server, so a server name alone does not
  // pass as an output database.
  if (m_choice.outputPath.IsEmpty()) return EndAfterMessage(MSG_QORD_OUTPUT_NOT_VALID);
  CKRVString path;
  if (KRVSTATUS status = BuildNetPath(m_choice.outputServer, m_choice.outputPath, &path)) return EndWith(status);
  // A local handle is used until the outcome is known; a failed open or creation leaves `m_output`
  // untouched.
  DBHANDLE db = NULLHANDLE;
  KRVSTATUS status = DbOpenByPath(path.GetText(), &db);
  if (IsMissingFile(status)) {
    CQORDNewDbDlg dialog(DatabaseTitleLimit(RunningPlatformMajor()));
    // Cancelling here shows a message, unlike cancelling the analysis database's dialog, because
    // the requested audit has nowhere to write.
    if (dialog.DoModal() != IDOK) return EndAfterMessage(MSG_QORD_OUTPUT_NOT_VALID);
    status = OpenOrCreateDatabase(path.GetText(), dialog.m_title.GetText(), AUDIT_OUTPUT_TEMPLATE, &db);
  }
  // One test serves both ways here: a failure of the first open other than a missing file, and a
  // failure of the creation.
  if (status) return EndAfterOpenFailure(status, path);
  m_output.handle = db;
  m_output.owns = true;
  // A newly made database goes through this check too. It follows the transfer to `m_output`, so a
  // refused database is still owned, and its path is not remembered.
  if (!IsAuditOutputDatabase(db)) return EndAfterMessage(MSG_QORD_NOT_REPORT_DATABASE);
  WriteSetting(QORD_KEY_FILTERS_OUT, path);
  return GO_ON;
}

}  // namespace

KRVSTATUS RunInteractiveAnalysis(const char* path, ProductResult* result) {
  // Run reads the first character of the path at once, so null is turned into "", which leads to
  // the message asking for a database. The databases are closed when `flow` goes out of scope,
  // after the result has been made.
  CInteractiveAnalysis flow;
  return flow.Run(path ? path : "", result);
}
