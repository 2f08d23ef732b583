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

// The three texts that name the plug-in's database.
struct DesignerDatabaseName {
  CKRVString server, file, replicaId;
};

// A string getter of the context object; "" when it is missing or throws.
CKRVString& CallStringGetter(CKRVString& out, JNIEnv* env, jobject object, const char* name) {
  out.AssignCString("");
  jclass type = object ? env->GetObjectClass(object) : nullptr;
  jmethodID method = type ? env->GetMethodID(type, name, "()Ljava/lang/String;") : nullptr;
  env->ExceptionClear();
  if (!method) return out;
  auto text = static_cast<jstring>(env->CallObjectMethod(object, method));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return out;
  }
  return JStringToString(out, env, text);
}

// The bracket both invoke forms share: the library's module state, the parent window, a
// platform thread, the database named by `readName` on it resolved and run. False when it
// was not resolved.
template <typename ReadName>
bool RunForPlugIn(const ProductEntryDescriptor& product, ReadName readName, NOTEID noteId, CKRVString* answer) {
  CEntryScope entry(product.installServices);
  FixModalParent();
  CPlatformThreadScope thread;
  if (!thread.Started()) return false;
  DesignerDatabaseName name;
  readName(name);
  CKRVString path;
  if (ResolveDesignerDatabasePath(name.server, name.file, name.replicaId, &path) != 0) return false;
  ProductResult result;
  RunProductFrame(product, path.GetText(), noteId, &result);
  TakeTextResult(&result, answer);
  return true;
}

// The answer to Java: an empty text by the UTF-8 constructor, as the plug-in always had it.
jstring AnswerString(JNIEnv* env, const CKRVString& answer) {
  return answer.IsEmpty() ? env->NewStringUTF("") : StringToJString(env, answer);
}

}  // namespace

jstring InvokeProduct(const ProductEntryDescriptor& product, JNIEnv* env, jstring server, jstring filePath,
                      jstring replicaId, NOTEID noteId) {
  auto readName = [&](DesignerDatabaseName& name) {
    JStringToString(name.server, env, server);
    JStringToString(name.file, env, filePath);
    JStringToString(name.replicaId, env, replicaId);
  };
  CKRVString answer;
  RunForPlugIn(product, readName, noteId, &answer);
  return AnswerString(env, answer);
}

jstring InvokeProductWithContext(const ProductEntryDescriptor& product, JNIEnv* env, jobject context) {
  auto readName = [&](DesignerDatabaseName& name) {
    CallStringGetter(name.server, env, context, "getServer");
    CallStringGetter(name.file, env, context, "getDbName");
    CallStringGetter(name.replicaId, env, context, "getReplicaId");
  };
  CKRVString answer;
  if (!RunForPlugIn(product, readName, 0, &answer)) return nullptr;
  return AnswerString(env, answer);
}

jboolean PrepareProduct(const ProductEntryDescriptor& product) {
  CEntryScope entry(product.installServices);
  FixModalParent();
  CPlatformThreadScope thread;
  return thread.Started() && EntryPing(product) == 0 ? JNI_TRUE : JNI_FALSE;
}
