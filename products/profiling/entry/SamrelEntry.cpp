// The exports of the profile viewer: the product entry frame's version and driver entries,
// its own launcher entry and file-type registration, and the Designer plug-in's invoke, all
// ending in the run control.
#include "common/SamrelMessageIds.h"
#include "core/about/SuiteLibraryProtocol.h"
#include "core/entry/ProductExports.h"
#include "core/hostui/HostUICallback.h"
#include "core/opendb/CommandLineArgument.h"
#include "language/services/RewriteServices.h"
#include "viewer/DbsamrelApp.h"
#include "viewer/FileTypeRegistration.h"
#if SAMREL_WITH_JAVA
#include "core/entry/java/ProductJavaEntry.h"
#endif

namespace {

CDbsamrelApp g_app;

KRVSTATUS PerformRun(const char* path, NOTEID, ProductResult*) {
  g_app.Perform(path);
  return 0;
}

// The viewer often runs where the hook is not loaded (the hook runs in the client), so a
// failed ping is only logged; the queue tells whether the hook is there. The run control
// refuses an empty path itself, after refreshing the file type.
constexpr ProductHook kProfilerHook{HOOK_MARKER_PROFILER, MSG_SAMREL_HOOK_NOT_RUNNING};
constexpr int kSamrelLogThreshold = HUI_LEVEL_ERROR + 1;
constexpr ProductEntryDescriptor kSamrel{"Korvane Samrel", &kProfilerHook, 0, kSamrelLogThreshold, PerformRun,
                                         InstallRewriteServices};

}  // namespace

KRV_DECORATED_VERSION_EXPORT(kSamrel)
KRV_DRIVER_EXPORTS(kSamrel)

extern "C" {

WIN_EXPORT void RunSamrel(const char16_t* commandLine) {
  const CKRVString argument = CommandLineArgument(commandLine);
  if (!argument.IsEmpty()) RunProductFrame(kSamrel, argument.GetText(), 0, nullptr);
}

WIN_EXPORT void RegisterSamrel() {
  CEntryScope entry(nullptr);
  RegisterSnapshotFileType();
}

}  // extern "C"

#if SAMREL_WITH_JAVA
extern "C" WIN_EXPORT jstring Java_com_korvane_designer_samrel_Samrel_invoke(JNIEnv* env, jobject, jstring server,
                                                                           jstring filePath, jstring replicaId) {
  return InvokeProduct(kSamrel, env, server, filePath, replicaId, 0);
}
KRV_DECORATED_ALIAS(Java_com_korvane_designer_samrel_Samrel_invoke, 20)
#endif
