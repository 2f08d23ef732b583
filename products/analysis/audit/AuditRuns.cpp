// The rules run over databases named by path, and the audit after an analysis run.
#include "audit/AuditRuns.h"

#include "audit/QORDAudit.h"
#include "core/handles/INAPHandle.h"
#include "core/platformcalls/DatabaseCreation.h"
#include "model/AnalysisRunContext.h"
#include "model/QordMessageIds.h"
#include "rivov/db.h"
#include "rivov/status.h"

namespace {

// Opens the output database, making it from the report template when it does not exist.
KRVSTATUS OpenOutput(const char* path, DBHANDLE* db) {
  KRVSTATUS status = DbOpenByPath(path, db);
  if (status != STATUS_FILE_NOT_FOUND) return status;
  status = CreateDatabaseFromTemplate(path, AUDIT_OUTPUT_TITLE, AUDIT_OUTPUT_TEMPLATE, db);
  if (status == 0) return 0;
  if (*db) DbClose(*db);
  *db = NULLHANDLE;
  return status == STATUS_FILE_NOT_FOUND ? MSG_QORD_TEMPLATE_MISSING : status;
}

}  // namespace

KRVSTATUS RunRulesByPath(const char* analysisPath, const char* rulesPath, const char* outputPath,
                         const char* ruleClass, uint32_t flags) {
  CINAPDbHandle analysis, rules, output;
  if (KRVSTATUS status = DbOpenByPath(analysisPath, &analysis.handle)) return status;
  analysis.owns = true;
  if (KRVSTATUS status = DbOpenByPath(rulesPath, &rules.handle)) return status;
  rules.owns = true;
  if (KRVSTATUS status = OpenOutput(outputPath, &output.handle)) return status;
  output.owns = true;
  CQORDAudit audit(rules.handle, analysis.handle, output.handle, CKRVString(ruleClass ? ruleClass : ""));
  return audit.Run(flags, "");
}

KRVSTATUS AuditAnalysedDatabase(AnalysisRunContext* context, uint16_t options) {
  CQORDAudit audit(context->rulesDb, context->outputDb, context->filterClass, *context);
  return audit.Run(options, "");
}
