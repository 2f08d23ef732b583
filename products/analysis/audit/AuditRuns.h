// The two ways into an audit: the rules run over three databases named by path (what the
// library exports as QORDRunRules), and the audit that follows an analysis run.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "helpers/RunDatabase.h"
#include "rivov/types.h"

struct AnalysisRunContext;

// An output database that does not exist is made from the report template with this title.
constexpr char AUDIT_OUTPUT_TEMPLATE[] = "vezezed.izi";
constexpr char AUDIT_OUTPUT_TITLE[] = "AuditOutput";

// Whether an open database is a report database: its design template names the report
// template's class, case ignored. False when its information cannot be read.
bool IsAuditOutputDatabase(DBHANDLE db);

// Opens the audit output database (LMBCS path), made from the report template with the
// title when it does not exist (and then marked made): MSG_QORD_TEMPLATE_MISSING when the
// template is missing. An existing database that is no report database is refused with
// MSG_QORD_NOT_REPORT_DATABASE, so that results never land in the analysed or any other
// database. Not open on failure.
KRVSTATUS OpenAuditOutput(const char* path, const char* title, CQordRunDatabase* db);

// Opens the databases (LMBCS paths; the output as OpenAuditOutput does), runs the audit with
// the flags (AUDIT_FLAG_NO_USER_BREAK) and closes them; the first failure or the run's status.
// An output database the call made is removed again unless the audit ran to its end (or
// ended incomplete).
KRVSTATUS RunRulesByPath(const char* analysisPath, const char* rulesPath, const char* outputPath,
                         const char* ruleClass, uint32_t flags);

// The analysis run's audit (option 0x0004): the context's rules and output databases and
// rule class, over the elements the run met; the audit's status.
KRVSTATUS AuditAnalysedDatabase(AnalysisRunContext* context, uint16_t options);
