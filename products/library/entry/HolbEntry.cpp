// The exports of the library manager: the product entry frame's driver and launcher
// entries and the Designer plug-in's invoke, all ending in the main window.
#include "afxwin.h"
#include "core/entry/ProductExports.h"
#include "core/hostui/HostUICallback.h"
#include "holb/CHOLBNMainDialog.h"
#include "language/services/RewriteServices.h"
#include "objbase.h"
#if HOLB_WITH_JAVA
#include "core/entry/java/ProductJavaEntry.h"
#endif

namespace {

CWinApp g_app(u"Korvane Stavel");

// Log lines of this level go to a box while the frame's callback is installed; the
// window's own callback writes every line to its log.
constexpr int HOLB_LOG_THRESHOLD = HUI_LEVEL_ERROR;

// The window with its own callback, COM initialised around it; the slots are empty again
// before the window object goes.
KRVSTATUS RunMainWindow(const char* path, NOTEID, ProductResult*) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  {
    CHOLBNMainDialog window(path);
    InstallHostUICallbackWithData(CHOLBNMainDialog::HostCallback, &window);
    window.DoModal();
    ClearHostUICallback();
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return 0;
}

// No database hook, and the window also opens without a start database.
constexpr ProductEntryDescriptor kHolb{"Korvane Stavel", nullptr, 0, HOLB_LOG_THRESHOLD, RunMainWindow,
                                       InstallRewriteServices};

}  // namespace

KRV_PRODUCT_ENTRY_EXPORTS(kHolb, RunHOLB)

#if HOLB_WITH_JAVA
extern "C" WIN_EXPORT jstring Java_com_korvane_designer_stavelmgr_Stavelmgr_invoke(JNIEnv* env, jobject,
                                                                                   jstring server, jstring filePath,
                                                                                   jstring replicaId) {
  return InvokeProduct(kHolb, env, server, filePath, replicaId, 0);
}
KRV_DECORATED_ALIAS(Java_com_korvane_designer_stavelmgr_Stavelmgr_invoke, 20)
#endif
