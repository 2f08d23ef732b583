// The plug-in's entries of a product, on a platform thread for the length of the call.
#include "core/entry/java/ProductJavaEntry.h"

#include "core/java/DesignerDatabase.h"
#include "core/java/JavaStrings.h"
#include "rivov/runtime.h"

namespace {

// The platform's thread state for one Java call.
class CPlatformThreadScope {
 public:
  CPlatformThreadScope() : m_status(ThreadInit()) {}
  ~CPlatformThreadScope() {
    if (m_status == 0) ThreadTerminate();
  }
  CPlatformThreadScope(const CPlatformThreadScope&) = delete;
  CPlatformThreadScope& operator=(const CPlatformThreadScope&) = delete;
  bool Started() const { return m_status == 0; }

 private:
  STATUS m_status;
};

}  // namespace

jstring InvokeProduct(const ProductEntryDescriptor& product, JNIEnv* env, jstring server, jstring filePath,
                      jstring replicaId, NOTEID noteId) {
  FixModalParent();
  {
    CPlatformThreadScope thread;
    CKRVString serverText, fileText, replicaText, path;
    JStringToString(serverText, env, server);
    JStringToString(fileText, env, filePath);
    JStringToString(replicaText, env, replicaId);
    if (thread.Started() && ResolveDesignerDatabasePath(serverText, fileText, replicaText, &path) == 0) {
      RunProductFrame(product, path.GetText(), noteId);
    }
  }
  return env->NewStringUTF("");
}

jboolean PrepareProduct(const ProductEntryDescriptor& product) {
  FixModalParent();
  CPlatformThreadScope thread;
  return thread.Started() && EntryPing(product) == 0 ? JNI_TRUE : JNI_FALSE;
}
