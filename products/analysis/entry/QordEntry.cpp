// The exports of the design analysis: its version record, the scripted analyses (with and
// without the audit that follows), the rules run over databases named by path, and the
// texts of its messages.
#include "afxwin.h"
#include "audit/AuditRuns.h"
#include "core/entry/EntryScope.h"
#include "core/entry/ProductExports.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"
#include "progress/AnalysisHostUICallback.h"
#include "scripted/ScriptedAnalysis.h"

namespace {

CWinApp g_app(u"Korvane Orimex");

// No hook, and no interactive work yet.
constexpr ProductEntryDescriptor kQord{"Korvane Orimex", nullptr, 0, QORD_LOG_THRESHOLD, nullptr, nullptr};

}  // namespace

KRV_VERSION_EXPORTS(kQord)

extern "C" {

WIN_EXPORT KRVSTATUS QORDAnalyze2(const char* sourcePath, const char* analysisPath, const char* title,
                                  const char* templateName, const char* typeSelection, uint32_t flags) {
  CEntryScope entry(nullptr);
  ScriptedAnalysisRequest request;
  request.sourcePath = sourcePath;
  request.analysisPath = analysisPath;
  request.title = title;
  request.templateName = templateName;
  request.typeSelection = typeSelection;
  request.flags = flags;
  return RunScriptedAnalysis(request);
}

WIN_EXPORT KRVSTATUS QORDAnalyze(const char* sourcePath, const char* analysisPath, uint32_t flags) {
  return QORDAnalyze2(sourcePath, analysisPath, QORD_DEFAULT_TITLE, QORD_DEFAULT_TEMPLATE, "", flags);
}

WIN_EXPORT KRVSTATUS QORDAnalyzeAndAudit(const char* sourcePath, const char* analysisPath, const char* title,
                                         const char* templateName, const char* rulesPath, const char* outputPath,
                                         const char* outputTitle, const char* filterClass,
                                         const char* typeSelection, uint32_t flags) {
  CEntryScope entry(nullptr);
  ScriptedAnalysisRequest request;
  request.sourcePath = sourcePath;
  request.analysisPath = analysisPath;
  request.title = title;
  request.templateName = templateName;
  request.typeSelection = typeSelection;
  request.flags = flags;
  request.rulesPath = rulesPath;
  request.outputPath = outputPath;
  request.outputTitle = outputTitle;
  request.filterClass = filterClass;
  return RunScriptedAnalysisAndAudit(request);
}

WIN_EXPORT KRVSTATUS QORDRunRules(const char* analysisPath, const char* rulesPath, const char* outputPath,
                                  const char* ruleClass, uint32_t flags) {
  CEntryScope entry(nullptr);
  CKRVHostUIScope noCallback(static_cast<HostUICallbackProc>(nullptr));
  return RunRulesByPath(analysisPath, rulesPath, outputPath, ruleClass, flags);
}

WIN_EXPORT KRVSTATUS QORDStringLoad(KRVSTATUS id, char* buffer, uint32_t size) {
  CEntryScope entry(nullptr);  // selects the library's message language
  return LoadMessageText(id, buffer, size);
}

}  // extern "C"

KRV_DECORATED_ALIAS(QORDAnalyze, 12)
KRV_DECORATED_ALIAS(QORDAnalyze2, 24)
KRV_DECORATED_ALIAS(QORDAnalyzeAndAudit, 40)
KRV_DECORATED_ALIAS(QORDRunRules, 20)
KRV_DECORATED_ALIAS(QORDStringLoad, 12)
