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

KRVSTATUS CloseRefused(DBHANDLE* db, KRVSTATUS status) {
  if (*db) DbClose(*db);
  *db = NULLHANDLE;
  return status;
}

}  // namespace

bool IsAuditOutputDatabase(DBHANDLE db) {
  char info[DB_INFO_SIZE] = {}, designTemplate[DB_INFO_SIZE] = {};
  if (DbInfoGet(db, info, sizeof info) != NOERROR) return false;
  DbInfoFieldGet(info, INFOFIELD_DESIGN_CLASS, designTemplate, sizeof designTemplate);
  return strcasecmp(designTemplate, REPORT_DATABASE_CLASS) == 0;
}

KRVSTATUS OpenAuditOutput(const char* path, const char* title, DBHANDLE* db) {
  *db = NULLHANDLE;
  KRVSTATUS status = DbOpenByPath(path, db);
  if (status == 0) return IsAuditOutputDatabase(*db) ? 0 : CloseRefused(db, MSG_QORD_NOT_REPORT_DATABASE);
  if (status != STATUS_FILE_NOT_FOUND) return CloseRefused(db, status);
  status = CreateDatabaseFromTemplate(path, title, AUDIT_OUTPUT_TEMPLATE, db);
  if (status == 0) return 0;
  return CloseRefused(db, status == STATUS_FILE_NOT_FOUND ? MSG_QORD_TEMPLATE_MISSING : status);
}

KRVSTATUS RunRulesByPath(const char* analysisPath, const char* rulesPath, const char* outputPath,
                         const char* ruleClass, uint32_t flags) {
  CINAPDbHandle analysis, rules, output;
  if (KRVSTATUS status = DbOpenByPath(analysisPath, &analysis.handle)) return status;
  analysis.owns = true;
  if (KRVSTATUS status = DbOpenByPath(rulesPath, &rules.handle)) return status;
  rules.owns = true;
  if (KRVSTATUS status = OpenAuditOutput(outputPath, AUDIT_OUTPUT_TITLE, &output.handle)) return status;
  output.owns = true;
  CQORDAudit audit(rules.handle, analysis.handle, output.handle, CKRVString(ruleClass ? ruleClass : ""));
  return audit.Run(flags, "");
}

KRVSTATUS AuditAnalysedDatabase(AnalysisRunContext* context, uint16_t options) {
  CQORDAudit audit(context->rulesDb, context->outputDb, context->filterClass, *context);
  return audit.Run(options, "");
}
