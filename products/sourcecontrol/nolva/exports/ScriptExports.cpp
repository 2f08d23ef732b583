// The export calls of the element operations, the version and the reports.
#include "nolva/exports/ScriptExports.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/LogLookup.h"
#include "nolva/exports/ExportCall.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "nolva/reports/ChangeReport.h"
#include "nolva/reports/CheckoutReport.h"
#include "rivov/db.h"
#include "rivov/time.h"

namespace {

CKRVString Text(const char* text) { return CKRVString(text ? text : ""); }

// The version labels of the database's log and the database as it is now, last.
KRVSTATUS ReadLabels(SourceControlEngine& engine, DBHANDLE db, std::vector<ReportLabel>& labels) {
  LogDbContext log;
  if (KRVSTATUS status = engine.Cache().OpenLog(db, log)) return status;
  std::vector<LogLabelEntry> entries;
  if (KRVSTATUS status = ListLabels(log, entries)) return status;
  // Log labels go in first and the current state last, so a log label with the same text as the
  // current one is the one FindLabel returns.
  for (const LogLabelEntry& entry : entries) labels.push_back({entry.label, entry.time});
  ReportLabel current{CKRVString(CHANGE_REPORT_CURRENT_LABEL), {}};
  TimeNow(&current.time);
  labels.push_back(current);
  return 0;
}

// The first label whose text is `wanted` (empty: the current one); null when none is.
const ReportLabel* FindLabel(const std::vector<ReportLabel>& labels, const char* wanted) {
  // Null and empty both ask for the current state, so a script can compare a version with the
  // present by leaving one label out. The result points into `labels`, which must not grow or go
  // away while it is used.
  const CKRVString text(wanted && *wanted ? wanted : CHANGE_REPORT_CURRENT_LABEL);
  for (const ReportLabel& label : labels)
    if (std::strcmp(label.text.GetText(), text.GetText()) == 0) return &label;
  return nullptr;
}

// The databases of a report export: the controlled one, then the report database, made
// when missing and removed again when the export that made it fails.
class ReportExport {
 public:
  KRVSTATUS Open(ExportCall& call, const char* path, const char* reportPath, const char* title) {
    // The path is copied because Finish needs it for the deletion. The ping comes before both
    // opens, so a failed ping leaves nothing to close or delete.
    m_reportPath = reportPath ? reportPath : "";
    if (KRVSTATUS status = call.Ping()) return status;
    if (KRVSTATUS status = OpenExportDatabase(path, db)) return status;
    return OpenReportDatabase(reportPath, title, report, &m_created);
  }
  // The export's status, once the report database is closed.
  KRVSTATUS Finish(KRVSTATUS status) {
    // Closes before deleting, since DbDelete works on the path and the database should not still
    // be open here. A report database that existed before the export is kept even on failure,
    // because `m_created` is false for it.
    if (report.owns) DbClose(report.handle);
    report.owns = false;
    if (status && m_created) DbDelete(m_reportPath.c_str());
    return status;
  }
  CINAPDbHandle db, report;

 private:
  std::string m_reportPath;
  bool m_created = false;
};

KRVSTATUS WriteChangeList(ExportCall& call, const ReportExport& databases, const char* firstLabel,
                          const char* secondLabel, uint32_t flags) {
  // A flag outside the known set is refused: 0x0801 passes, 0x0002 does not. The databases are
  // already open at this point, so the caller must still go through Finish.
  if (flags & ~CHANGE_LIST_KNOWN_FLAGS) return MSG_NOLVA_UNKNOWN_FLAGS;
  std::vector<ReportLabel> labels;
  if (KRVSTATUS status = ReadLabels(call.Engine(), databases.db.handle, labels)) return status;
  const ReportLabel* first = FindLabel(labels, firstLabel);
  const ReportLabel* second = FindLabel(labels, secondLabel);
  if (!first || !second) return MSG_NOLVA_LABEL_NOT_FOUND;
  // Comparing the pointers is enough, because equal texts lead FindLabel to the same first entry.
  // Two empty labels both give the current state and are refused here too.
  if (first == second) return MSG_NOLVA_LABELS_SAME;
  // The report runs from the older to the newer state whichever way round the script named them:
  // with the current state first and an older version second, the two change places.
  if (TimeCompare(&first->time, &second->time) > 0) std::swap(first, second);
  ChangeReport writer(call.Engine().Cache(), databases.report.handle);
  // The archive bit is added after the flag check, so it is set on every run whatever the script
  // passed.
  return writer.Run(*first, *second, flags | CHANGE_REPORT_ARCHIVE, databases.db.handle);
}

}  // namespace

KRVSTATUS ScriptCheckOutNote(DBHANDLE db, NOTEID noteId, const char* comment, uint32_t options) {
  ExportCall call;
  if (KRVSTATUS status = call.Ping()) return status;
  CKRVString text = Text(comment);
  // The refused bits are dropped silently, not reported: 0x40000041 reaches the engine as 0x1.
  return call.Engine().CheckOutNote(db, noteId, &text, nullptr, options & ~SCRIPT_REFUSED_OPTIONS);
}

KRVSTATUS ScriptCheckInNote(DBHANDLE db, NOTEID noteId, const char* comment, uint32_t options) {
  ExportCall call;
  if (KRVSTATUS status = call.Ping()) return status;
  CKRVString text = Text(comment);
  // The engine takes the options by pointer, so it gets a local copy, and anything it writes there
  // does not reach the script.
  uint32_t word = options & ~SCRIPT_REFUSED_OPTIONS;
  return call.Engine().CheckInNote(db, noteId, &text, nullptr, &word, nullptr);
}

KRVSTATUS ScriptAllCheckedIn(DBHANDLE db, uint8_t* allCheckedIn) {
  ExportCall call;
  if (KRVSTATUS status = call.Ping()) return status;
  const bool answer = call.Engine().AllCheckedIn(db);
  // The answer is written only after a successful ping. On failure the caller's byte keeps its old
  // value.
  if (allCheckedIn) *allCheckedIn = answer;
  return 0;
}

KRVSTATUS ScriptMakeVersion(const char* path, const char* label, const char* comment, uint32_t options,
                            uint32_t uiWord) {
  ExportCall call;
  if (KRVSTATUS status = call.Ping()) return status;
  // Declared after `call`, so the handle goes out of scope before the context and callbacks are
  // torn down.
  CINAPDbHandle db;
  if (KRVSTATUS status = OpenExportDatabase(path, db)) return status;
  if (uiWord) call.ShowProgress();
  return call.Engine().MakeVersion(db.handle, Text(label), Text(comment), options, uiWord);
}

KRVSTATUS ScriptCreateChangeList(const char* path, const char* reportPath, const char* reportDbTitle,
                                 const char* firstLabel, const char* secondLabel, uint32_t flags) {
  ExportCall call;
  if (!(flags & CHANGE_REPORT_QUIET)) call.ShowProgress();
  ReportExport databases;
  KRVSTATUS status = databases.Open(call, path, reportPath, reportDbTitle);
  if (status == NOERROR) status = WriteChangeList(call, databases, firstLabel, secondLabel, flags);
  // Every path after the open attempt ends in Finish, as nothing else removes a half-made report
  // database.
  return databases.Finish(status);
}

KRVSTATUS ScriptCreateCheckoutReport(const char* path, const char* reportPath, const char* reportDbTitle,
                                     const char* reportTitle) {
  ExportCall call;
  ReportExport databases;
  KRVSTATUS status = databases.Open(call, path, reportPath, reportDbTitle);
  if (status == NOERROR) {
    // The writer lives only in this block, so it is gone before Finish closes the report database
    // it writes to.
    CheckoutReport writer(call.Engine().Cache(), databases.report.handle, Text(reportTitle));
    status = writer.Run(databases.db.handle);
  }
  return databases.Finish(status);
}
