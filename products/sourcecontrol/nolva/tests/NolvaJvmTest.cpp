// The Designer plug-in's natives through a real JVM: bound to the library's exports, the
// plug-in's class checking an element of a controlled database out; the comment dialog
// stand-in answering OK leaves the element checked out to the user, answering cancel
// leaves it as it was.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "HookFixture.h"
#include "jvm_harness.h"
#include "libloaderapi.h"

namespace {

constexpr char NOLVA_CLASS[] = "com/korvane/designer/nolva/Nolva";
constexpr char DIALOGS_CLASS[] = "com/korvane/designer/nolva/dialogs/NolvaDialogs";

class NolvaJvm : public HookFixture {
 protected:
  void SetUp() override {
    Start(KIT_TYPE_CLIENT);
    DbClose(rivov::testkit::CreateDatabase("names.nsf"));
  }
  // Nolva.checkOut in Java: the status's state and comment (state -1: not filled).
  std::pair<int, std::u16string> CheckOut(JNIEnv* env, NOTEID id) {
    jclass nolva = env->FindClass(NOLVA_CLASS);
    jmethodID checkOut = nolva
                             ? env->GetStaticMethodID(nolva, "checkOut",
                                                      "(Ljava/lang/String;I)Lcom/korvane/designer/nolva/Nolva$Status;")
                             : nullptr;
    if (!checkOut) return {-2, u16(jvmtest::TakeException(env))};
    jobject status =
        env->CallStaticObjectMethod(nolva, checkOut, jvmtest::NewString(env, u"orders.nsf"), static_cast<jint>(id));
    EXPECT_EQ(jvmtest::TakeException(env), "");
    if (!status) return {-3, u""};
    jclass cls = env->GetObjectClass(status);
    auto comment =
        static_cast<jstring>(env->GetObjectField(status, env->GetFieldID(cls, "comment", "Ljava/lang/String;")));
    return {env->GetIntField(status, env->GetFieldID(cls, "state", "I")),
            comment ? jvmtest::StringOf(env, comment) : u"<null>"};
  }
  // The dialog stand-in's answer, and how many dialogs it has shown.
  static void ScriptAnswer(JNIEnv* env, bool ok) {
    jclass dialogs = env->FindClass(DIALOGS_CLASS);
    env->CallStaticVoidMethod(dialogs, env->GetStaticMethodID(dialogs, "reset", "()V"));
    env->CallStaticVoidMethod(dialogs, env->GetStaticMethodID(dialogs, "scriptAnswer", "(Z)V"), ok);
  }
  static jsize Shown(JNIEnv* env) {
    jclass dialogs = env->FindClass(DIALOGS_CLASS);
    auto shown =
        static_cast<jlongArray>(env->CallStaticObjectMethod(dialogs, env->GetStaticMethodID(dialogs, "shown", "()[J")));
    return shown ? env->GetArrayLength(shown) : -1;
  }
  static std::u16string u16(const std::string& text) { return std::u16string(text.begin(), text.end()); }
};

TEST_F(NolvaJvm, ThePluginChecksAnElementOutThroughItsCommentDialog) {
  JNIEnv* env = jvmtest::Env();
  ASSERT_NE(env, nullptr) << jvmtest::Failure();
  HMODULE library = LoadLibraryW(u"ndbnolva.dll");
  ASSERT_NE(library, nullptr);
  // The plug-in's loader binds the natives its class uses to the library's exports.
  const std::pair<const char*, const char*> natives[] = {{"prepareNative", "(Ljava/lang/String;Ljava/lang/String;)V"},
                                                         {"checkOutInternal", "([I)V"},
                                                         {"getNoteStatusInternal", "(ILjava/lang/Object;)V"},
                                                         {"releaseNative", "()V"}};
  std::vector<JNINativeMethod> methods;
  for (const auto& [name, signature] : natives) {
    void* entry = reinterpret_cast<void*>(
        GetProcAddress(library, (std::string("Java_com_korvane_designer_nolva_Nolva_") + name).c_str()));
    ASSERT_NE(entry, nullptr) << name;
    methods.push_back({const_cast<char*>(name), const_cast<char*>(signature), entry});
  }
  ASSERT_TRUE(jvmtest::RegisterNatives(NOLVA_CLASS, methods));
  const NOTEID accepted = Unheld("Accepted");
  const NOTEID cancelled = Unheld("Cancelled");

  ScriptAnswer(env, true);
  EXPECT_EQ(CheckOut(env, accepted), (std::pair<int, std::u16string>{1, u""}));
  EXPECT_EQ(Shown(env), 1);
  EXPECT_EQ(Text(accepted, CHECK_OUT_OWNER_ITEM), ANN);

  ScriptAnswer(env, false);
  EXPECT_EQ(CheckOut(env, cancelled), (std::pair<int, std::u16string>{0, u""}));
  EXPECT_EQ(Shown(env), 1);
  EXPECT_EQ(Text(cancelled, CHECK_OUT_OWNER_ITEM), "");
}

}  // namespace
