// The host callback of the plug-in's entries: the framework's message boxes are shown by
// the plug-in's Java utility class; the rest is the framework's default handling.
#pragma once
#include <jni.h>

#include "core/hostui/HostUICallback.h"

// The plug-in's utility class and its box method ("(text, box type, to-all buttons) -> result").
constexpr char JAVA_UTIL_CLASS[] = "com/korvane/designer/common/KorvaneUtil";
constexpr char JAVA_MESSAGE_BOX_METHOD[] = "openGenericMessageBox";
constexpr char JAVA_MESSAGE_BOX_SIGNATURE[] = "(Ljava/lang/String;II)I";

// Handles one request on the thread of the Java call whose environment `env` is. Without
// the utility class a box is shown by the framework instead.
HUIVALUE JavaHostUICallback(JNIEnv* env, uint16_t kind, HUIVALUE a, HUIVALUE b);
// The same as a callback with data, the environment being the data.
HUIVALUE JavaHostUICallbackWithEnv(uint16_t kind, HUIVALUE a, HUIVALUE b, void* env);

// Forgets the utility class and method found through `env`'s JVM (releasing the class's
// global reference), for a library whose Java side goes away; the next box looks again.
void ForgetJavaUtilClass(JNIEnv* env);

// Calls through the environment's va_list forms.
void CallJavaVoidMethod(JNIEnv* env, jobject object, jmethodID method, ...);
jint CallJavaStaticIntMethod(JNIEnv* env, jclass cls, jmethodID method, ...);
