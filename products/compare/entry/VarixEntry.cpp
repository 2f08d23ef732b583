// The exports of the design compare application: the product entry frame's driver and
// launcher entries and the Designer plug-in's invoke, all ending in the start dialog; the
// scripted reports; and the texts of its messages.
#include "afxwin.h"
#include "core/entry/ProductExports.h"
#include "core/messages/MessageText.h"
#include "dialogs/DIFFNDialog.h"
#include "language/services/RewriteServices.h"
#include "report/ScriptedReport.h"
#if VARIX_WITH_JAVA
#include "core/entry/java/ProductJavaEntry.h"
#endif

namespace {

CWinApp g_app(u"Korvane Varix");

KRVSTATUS ShowStartDialog(const char* path, NOTEID, ProductResult*) {
  RunStartDialog(path);
  return 0;
}

// No database hook, and the start dialog also opens without a current database.
constexpr ProductEntryDescriptor kVarix{"Korvane Varix", nullptr, 0, VARIX_LOG_THRESHOLD, ShowStartDialog,
                                        InstallRewriteServices};

KRVSTATUS RunExport(const char* firstPath, const char* secondPath, const char* reportPath, const char* title,
                    const char* viewName, const char* templateName, uint32_t flags) {
  CEntryScope entry(kVarix.installServices);
  ScriptedReportRequest request;
  request.firstPath = firstPath;
  request.secondPath = secondPath;
  request.reportPath = reportPath;
  request.title = title;
  request.viewName = viewName;
  request.templateName = templateName;
  request.flags = flags;
  return RunScriptedReport(request);
}

}  // namespace

KRV_PRODUCT_ENTRY_EXPORTS(kVarix, RunVarix)

#if VARIX_WITH_JAVA
extern "C" WIN_EXPORT jstring Java_com_korvane_designer_varix_Varix_invoke(JNIEnv* env, jobject, jstring server,
                                                                           jstring filePath, jstring replicaId) {
  return InvokeProduct(kVarix, env, server, filePath, replicaId, 0);
}
KRV_DECORATED_ALIAS(Java_com_korvane_designer_varix_Varix_invoke, 20)
#endif

extern "C" {

WIN_EXPORT KRVSTATUS DIFFReport(const char* firstPath, const char* secondPath, const char* reportPath,
                                const char* title, const char* templateName, const char* /*unused*/,
                                uint32_t flags) {
  return RunExport(firstPath, secondPath, reportPath, title, nullptr, templateName, flags);
}

WIN_EXPORT KRVSTATUS DIFFDataReport(const char* firstPath, const char* secondPath, const char* reportPath,
                                    const char* title, const char* viewName, const char* templateName,
                                    const char* /*unused*/, uint32_t flags) {
  return RunExport(firstPath, secondPath, reportPath, title, viewName ? viewName : "", templateName, flags);
}

WIN_EXPORT KRVSTATUS DIFFStringLoad(KRVSTATUS id, char* buffer, uint32_t size) {
  CEntryScope entry(nullptr);
  return LoadMessageText(id, buffer, size);
}

}  // extern "C"

KRV_DECORATED_ALIAS(DIFFReport, 28)
KRV_DECORATED_ALIAS(DIFFDataReport, 32)
KRV_DECORATED_ALIAS(DIFFStringLoad, 12)
