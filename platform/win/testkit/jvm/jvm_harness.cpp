// The JVM is loaded with dlopen from the JDK's lib/server folder, so test programs need no
// link-time path to it. One JVM per process: the JNI invocation interface allows no more.
#include "jvm_harness.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

// Set by the build: the JDK it compiled the test classes with, and their folder.
#ifndef JVM_TEST_JDK_HOME
#define JVM_TEST_JDK_HOME ""
#endif
#ifndef JVM_TEST_CLASS_PATH
#define JVM_TEST_CLASS_PATH ""
#endif

namespace jvmtest {
namespace {

using CreateJavaVm = jint (*)(JavaVM**, void**, void*);

// Start fills vm or failure on the starter thread, inside call_once, so a failed start is final:
// later Env calls return null without a second try.
struct State {
  std::once_flag started;
  JavaVM* vm = nullptr;
  std::string failure;
};

State& TheState() {
  static auto* state = new State;  // the JVM is never destroyed: it cannot be started again
  return *state;
}

std::string LibJvm(const std::string& home) { return home + "/lib/server/libjvm.so"; }

// The JVM's stack guard needs the primordial thread's stack untouched, so it starts on a
// thread of its own.
void Start(State& state) {
  const std::string home = JdkHome();
  if (home.empty()) {
    state.failure = "no JDK found (set JAVA_HOME)";
    return;
  }
  // RTLD_GLOBAL lets libraries loaded later resolve JNI symbols against this libjvm.
  void* library = dlopen(LibJvm(home).c_str(), RTLD_NOW | RTLD_GLOBAL);
  auto* create = library ? reinterpret_cast<CreateJavaVm>(dlsym(library, "JNI_CreateJavaVM")) : nullptr;
  if (!create) {
    state.failure = "cannot load " + LibJvm(home) + ": " + (dlerror() ? dlerror() : "no JNI_CreateJavaVM");
    return;
  }
  // A named string, because the option holds only a pointer into its buffer, which must live until
  // create returns.
  std::string classPath = "-Djava.class.path=" + std::string(JVM_TEST_CLASS_PATH);
  JavaVMOption options[] = {{classPath.data(), nullptr}, {const_cast<char*>("-Xrs"), nullptr},
                            {const_cast<char*>("-Djava.awt.headless=true"), nullptr}};
  // The 3 must match the options array; JNI_FALSE makes the start fail on an option the JVM does
  // not know.
  JavaVMInitArgs arguments{JNI_VERSION_10, 3, options, JNI_FALSE};
  JNIEnv* env = nullptr;
  // This env is valid only on the starter thread, so it is dropped, and Env attaches its caller to
  // get one.
  if (create(&state.vm, reinterpret_cast<void**>(&env), &arguments) != JNI_OK) {
    // Env judges success by vm alone, so it must be null here whatever the failed call left in it.
    state.vm = nullptr;
    state.failure = "JNI_CreateJavaVM failed";
  }
}

}  // namespace

// A candidate counts only if libjvm.so exists under it, so a JAVA_HOME without one falls through
// to the next.
std::string JdkHome() {
  namespace fs = std::filesystem;
  std::vector<std::string> candidates;
  if (const char* home = std::getenv("JAVA_HOME")) candidates.push_back(home);
  candidates.push_back(JVM_TEST_JDK_HOME);
  std::error_code error;
  // Follows the symlinks: if they end at /usr/lib/jvm/x/bin/javac, two parent steps give
  // /usr/lib/jvm/x. With the error code, a missing javac is skipped instead of throwing.
  const fs::path javac = fs::canonical("/usr/bin/javac", error);
  if (!error) candidates.push_back(javac.parent_path().parent_path().string());
  candidates.push_back("/usr/lib/jvm/default-java");
  // An empty entry would probe /lib/server/libjvm.so at the file system's root, so it is skipped.
  for (const auto& home : candidates)
    if (!home.empty() && fs::exists(LibJvm(home), error)) return home;
  return "";
}

JNIEnv* Env() {
  auto& state = TheState();
  std::call_once(state.started, [&] {
    pthread_t starter;
    pthread_create(&starter, nullptr, [](void* s) -> void* {
      Start(*static_cast<State*>(s));
      return nullptr;
    }, &state);
    // The join keeps other first callers waiting in call_once until vm or failure is set.
    pthread_join(starter, nullptr);
  });
  if (!state.vm) return nullptr;
  JNIEnv* env = nullptr;
  // Attaching a thread that is already attached just returns its env, so Env may be called
  // repeatedly.
  if (state.vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
  return env;
}

// Does not start the JVM, so it is empty until an Env call has tried.
const std::string& Failure() { return TheState().failure; }

bool RegisterNatives(const char* className, const std::vector<JNINativeMethod>& methods) {
  JNIEnv* env = Env();
  if (!env) return false;
  jclass type = env->FindClass(className);
  const bool registered =
      type && env->RegisterNatives(type, methods.data(), static_cast<jint>(methods.size())) == JNI_OK;
  // A failed lookup or registration leaves a Java exception pending, which would spoil the
  // caller's next JNI call.
  if (!registered) env->ExceptionClear();
  if (type) env->DeleteLocalRef(type);
  return registered;
}

bool LoadLibrary(const std::string& path) {
  JNIEnv* env = Env();
  if (!env) return false;
  jclass system = env->FindClass("java/lang/System");
  jmethodID load = system ? env->GetStaticMethodID(system, "load", "(Ljava/lang/String;)V") : nullptr;
  if (!load) {
    env->ExceptionClear();
    return false;
  }
  jstring name = env->NewStringUTF(path.c_str());
  env->CallStaticVoidMethod(system, load, name);
  env->DeleteLocalRef(name);
  env->DeleteLocalRef(system);
  // A failed load shows only as a pending exception, such as the one System.load throws for a
  // relative path; its text is dropped here.
  return TakeException(env).empty();
}

jstring NewString(JNIEnv* env, const std::u16string& text) {
  return env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
}

std::vector<std::string> RecordedCalls(JNIEnv* env, jobject monitor) {
  jmethodID recorded = env->GetMethodID(env->GetObjectClass(monitor), "recorded", "()[Ljava/lang/String;");
  auto calls = static_cast<jobjectArray>(env->CallObjectMethod(monitor, recorded));
  std::vector<std::string> out;
  for (jsize i = 0; calls && i < env->GetArrayLength(calls); ++i) {
    const std::u16string call = StringOf(env, static_cast<jstring>(env->GetObjectArrayElement(calls, i)));
    out.emplace_back(call.begin(), call.end());
  }
  return out;
}

std::u16string StringOf(JNIEnv* env, jstring text) {
  if (!text) return u"";
  const jsize length = env->GetStringLength(text);
  // The characters need not end in a zero, so the copy uses the length, and it is made before the
  // release ends the pointer's life.
  const jchar* chars = env->GetStringChars(text, nullptr);
  std::u16string result(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length));
  env->ReleaseStringChars(text, chars);
  return result;
}

std::string TakeException(JNIEnv* env) {
  jthrowable thrown = env->ExceptionOccurred();
  if (!thrown) return "";
  // Cleared first, because toString must not be called with an exception pending.
  env->ExceptionClear();
  jclass type = env->GetObjectClass(thrown);
  jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
  auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
  // toString may throw as well; its text is then null and the fallback "exception" keeps the
  // result non-empty, which LoadLibrary's check relies on.
  env->ExceptionClear();
  const char* utf = text ? env->GetStringUTFChars(text, nullptr) : nullptr;
  std::string description = utf ? utf : "exception";
  if (utf) env->ReleaseStringUTFChars(text, utf);
  return description;
}

}  // namespace jvmtest
