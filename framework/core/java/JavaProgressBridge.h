// The Designer plug-in's progress monitor as a run's host callback: progress requests
// become the monitor's calls (beginTask, subTask, worked, done, isCanceled), the rest goes
// to the framework's default handling. A plug-in entry prepares the bridge on its thread;
// the run installs it in place of the product's callback.
#pragma once
#include <jni.h>

#include "core/hostui/HostUICallback.h"
#include "core/string/KRVString.h"

// The bridge record: the user pointer of the callback during a plug-in run.
struct JavaProgressBridge {
  JNIEnv* env = nullptr;
  jobject monitor = nullptr;  // null: every monitor call is skipped
  jclass monitorClass = nullptr;
  bool begun = false;
  CKRVString pendingTask;
  CKRVString pendingSubTask;
};

// The monitor the context object's getProgressMonitor gives (none when it is missing or
// throws).
void BindJavaProgress(JNIEnv* env, jobject context, JavaProgressBridge* bridge);
// The monitor the plug-in hands over itself (none when it is null).
void BindJavaProgressMonitor(JNIEnv* env, jobject monitor, JavaProgressBridge* bridge);

HUIVALUE JavaProgressCallback(uint16_t kind, HUIVALUE a, HUIVALUE b, void* bridge);

// The bridge a plug-in entry prepared on this thread for the run it starts; null otherwise.
JavaProgressBridge* PendingJavaProgress();

class CJavaProgressScope {
 public:
  explicit CJavaProgressScope(JavaProgressBridge* bridge);
  ~CJavaProgressScope();
  CJavaProgressScope(const CJavaProgressScope&) = delete;
  CJavaProgressScope& operator=(const CJavaProgressScope&) = delete;

 private:
  JavaProgressBridge* m_previous;
};
