// The exports of the link checker: the product entry frame's driver and launcher entries
// and the Designer plug-in's invoke, each ending in the start dialog; the scripted report;
// and the texts of its messages. One check runs at a time in a process.
#include "afxwin.h"
#include "core/entry/ProductExports.h"
#include "core/entry/ProductRunGuard.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"
#include "dialogs/RunLinkCheckDialog.h"
#include "language/services/RewriteServices.h"
#include "records/QuesselMessageIds.h"
#include "scripted/GenerateLinkReport.h"
#if QUESSEL_WITH_JAVA
#include "core/entry/java/ProductJavaEntry.h"
#include "core/java/JavaProgressBridge.h"
#endif

namespace {

CWinApp g_app(u"Korvane Quessel");

// The plug-in's run reports its progress to the plug-in's monitor instead of the
// product's window.
KRVSTATUS RunLinkCheck(const char* path, NOTEID, ProductResult* result) {
#if QUESSEL_WITH_JAVA
  if (JavaProgressBridge* bridge = PendingJavaProgress()) InstallHostUICallbackWithData(JavaProgressCallback, bridge);
#endif
  return RunLinkCheckDialog(path, result);
}

// No database hook; log lines of errors are shown in boxes.
constexpr ProductEntryDescriptor kQuessel{"Korvane Quessel",   nullptr,      MSG_QUESSEL_SELECT_DATABASE_FIRST,
                                          HUI_LEVEL_ERROR,     RunLinkCheck, InstallRewriteServices,
                                          MSG_QUESSEL_RUN_BUSY};

}  // namespace

KRV_PRODUCT_ENTRY_EXPORTS(kQuessel, RunQuessel)

#if QUESSEL_WITH_JAVA
extern "C" WIN_EXPORT jstring Java_com_korvane_designer_quessel_Quessel_invoke(JNIEnv* env, jobject,
                                                                               jobject context) {
  JavaProgressBridge bridge;
  BindJavaProgress(env, context, &bridge);
  CJavaProgressScope pending(&bridge);
  return InvokeProductWithContext(kQuessel, env, context);
}
KRV_DECORATED_ALIAS(Java_com_korvane_designer_quessel_Quessel_invoke, 12)
#endif

extern "C" {

WIN_EXPORT KRVSTATUS LINKGenerateReport(const char* source, const char* report, const char* title,
                                        const char* selection, uint32_t flags) {
  CEntryScope entry(kQuessel.installServices);
  CProductRunGuard guard;
  if (!guard.Acquired()) return MSG_QUESSEL_RUN_BUSY;
  return GenerateLinkReport(source, report, title, selection, flags);
}

WIN_EXPORT KRVSTATUS LINKStringLoad(KRVSTATUS id, char* buffer, uint32_t size) {
  CEntryScope entry(nullptr);
  return LoadMessageText(id, buffer, size);
}

}  // extern "C"

KRV_DECORATED_ALIAS(LINKGenerateReport, 20)
KRV_DECORATED_ALIAS(LINKStringLoad, 12)
