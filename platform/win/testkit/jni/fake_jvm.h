// A fake Java environment for unit tests of JNI entry points: a JNIEnv whose function
// table works on C++ stand-ins for Java strings, arrays, classes, objects, fields and
// methods, and records which JNI functions were called, in order.
#pragma once
#include <jni.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace win::jni {

class FakeJvm;

// A Java method: receives the object (null for static methods) and the arguments in
// signature order; returns the result (ignored for void methods).
using Method = std::function<jvalue(FakeJvm& jvm, jobject self, const std::vector<jvalue>& args)>;

class FakeJvm {
 public:
  FakeJvm();
  ~FakeJvm();
  FakeJvm(const FakeJvm&) = delete;
  FakeJvm& operator=(const FakeJvm&) = delete;

  JNIEnv* env();

  // Classes ("com/korvane/designer/common/KorvaneUtil"), their methods and instances.
  // "java/lang/String" exists from the start; FindClass fails for undefined names.
  jclass DefineClass(std::string_view name);
  void DefineMethod(jclass cls, std::string_view name, std::string_view signature, Method method);
  jobject NewInstance(jclass cls);

  // Values as the Java side would pass them.
  jstring NewString(std::u16string_view text);
  jintArray NewIntArray(const std::vector<jint>& values);
  jobjectArray NewObjectArray(jclass elementClass, const std::vector<jobject>& elements);

  // Reading back what native code produced.
  std::u16string StringValue(jobject string) const;
  std::vector<jint> IntArrayValue(jobject array) const;
  std::vector<jobject> ObjectArrayValue(jobject array) const;
  bool IsString(jobject object) const;

  // Instance fields by name, whatever their type.
  void SetField(jobject object, std::string_view name, jvalue value);
  jvalue Field(jobject object, std::string_view name) const;

  // Exceptions: a method may raise one; native code sees it through ExceptionCheck.
  void Raise(std::string_view className);
  bool ExceptionPending() const { return !pendingException_.empty(); }
  const std::string& PendingException() const { return pendingException_; }

  // The JNI functions called so far, by name, in order.
  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

  // String characters and array elements handed out and not yet released.
  int OutstandingBuffers() const { return outstanding_; }
  int GlobalReferences() const { return globalReferences_; }

  struct Object;
  struct MemberId;

 private:
  struct Table;
  friend struct Table;

  Object* Add(std::unique_ptr<Object> object);
  Object* ObjectOf(jobject object) const;

  struct EnvHolder {
    JNIEnv_ env;
    FakeJvm* owner;
  };

  EnvHolder holder_;
  std::deque<std::unique_ptr<Object>> objects_;
  std::deque<std::unique_ptr<MemberId>> members_;
  std::map<std::string, Object*, std::less<>> classes_;
  std::vector<std::string> calls_;
  std::string pendingException_;
  int outstanding_ = 0;
  int globalReferences_ = 0;
};

}  // namespace win::jni
