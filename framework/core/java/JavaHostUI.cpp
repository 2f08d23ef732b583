// Message boxes through the plug-in's Java utility class. The class is kept as a global
// reference once found, so that it outlives the Java call that found it.
#include "core/java/JavaHostUI.h"

#include <cstdarg>
#include <mutex>

#include "core/java/JavaStrings.h"

namespace {

struct JavaUtilCache {
  std::mutex lock;
  jclass utilClass = nullptr;
  jmethodID messageBox = nullptr;
};

JavaUtilCache& TheJavaUtilCache() {
  static auto* cache = new JavaUtilCache;  // kept for the life of the library
  return *cache;
}

// Finds the class and method on first use; a failed lookup is tried again next time and
// leaves no Java exception pending.
bool LookUpJavaUtil(JNIEnv* env, jclass* cls, jmethodID* method) {
  JavaUtilCache& cache = TheJavaUtilCache();
  std::lock_guard guard(cache.lock);
  if (!cache.utilClass) {
    jclass local = env->FindClass(JAVA_UTIL_CLASS);
    jmethodID found = local ? env->GetStaticMethodID(local, JAVA_MESSAGE_BOX_METHOD, JAVA_MESSAGE_BOX_SIGNATURE) : nullptr;
    if (found) {
      cache.utilClass = static_cast<jclass>(env->NewGlobalRef(local));
      cache.messageBox = found;
    }
    if (local) env->DeleteLocalRef(local);
    if (!found) {
      env->ExceptionClear();
      return false;
    }
  }
  *cls = cache.utilClass;
  *method = cache.messageBox;
  return true;
}

HUIVALUE JavaMessageBox(JNIEnv* env, uint16_t kind, HUIVALUE a, HUIVALUE b) {
  jclass cls = nullptr;
  jmethodID method = nullptr;
  if (!LookUpJavaUtil(env, &cls, &method)) return DefaultHostUICallback(kind, a, b);
  const char* text = reinterpret_cast<const char*>(a);
  jstring javaText = StringToJString(env, CKRVString(text ? text : ""));
  const uint32_t style = static_cast<uint32_t>(b);
  const jint answer = CallJavaStaticIntMethod(env, cls, method, javaText, static_cast<jint>(style & HUI_BOX_TYPE_MASK),
                                              static_cast<jint>(style & HUI_BOX_EXTENSION_MASK));
  env->DeleteLocalRef(javaText);
  return static_cast<uint16_t>(answer);
}

}  // namespace

void ForgetJavaUtilClass(JNIEnv* env) {
  JavaUtilCache& cache = TheJavaUtilCache();
  std::lock_guard guard(cache.lock);
  if (cache.utilClass) env->DeleteGlobalRef(cache.utilClass);
  cache.utilClass = nullptr;
  cache.messageBox = nullptr;
}

HUIVALUE JavaHostUICallback(JNIEnv* env, uint16_t kind, HUIVALUE a, HUIVALUE b) {
  switch (kind) {
    case HUI_LOG:
      if (static_cast<uint16_t>(a) >= HUI_LEVEL_WARNING) SendHostUI(HUI_MESSAGE_BOX, b, HUI_BOX_OK);
      return 0;
    case HUI_MESSAGE_BOX:
    case HUI_MESSAGE_BOX_ALL:
      return JavaMessageBox(env, kind, a, b);
    default:
      return DefaultHostUICallback(kind, a, b);
  }
}

HUIVALUE JavaHostUICallbackWithEnv(uint16_t kind, HUIVALUE a, HUIVALUE b, void* env) {
  return JavaHostUICallback(static_cast<JNIEnv*>(env), kind, a, b);
}

void CallJavaVoidMethod(JNIEnv* env, jobject object, jmethodID method, ...) {
  va_list arguments;
  va_start(arguments, method);
  env->CallVoidMethodV(object, method, arguments);
  va_end(arguments);
}

jint CallJavaStaticIntMethod(JNIEnv* env, jclass cls, jmethodID method, ...) {
  va_list arguments;
  va_start(arguments, method);
  const jint result = env->CallStaticIntMethodV(cls, method, arguments);
  va_end(arguments);
  return result;
}
