// The plug-in's entries of a product, on a platform thread for the length of the call.
#include "core/entry/java/ProductJavaEntry.h"

#include "core/java/DesignerDatabase.h"
#include "core/java/JavaIdTable.h"
#include "core/java/JavaStrings.h"
#include "rivov/idtable.h"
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

// What every plug-in call does around its work: the library's module state, the parent
// window and a platform thread. False when the thread did not start (nothing ran).
template <typename Work>
bool CallForPlugIn(const ProductEntryDescriptor& product, Work work) {
  CEntryScope entry(product.installServices);
  FixModalParent();
  CPlatformThreadScope thread;
  if (!thread.Started()) return false;
  work();
  return true;
}

// The bracket the invoke forms share: the database named by `readName` resolved and
// handed to `run`. False when it was not resolved.
template <typename ReadName, typename Run>
bool RunForPlugIn(const ProductEntryDescriptor& product, ReadName readName, Run run) {
  bool resolved = false;
  CallForPlugIn(product, [&] {
    DesignerDatabaseName name;
    readName(name);
    CKRVString path;
    if (ResolveDesignerDatabasePath(name.server, name.file, name.replicaId, &path) != 0) return;
    resolved = true;
    run(path.GetText());
  });
  return resolved;
}

// A run through the frame whose result block becomes `answer`.
auto RunWithAnswer(const ProductEntryDescriptor& product, NOTEID noteId, CKRVString* answer) {
  return [&product, noteId, answer](const char* path) {
    ProductResult result;
    RunProductFrame(product, path, noteId, &result);
    TakeTextResult(&result, answer);
  };
}

// The three strings that name the database.
auto ReadStrings(JNIEnv* env, jstring server, jstring filePath, jstring replicaId) {
  return [=](DesignerDatabaseName& name) {
    JStringToString(name.server, env, server);
    JStringToString(name.file, env, filePath);
    JStringToString(name.replicaId, env, replicaId);
  };
}

// The answer to Java: an empty text by the UTF-8 constructor, as the plug-in always had it.
jstring AnswerString(JNIEnv* env, const CKRVString& answer) {
  return answer.IsEmpty() ? env->NewStringUTF("") : StringToJString(env, answer);
}

}  // namespace

jstring InvokeProduct(const ProductEntryDescriptor& product, JNIEnv* env, jstring server, jstring filePath,
                      jstring replicaId, NOTEID noteId) {
  CKRVString answer;
  RunForPlugIn(product, ReadStrings(env, server, filePath, replicaId), RunWithAnswer(product, noteId, &answer));
  return AnswerString(env, answer);
}

jstring InvokeProductWithSelection(const ProductEntryDescriptor& product, JNIEnv* env, jstring server,
                                   jstring filePath, jstring replicaId, jintArray noteIds) {
  RunForPlugIn(product, ReadStrings(env, server, filePath, replicaId), [&](const char* path) {
    JavaIntArrayRef ids(env, noteIds);
    const DHANDLE table = BuildIdTableFromArray(ids);
    RunProductFrameOnSelection(product, path, table);
    if (table) IdTableDestroy(table);
  });
  return AnswerString(env, CKRVString());
}

jstring InvokeProductWithContext(const ProductEntryDescriptor& product, JNIEnv* env, jobject context) {
  auto readName = [&](DesignerDatabaseName& name) {
    CallStringGetter(name.server, env, context, "getServer");
    CallStringGetter(name.file, env, context, "getDbName");
    CallStringGetter(name.replicaId, env, context, "getReplicaId");
  };
  CKRVString answer;
  if (!RunForPlugIn(product, readName, RunWithAnswer(product, 0, &answer))) return nullptr;
  return AnswerString(env, answer);
}

jstring InvokeProductOnContext(const ProductEntryDescriptor& product, JNIEnv* env, jobject context,
                               ProductContextWorkProc work) {
  CallForPlugIn(product, [&] { RunProductBracket(product, [&] { return work(env, context); }); });
  return AnswerString(env, CKRVString());
}

jstring CallProductOnContext(const ProductEntryDescriptor& product, JNIEnv* env, jobject context,
                             ProductContextWorkProc work) {
  CallForPlugIn(product, [&] { work(env, context); });
  return AnswerString(env, CKRVString());
}

jboolean PrepareProduct(const ProductEntryDescriptor& product) {
  bool answered = false;
  CallForPlugIn(product, [&] { answered = EntryPing(product) == 0; });
  return answered ? JNI_TRUE : JNI_FALSE;
}
