// The scripted exports' databases and their failures.
#include "report/ScriptedReport.h"

#include <memory>

#include "compare/report/ReportDatabaseClass.h"
#include "core/entry/ProgressUICallback.h"
#include "core/handles/INAPHandle.h"
#include "core/hostui/Reporting.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/platformcalls/DatabaseCreation.h"
#include "database/OpenCompareDatabase.h"
#include "design/walks/ViewTitles.h"
#include "report/CompareToReport.h"
#include "report/ReportFlags.h"
#include "rivov/db.h"
#include "rivov/status.h"
#include "rivov/templates.h"

namespace {

const char* TextOf(const char* text) { return text ? text : ""; }

KRVSTATUS Reported(KRVSTATUS status) { return status | STATUS_REPORTED_BIT; }

// An error line of the message with the status text and the path; the status comes back
// marked as reported.
KRVSTATUS ReportDatabaseFailure(KRVSTATUS messageId, KRVSTATUS status, const char* path) {
  if (!(status & STATUS_REPORTED_BIT)) {
    CKRVString text;
    LoadMessageString(status, &text);
    ReportMessage(HUI_LEVEL_ERROR, messageId, text.GetText(), path);
  }
  return Reported(status);
}

// A refusal of the exports' own: its message (with the path or name it is about), and the
// message id as the status.
KRVSTATUS Refuse(KRVSTATUS messageId, const char* subject = nullptr) {
  ReportMessage(HUI_LEVEL_ERROR, messageId, subject);
  return Reported(messageId);
}

// Every path the run needs, and the view of a data report, must be given.
KRVSTATUS CheckGiven(const ScriptedReportRequest& request) {
  const struct {
    const char* text;
    bool needed;
    KRVSTATUS missing;
  } required[] = {
      {request.firstPath, true, MSG_NO_FIRST_DATABASE},
      {request.secondPath, true, MSG_NO_SECOND_DATABASE},
      {request.reportPath, true, MSG_NO_REPORT_DATABASE},
      {request.viewName, request.viewName != nullptr, MSG_NO_VIEW_GIVEN},
  };
  for (const auto& entry : required)
    if (entry.needed && !*TextOf(entry.text)) return Refuse(entry.missing);
  return 0;
}

KRVSTATUS OpenSource(const char* path, CINAPDbHandle& db) {
  STATUS status = OpenCompareDatabase(path, db);
  return status ? ReportDatabaseFailure(MSG_DATABASE_OPEN_ERROR, status, path) : 0;
}

// A missing report database is made from the template, which must open first, so that its
// failure names the template. `db` holds what was made even when a later step failed.
KRVSTATUS CreateReportDatabase(const char* path, const char* templateName, CINAPDbHandle& db) {
  {
    char found[DB_PATH_SIZE] = {};
    CINAPDbHandle reportTemplate;
    STATUS status = DbTemplateFind(templateName, found, sizeof found);
    if (!status) status = DbOpenByPath(found, &reportTemplate.handle);
    if (status) return ReportDatabaseFailure(MSG_REPORT_TEMPLATE_ERROR, status, templateName);
    reportTemplate.owns = true;
  }
  DBHANDLE made = NULLHANDLE;
  const KRVSTATUS created = CreateDatabaseFromTemplate(path, NEW_REPORT_DATABASE_TITLE, templateName, &made);
  if (made) {
    db.handle = made;
    db.owns = true;
  }
  return created ? ReportDatabaseFailure(MSG_DATABASE_ERROR, created, path) : 0;
}

// The report database: made when the file does not exist (`*made` then tells whether this
// run made it); an existing one must be a report database and neither of the compared ones.
KRVSTATUS OpenReportDatabase(const char* path, const char* templateName, DBHANDLE left, DBHANDLE right,
                             CINAPDbHandle& db, bool* made) {
  const STATUS status = OpenCompareDatabase(path, db);
  if (status == STATUS_FILE_NOT_FOUND) {
    const KRVSTATUS created = CreateReportDatabase(path, templateName, db);
    *made = db.owns;
    return created;
  }
  if (status) return ReportDatabaseFailure(MSG_DATABASE_OPEN_ERROR, status, path);
  if (SameDatabaseFile(db.handle, left) || SameDatabaseFile(db.handle, right))
    return Refuse(MSG_REPORT_IS_COMPARED, path);
  return IsReportDatabase(db.handle) ? 0 : Refuse(MSG_NOT_A_REPORT_DATABASE, path);
}

// A data report needs the view in both databases.
KRVSTATUS CheckView(const char* viewName, DBHANDLE left, DBHANDLE right) {
  if (FindViewByTitle(left, viewName) && FindViewByTitle(right, viewName)) return 0;
  return Refuse(MSG_VIEW_NOT_FOUND, viewName);
}

// The comparison written into the open report database: 0, or the report's failure.
KRVSTATUS WriteReport(const ScriptedReportRequest& request, DBHANDLE left, DBHANDLE right, DBHANDLE report) {
  CompareReportTarget target;
  target.left = left;
  target.right = right;
  target.report = report;
  target.title.SetCString(TextOf(request.title));
  const KRVSTATUS status = request.viewName ? CompareViewDataToReport(target, request.viewName, request.flags)
                                            : CompareDatabasesToReport(target, request.flags);
  if (status == 0) return 0;
  if (!(status & STATUS_REPORTED_BIT)) ReportStatus(HUI_LEVEL_ERROR, status);
  return Reported(status);
}

// A run that fails removes the report database it made, so that a retry starts afresh; a
// database that was there before is never removed.
void RemoveMadeDatabase(const char* path, CINAPDbHandle& db) {
  if (db.owns) DbClose(db.handle);
  db.owns = false;
  DbDelete(path);
}

KRVSTATUS Run(const ScriptedReportRequest& request) {
  const char* templateName = *TextOf(request.templateName) ? request.templateName : DEFAULT_REPORT_TEMPLATE;
  if (KRVSTATUS status = CheckGiven(request)) return status;
  CINAPDbHandle first, second, report;
  if (KRVSTATUS status = OpenSource(request.firstPath, first)) return status;
  if (KRVSTATUS status = OpenSource(request.secondPath, second)) return status;
  if (request.viewName) {
    if (KRVSTATUS status = CheckView(request.viewName, first.handle, second.handle)) return status;
  }
  bool made = false;
  KRVSTATUS status =
      OpenReportDatabase(request.reportPath, templateName, first.handle, second.handle, report, &made);
  if (status == 0) status = WriteReport(request, first.handle, second.handle, report.handle);
  if (status && made) RemoveMadeDatabase(request.reportPath, report);
  return status;
}

}  // namespace

KRVSTATUS RunScriptedReport(const ScriptedReportRequest& request) {
  const int userThreshold = ProgressLogThreshold();
  KRVSTATUS status = 0;
  {
    // The callback slots are cleared when the scope ends, whatever the run answered.
    std::unique_ptr<CKRVHostUIScope> host;
    if (!(request.flags & REPORT_FLAG_SILENT)) {
      SetProgressLogThreshold(VARIX_LOG_THRESHOLD);
      host = std::make_unique<CKRVHostUIScope>(ProgressUICallback);
    }
    status = Run(request);
  }
  SetProgressLogThreshold(userThreshold);
  return status;
}
