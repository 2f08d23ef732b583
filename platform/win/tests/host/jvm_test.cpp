// The real JVM: a Java class calls a native method that calls back static Java methods,
// with text (UTF-16 both ways) and an int array, and the plug-in's message box stand-in
// records the text it is given and answers from its script.
#include <gtest/gtest.h>

#include "jvm_harness.h"
#include "test_folder.h"

namespace {

// The native of HostSmoke.roundTrip, as a product entry would be written.
jstring JNICALL RoundTrip(JNIEnv* env, jclass smoke, jstring text, jintArray values) {
  // A static native gets its own class as the second argument, so describe is looked up there with
  // no FindClass. The signature reads as a String and an int array in, a String out, and must
  // match the Java method exactly.
  jmethodID describe = env->GetStaticMethodID(smoke, "describe", "(Ljava/lang/String;[I)Ljava/lang/String;");
  auto described = static_cast<jstring>(env->CallStaticObjectMethod(smoke, describe, text, values));
  // With a Java exception pending, few JNI calls are allowed. Returning at once lets Java throw it
  // in the caller, which never sees the null.
  if (env->ExceptionCheck()) return nullptr;

  jclass util = env->FindClass("com/korvane/designer/common/KorvaneUtil");
  // The conditional skips the method lookup when the class was not found, since that failure
  // already left an exception pending. Either failure ends in a null box, and the pending
  // exception goes back to Java with the return.
  jmethodID box = util ? env->GetStaticMethodID(util, "openGenericMessageBox", "(Ljava/lang/String;II)I") : nullptr;
  if (!box) return nullptr;
  // The two numbers come back in the test as the box's fields "first" and "second". The answer
  // must lie between 0 and 9, because it becomes one character by adding it to u'0': 6 gives u'6'.
  const jint answer = env->CallStaticIntMethod(util, box, described, 0x10, 4);
  // The answer travels back appended to the text.
  std::u16string result = jvmtest::StringOf(env, described) + u"/" + static_cast<char16_t>(u'0' + answer);
  return jvmtest::NewString(env, result);
}

class JvmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_ = jvmtest::Env();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use env_ without
    // checking it again.
    ASSERT_NE(env_, nullptr) << jvmtest::Failure();
  }
  // A class that is not found fails the test but does not stop it, and null is returned. Callers
  // must check for null before they look up methods on the result.
  jclass Class(const char* name) {
    jclass type = env_->FindClass(name);
    EXPECT_NE(type, nullptr) << jvmtest::TakeException(env_);
    return type;
  }
  JNIEnv* env_ = nullptr;
};

TEST_F(JvmTest, NativeCallsBackJavaWithTextAndNumbersAndTheBoxAnswersFromItsScript) {
  // The binding has to exist before Java calls roundTrip, or that call ends in an
  // UnsatisfiedLinkError. The casts are there because JNINativeMethod declares its name and
  // signature as plain char pointers.
  ASSERT_TRUE(jvmtest::RegisterNatives(
      "com/korvane/designer/testkit/HostSmoke",
      {{const_cast<char*>("roundTrip"), const_cast<char*>("(Ljava/lang/String;[I)Ljava/lang/String;"),
        reinterpret_cast<void*>(RoundTrip)}}));
  jclass util = Class("com/korvane/designer/common/KorvaneUtil");
  jclass smoke = Class("com/korvane/designer/testkit/HostSmoke");
  ASSERT_TRUE(util && smoke);
  env_->CallStaticVoidMethod(util, env_->GetStaticMethodID(util, "reset", "()V"));
  jintArray answers = env_->NewIntArray(1);
  const jint yes = 6;
  env_->SetIntArrayRegion(answers, 0, 1, &yes);
  env_->CallStaticVoidMethod(util, env_->GetStaticMethodID(util, "scriptAnswers", "([I)V"), answers);

  // Text beyond Latin-1 and beyond the basic plane, as UTF-16 with a surrogate pair.
  const std::u16string text = u"Änderung \u65E5\u672C \U0001F600";
  // 3 + 4 + 35 = 42 is the number expected after the colon in the described text.
  const jint numbers[] = {3, 4, 35};
  jintArray values = env_->NewIntArray(3);
  env_->SetIntArrayRegion(values, 0, 3, numbers);
  jmethodID run = env_->GetStaticMethodID(smoke, "run", "(Ljava/lang/String;[I)Ljava/lang/String;");
  auto result = static_cast<jstring>(env_->CallStaticObjectMethod(smoke, run, jvmtest::NewString(env_, text), values));
  // This comes before the result is read, because a call that threw has no usable return value.
  ASSERT_EQ(jvmtest::TakeException(env_), "");
  EXPECT_EQ(jvmtest::StringOf(env_, result), text + u":42/6");

  // The stand-in recorded the box.
  jmethodID boxes = env_->GetStaticMethodID(util, "boxes", "()[Lcom/korvane/designer/common/KorvaneUtil$Box;");
  auto recorded = static_cast<jobjectArray>(env_->CallStaticObjectMethod(util, boxes));
  // Fatal on purpose: reading element 0 of an empty array would raise a Java exception.
  ASSERT_EQ(env_->GetArrayLength(recorded), 1);
  jobject box = env_->GetObjectArrayElement(recorded, 0);
  jclass boxClass = env_->GetObjectClass(box);
  // The box was given the described text before the native appended the answer, so "/6" is absent
  // here although the result above has it.
  EXPECT_EQ(jvmtest::StringOf(env_, static_cast<jstring>(env_->GetObjectField(
                                        box, env_->GetFieldID(boxClass, "text", "Ljava/lang/String;")))),
            text + u":42");
  EXPECT_EQ(env_->GetIntField(box, env_->GetFieldID(boxClass, "first", "I")), 0x10);
  EXPECT_EQ(env_->GetIntField(box, env_->GetFieldID(boxClass, "second", "I")), 4);
}

TEST_F(JvmTest, StandInsOfThePlugInAreThereUnderItsNames) {
  struct Member {
    const char* className;
    const char* method;
    const char* signature;
    bool isStatic;
  } members[] = {
      {"com/korvane/designer/common/KorvaneUtil", "openGenericMessageBox", "(Ljava/lang/String;II)I", true},
      {"com/korvane/designer/nolva/dialogs/NolvaDialogs", "runCommentDialog", "(J)Z", true},
      {"com/korvane/designer/nolva/dialogs/CommentDialogInfo", "addIssueToAllIssues",
       "(Ljava/lang/String;Ljava/lang/String;I)V", false},
      {"com/korvane/designer/nolva/dialogs/CommentDialogInfo", "addIssueToSelectedIssues",
       "(Ljava/lang/String;Ljava/lang/String;I)V", false},
      {"org/eclipse/core/runtime/IProgressMonitor", "beginTask", "(Ljava/lang/String;I)V", false},
      {"org/eclipse/core/runtime/IProgressMonitor", "isCanceled", "()Z", false},
      {"com/korvane/designer/testkit/StubContext", "getReplicaId", "()Ljava/lang/String;", false},
      {"com/korvane/designer/testkit/StubContext", "getProgressMonitor", "()Lorg/eclipse/core/runtime/IProgressMonitor;",
       false},
  };
  for (const auto& m : members) {
    SCOPED_TRACE(std::string(m.className) + "." + m.method);
    jclass type = Class(m.className);
    if (!type) continue;
    // JNI looks up static and instance methods by separate functions, and the wrong one finds
    // nothing. The lookup thus checks isStatic as well as name and signature, without calling the
    // method.
    jmethodID id = m.isStatic ? env_->GetStaticMethodID(type, m.method, m.signature)
                              : env_->GetMethodID(type, m.method, m.signature);
    EXPECT_NE(id, nullptr) << jvmtest::TakeException(env_);
  }
}

TEST_F(JvmTest, LoadsLibrariesIntoTheJvm) {
  EXPECT_TRUE(jvmtest::LoadLibrary(ProgramBeside("libwin.so")));
  // A library that cannot be loaded is reported by a false result, not by an exception left for
  // the caller.
  EXPECT_FALSE(jvmtest::LoadLibrary(ProgramBeside("libnosuchlibrary.so")));
  EXPECT_EQ(jvmtest::TakeException(env_), "");  // the failure's exception was cleared
}

}  // namespace
