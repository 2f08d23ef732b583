// The rules run over databases named by path, and the audit after an analysis run.
#include "audit/AuditRuns.h"

#include <strings.h>

#include "audit/QORDAudit.h"
#include "compare/report/ReportDatabaseClass.h"
#include "core/handles/INAPHandle.h"
#include "core/platformcalls/DatabaseCreation.h"
#include "model/AnalysisRunContext.h"
#include "model/QordMessageIds.h"
#include "rivov/db.h"
#include "rivov/status.h"

namespace {

// Opens the databases an audit works on and hands them to CQORDAudit. RunRulesByPath opens the
// output last, so a wrong analysis or rules path returns before an output database can be created.
// AuditAnalysedDatabase instead borrows the handles of its context and closes none of them.
KRVSTATUS CloseRefused(CQordRunDatabase* db, KRVSTATUS status) {
  if (db->owns) DbClose(db->handle);
  db->handle = NULLHANDLE;
  db->owns = false;
  return status;
}

}  // namespace

bool IsAuditOutputDatabase(DBHANDLE db) {
  char info[DB_INFO_SIZE] = {}, designTemplate[DB_INFO_SIZE] = {};
  if (DbInfoGet(db, info, sizeof info) != NOERROR) return false;
  DbInfoFieldGet(info, INFOFIELD_DESIGN_CLASS, designTemplate, sizeof designTemplate);
  return strcasecmp(designTemplate, REPORT_DATABASE_CLASS) == 0;
}

KRVSTATUS OpenAuditOutput(const char* path, const char* title, CQordRunDatabase* db) {
  KRVSTATUS status = DbOpenByPath(path, &db->handle);
  // Ownership is set before the class check, so that CloseRefused really closes a database of the
  // wrong class.
  db->owns = status == 0;
  if (status == 0) return IsAuditOutputDatabase(db->handle) ? 0 : CloseRefused(db, MSG_QORD_NOT_REPORT_DATABASE);
  // Only a missing file leads on to creation; any other open error is returned as it is.
  if (status != STATUS_FILE_NOT_FOUND) return CloseRefused(db, status);
  status = CreateDatabaseFromTemplate(path, title, AUDIT_OUTPUT_TEMPLATE, &db->handle);
  // Ownership follows the handle, not the status: a creation that fails but leaves a handle is
  // still closed by CloseRefused.
  db->owns = db->handle != NULLHANDLE;
  if (db->owns) db->MarkMade(path);
  if (status == 0) return 0;
  // The output path was already known to be missing, so the same status from the creation is
  // reported as the missing template.
  return CloseRefused(db, status == STATUS_FILE_NOT_FOUND ? MSG_QORD_TEMPLATE_MISSING : status);
}

KRVSTATUS RunRulesByPath(const char* analysisPath, const char* rulesPath, const char* outputPath,
                         const char* ruleClass, uint32_t flags) {
  CINAPDbHandle analysis, rules;
  CQordRunDatabase output;
  if (KRVSTATUS status = DbOpenByPath(analysisPath, &analysis.handle)) return status;
  analysis.owns = true;
  if (KRVSTATUS status = DbOpenByPath(rulesPath, &rules.handle)) return status;
  rules.owns = true;
  if (KRVSTATUS status = OpenAuditOutput(outputPath, AUDIT_OUTPUT_TITLE, &output)) return status;
  CQORDAudit audit(rules.handle, analysis.handle, output.handle, CKRVString(ruleClass ? ruleClass : ""));
  const KRVSTATUS status = audit.Run(flags, "");
  // An incomplete run only passed over damaged rule notes, so its results are kept too.
  if (status == 0 || status == MSG_QORD_RUN_INCOMPLETE) output.Keep();
  return status;
}

KRVSTATUS AuditAnalysedDatabase(AnalysisRunContext* context, uint16_t options) {
  CQORDAudit audit(context->rulesDb, context->outputDb, context->filterClass, *context);
  return audit.Run(options, "");
}
