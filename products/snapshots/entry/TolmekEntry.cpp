// The exports of the snapshot browser: the product entry frame's driver and launcher
// entries and the Designer plug-in's invoke, each ending in the browser's window.
#include "afxwin.h"
#include "browser/TolmekBrowser.h"
#include "browser/TolmekMessageIds.h"
#include "core/about/SuiteLibraryProtocol.h"
#include "core/entry/ProductExports.h"
#include "core/hostui/HostUICallback.h"
#if TOLMEK_WITH_JAVA
#include "core/entry/java/ProductJavaEntry.h"
#include "language/services/RewriteServices.h"
#endif

namespace {

CWinApp g_app(u"Korvane Tolmek");

constexpr ProductHook kSnapshotHook{HOOK_MARKER_SNAPSHOT, MSG_TOLMEK_HOOK_NOT_RUNNING};
// An empty path shows no window and no message; failures are shown in boxes, not log lines.
constexpr ProductEntryDescriptor kTolmek{"Korvane Tolmek", &kSnapshotHook, 0, HUI_LEVEL_ERROR, RunSnapshotBrowser,
                                         InstallRewriteServices};

}  // namespace

KRV_PRODUCT_ENTRY_EXPORTS(kTolmek, RunTolmek)

#if TOLMEK_WITH_JAVA
extern "C" WIN_EXPORT jstring Java_com_korvane_designer_tolmek_Tolmek_invoke(JNIEnv* env, jobject, jstring server,
                                                                           jstring filePath, jstring replicaId) {
  return InvokeProduct(kTolmek, env, server, filePath, replicaId, 0);
}
KRV_DECORATED_ALIAS(Java_com_korvane_designer_tolmek_Tolmek_invoke, 20)
#endif
