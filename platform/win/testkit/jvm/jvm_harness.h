// A real JVM for tests of JNI entries: the installed JDK's libjvm, started once per test
// program with the program's compiled test classes (the plug-in stand-ins among them) on
// its class path. Tests register natives or load the library under test, then call Java.
#pragma once
#include <jni.h>

#include <string>
#include <vector>

namespace jvmtest {

// The JDK's folder: $JAVA_HOME when it has a JVM, else the JDK the build compiled with,
// else the system's default JDK; "" when none is found.
std::string JdkHome();

// The JVM, started on the first call with the class path the build gave the test program;
// the calling thread is attached. Null (with the reason in Failure()) when it cannot start.
JNIEnv* Env();
const std::string& Failure();

// Registers natives of a class; false (with the Java exception cleared) on failure.
bool RegisterNatives(const char* className, const std::vector<JNINativeMethod>& methods);
// Loads a shared library into the JVM (System.load), so its Java_ exports bind natives.
bool LoadLibrary(const std::string& path);

// Conversions for tests: UTF-16 text to and from Java strings.
jstring NewString(JNIEnv* env, const std::u16string& text);
std::u16string StringOf(JNIEnv* env, jstring text);
// The description of the pending exception (cleared), or "" when there is none.
std::string TakeException(JNIEnv* env);

// What a test kit RecordingProgressMonitor recorded, in order (UTF-16 units above 0x7F are
// cut to a byte; the calls the products make name files and titles of the tests' own).
std::vector<std::string> RecordedCalls(JNIEnv* env, jobject monitor);

}  // namespace jvmtest
