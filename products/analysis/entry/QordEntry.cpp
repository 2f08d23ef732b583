// The exports of the design analysis: the product entry frame's driver and launcher
// entries and the Designer plug-in's invoke, all ending in the interactive analysis; its
// version record; the scripted analyses (with and without the audit that follows); the
// rules run over databases named by path; and the texts of its messages.
#include "afxwin.h"
#include "audit/AuditRuns.h"
#include "core/entry/ProductExports.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"
#include "language/services/RewriteServices.h"
#include "progress/AnalysisHostUICallback.h"
#include "scripted/ScriptedAnalysis.h"
#include "setup/InteractiveAnalysis.h"
#if QORD_WITH_JAVA
#include "core/entry/java/ProductJavaEntry.h"
#include "core/java/JavaProgressBridge.h"
#endif

namespace {

CWinApp g_app(u"Korvane Orimex");

// The analysis's own callback serves the run, or the plug-in's monitor when the plug-in
// started it.
void InstallRunCallback() {
#if QORD_WITH_JAVA
  if (JavaProgressBridge* bridge = PendingJavaProgress()) {
    InstallHostUICallbackWithData(JavaProgressCallback, bridge);
    return;
  }
#endif
  InstallHostUICallback(AnalysisHostUICallback);
}

KRVSTATUS RunInteractive(const char* path, NOTEID, ProductResult* result) {
  InstallRunCallback();
  return RunInteractiveAnalysis(path, result);
}

// No hook; the flow refuses an empty path itself; the dependency lists read the design
// through the language services.
constexpr ProductEntryDescriptor kQord{"Korvane Orimex", nullptr, 0, QORD_LOG_THRESHOLD, RunInteractive,
                                       InstallRewriteServices};

// The analysis part of a scripted request, as both analysis exports take it.
ScriptedAnalysisRequest AnalysisRequest(const char* sourcePath, const char* analysisPath, const char* title,
                                        const char* templateName, const char* typeSelection, uint32_t flags) {
  ScriptedAnalysisRequest request;
  request.sourcePath = sourcePath;
  request.analysisPath = analysisPath;
  request.title = title;
  request.templateName = templateName;
  request.typeSelection = typeSelection;
  request.flags = flags;
  return request;
}

}  // namespace

KRV_PRODUCT_ENTRY_EXPORTS(kQord, RunQORD)

#if QORD_WITH_JAVA
// The plug-in hands its monitor beside the context; without one, the context's serves.
extern "C" WIN_EXPORT jstring Java_com_korvane_designer_orimex_Orimex_invoke(JNIEnv* env, jobject, jobject context,
                                                                             jobject monitor) {
  JavaProgressBridge bridge;
  if (monitor)
    BindJavaProgressMonitor(env, monitor, &bridge);
  else
    BindJavaProgress(env, context, &bridge);
  CJavaProgressScope pending(&bridge);
  return InvokeProductWithContext(kQord, env, context);
}
KRV_DECORATED_ALIAS(Java_com_korvane_designer_orimex_Orimex_invoke, 16)
#endif

extern "C" {

WIN_EXPORT KRVSTATUS QORDAnalyze2(const char* sourcePath, const char* analysisPath, const char* title,
                                  const char* templateName, const char* typeSelection, uint32_t flags) {
  CEntryScope entry(kQord.installServices);
  return RunScriptedAnalysis(AnalysisRequest(sourcePath, analysisPath, title, templateName, typeSelection, flags));
}
WIN_EXPORT KRVSTATUS QORDAnalyze(const char* sourcePath, const char* analysisPath, uint32_t flags) {
  return QORDAnalyze2(sourcePath, analysisPath, QORD_DEFAULT_TITLE, QORD_DEFAULT_TEMPLATE, "", flags);
}

WIN_EXPORT KRVSTATUS QORDAnalyzeAndAudit(const char* sourcePath, const char* analysisPath, const char* title,
                                         const char* templateName, const char* rulesPath, const char* outputPath,
                                         const char* outputTitle, const char* filterClass,
                                         const char* typeSelection, uint32_t flags) {
  CEntryScope entry(kQord.installServices);
  ScriptedAnalysisRequest request =
      AnalysisRequest(sourcePath, analysisPath, title, templateName, typeSelection, flags);
  request.rulesPath = rulesPath;
  request.outputPath = outputPath;
  request.outputTitle = outputTitle;
  request.filterClass = filterClass;
  return RunScriptedAnalysisAndAudit(request);
}

WIN_EXPORT KRVSTATUS QORDRunRules(const char* analysisPath, const char* rulesPath, const char* outputPath,
                                  const char* ruleClass, uint32_t flags) {
  CEntryScope entry(kQord.installServices);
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
