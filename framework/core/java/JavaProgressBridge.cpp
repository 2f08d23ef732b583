// The progress bridge: each request kind as the monitor's method, looked up by name and
// signature; a missing method is skipped, and Java exceptions never outlive a call.
#include "core/java/JavaProgressBridge.h"

#include "core/java/JavaStrings.h"
#include "rivov/status.h"

namespace {

// Turns host progress requests into calls on a Java monitor object. A bind function stores the
// environment and monitor in a bridge, which the callback then receives as its user pointer.
// Titles that come before the range request wait in the bridge until beginTask is called; later
// ones are sent at once. The scope class publishes a bridge in this thread-local pointer for code
// on the same thread to pick up.
thread_local JavaProgressBridge* t_pending = nullptr;

constexpr char kMonitorGetter[] = "getProgressMonitor";

// The context's public method of that name without arguments, whatever type it returns
// (found through reflection); null, exception cleared, when there is none.
jmethodID FindGetter(JNIEnv* env, jobject object, const char* name) {
  // GetMethodID needs the return type in its signature, which is unknown here, so Class.getMethod
  // finds the method by name. Each step runs only if the one before it gave a result.
  jclass classType = env->FindClass("java/lang/Class");
  jmethodID getMethod = classType ? env->GetMethodID(classType, "getMethod",
                                                     "(Ljava/lang/String;[Ljava/lang/Class;)Ljava/lang/reflect/Method;")
                                  : nullptr;
  jstring methodName = getMethod ? env->NewStringUTF(name) : nullptr;
  jobject method = methodName ? env->CallObjectMethod(env->GetObjectClass(object), getMethod, methodName, nullptr)
                              : nullptr;
  if (env->ExceptionCheck() || !method) {
    env->ExceptionClear();
    return nullptr;
  }
  return env->FromReflectedMethod(method);
}

// The monitor's method, or null (exception cleared) when it has none.
jmethodID MonitorMethod(JavaProgressBridge& bridge, const char* name, const char* signature) {
  if (!bridge.monitor) return nullptr;
  // JNI does not allow a method lookup while an exception is pending; the second clear removes the
  // NoSuchMethodError of a failed lookup.
  bridge.env->ExceptionClear();
  jmethodID method = bridge.env->GetMethodID(bridge.monitorClass, name, signature);
  bridge.env->ExceptionClear();
  return method;
}

// Calls a void method with the arguments given; skipped when the method is missing.
template <typename... Args>
void CallVoid(JavaProgressBridge& bridge, const char* name, const char* signature, Args... args) {
  jmethodID method = MonitorMethod(bridge, name, signature);
  if (!method) return;
  bridge.env->CallVoidMethod(bridge.monitor, method, args...);
  bridge.env->ExceptionClear();
}

void CallWithText(JavaProgressBridge& bridge, const char* name, const CKRVString& text) {
  jstring value = StringToJString(bridge.env, text);
  CallVoid(bridge, name, "(Ljava/lang/String;)V", value);
  // Local references otherwise last until the native entry returns to Java, and one run can send
  // many texts.
  if (value) bridge.env->DeleteLocalRef(value);
}

bool IsCanceled(JavaProgressBridge& bridge) {
  jmethodID method = MonitorMethod(bridge, "isCanceled", "()Z");
  if (!method) return false;
  const jboolean canceled = bridge.env->CallBooleanMethod(bridge.monitor, method);
  const bool failed = bridge.env->ExceptionCheck();
  bridge.env->ExceptionClear();
  // After an exception the returned value means nothing, so a throwing isCanceled counts as not
  // cancelled.
  return !failed && canceled;
}

CKRVString TextOf(HUIVALUE value) {
  const char* text = reinterpret_cast<const char*>(value);
  return CKRVString(text ? text : "");
}

// Sends the held texts, the sub-task after beginTask. With "Copy" and "Views" held and a total of
// 40, the monitor gets beginTask("Copy", 40), then subTask("Views").
void BeginTask(JavaProgressBridge& bridge, HUIVALUE total) {
  jstring name = StringToJString(bridge.env, bridge.pendingTask);
  CallVoid(bridge, "beginTask", "(Ljava/lang/String;I)V", name, static_cast<jint>(total));
  if (name) bridge.env->DeleteLocalRef(name);
  if (!bridge.pendingSubTask.IsEmpty()) CallWithText(bridge, "subTask", bridge.pendingSubTask);
  bridge.begun = true;
}

// Before beginTask a newer title replaces the held one, so only the last reaches the monitor.
void TakeTaskName(JavaProgressBridge& bridge, HUIVALUE title) {
  if (bridge.begun) {
    CallWithText(bridge, "setTaskName", TextOf(title));
  } else {
    bridge.pendingTask = TextOf(title);
  }
}

}  // namespace

void BindJavaProgress(JNIEnv* env, jobject context, JavaProgressBridge* bridge) {
  bridge->env = env;
  jmethodID getter = context ? FindGetter(env, context, kMonitorGetter) : nullptr;
  // Without a getter the monitor stays null; the bridge still works as a callback, with its
  // monitor calls skipped.
  if (!getter) return;
  jobject monitor = env->CallObjectMethod(context, getter);
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return;
  }
  BindJavaProgressMonitor(env, monitor, bridge);
}

void BindJavaProgressMonitor(JNIEnv* env, jobject monitor, JavaProgressBridge* bridge) {
  bridge->env = env;
  if (!monitor) return;
  // The reference is stored as given, with no global reference made, so a local one limits the
  // bridge to this thread and the current Java call.
  bridge->monitor = monitor;
  bridge->monitorClass = env->GetObjectClass(monitor);
}

HUIVALUE JavaProgressCallback(uint16_t kind, HUIVALUE a, HUIVALUE b, void* user) {
  auto& bridge = *static_cast<JavaProgressBridge*>(user);
  switch (kind) {
    case HUI_PROGRESS_OPEN:
      TakeTaskName(bridge, b);
      // The bridge's address serves as the non-zero answer to the open request.
      return reinterpret_cast<HUIVALUE>(&bridge);
    case HUI_PROGRESS_RANGE:
      BeginTask(bridge, b);
      return 0;
    case HUI_PROGRESS_STEP:
      CallVoid(bridge, "worked", "(I)V", static_cast<jint>(1));
      return 0;
    case HUI_PROGRESS_TEXT1:
      TakeTaskName(bridge, b);
      return 0;
    case HUI_PROGRESS_TEXT2:
      if (bridge.begun) {
        CallWithText(bridge, "subTask", TextOf(b));
      } else {
        bridge.pendingSubTask = TextOf(b);
      }
      return 0;
    case HUI_PROGRESS_CLOSE:
      CallVoid(bridge, "done", "()V");
      return 0;
    case HUI_CHECK_BREAK:
      // A cancelled monitor is reported as a status, and it is up to the requester to stop.
      return IsCanceled(bridge) ? STATUS_STOPPED : 0;
    default:
      return DefaultHostUICallback(kind, a, b);
  }
}

JavaProgressBridge* PendingJavaProgress() { return t_pending; }

// The earlier pointer is saved before it is replaced, so nested scopes restore each other's bridge
// when they end in reverse order.
CJavaProgressScope::CJavaProgressScope(JavaProgressBridge* bridge) : m_previous(t_pending) { t_pending = bridge; }

CJavaProgressScope::~CJavaProgressScope() { t_pending = m_previous; }
