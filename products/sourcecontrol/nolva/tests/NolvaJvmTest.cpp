// The Designer plug-in's natives through a real JVM: bound to the library's exports, the
// plug-in's class checking an element of a controlled database out; the comment dialog
// stand-in entering a comment and answering OK leaves the element checked out to the user
// with that comment, answering cancel leaves it as it was. The plug-in's entry into the
// main window, and its question whether the hook is there.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "HookFixture.h"
#include "jvm_harness.h"
#include "libloaderapi.h"
#include "nolva/mainwindow/MainWindowIds.h"

namespace {

constexpr char NOLVA_CLASS[] = "com/korvane/designer/nolva/Nolva";
constexpr char DIALOGS_CLASS[] = "com/korvane/designer/nolva/dialogs/NolvaDialogs";
constexpr char INFO_CLASS[] = "com/korvane/designer/nolva/dialogs/CommentDialogInfo";
constexpr char GUI_CLASS[] = "com/korvane/designer/nolva/NolvaGui";
// Used both to register the native and to look the method up, so the two cannot drift apart. It
// takes three strings and an int and returns a string.
constexpr char INVOKE_SIGNATURE[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)Ljava/lang/String;";

// The helpers turn JNI failures into values a test can compare, so a failed expectation shows what
// went wrong in Java.
class NolvaJvm : public HookFixture {
 protected:
  void SetUp() override {
    Start(KIT_TYPE_CLIENT);
    DbClose(rivov::testkit::CreateDatabase("names.nsf"));
  }
  // Nolva.checkOut in Java: the status's state and comment (state -1: not filled).
  std::pair<int, std::u16string> CheckOut(JNIEnv* env, NOTEID id) {
    // Negative states tell the failures apart: -2 means the class or method was not found, with
    // the Java exception as the text, and -3 means the call returned no status object. A state of
    // -1 comes from Java itself.
    jclass nolva = env->FindClass(NOLVA_CLASS);
    jmethodID checkOut = nolva
                             ? env->GetStaticMethodID(nolva, "checkOut",
                                                      "(Ljava/lang/String;I)Lcom/korvane/designer/nolva/Nolva$Status;")
                             : nullptr;
    if (!checkOut) return {-2, u16(jvmtest::TakeException(env))};
    jobject status =
        env->CallStaticObjectMethod(nolva, checkOut, jvmtest::NewString(env, u"orders.nsf"), static_cast<jint>(id));
    // Taken before any further JNI call, because most of them may not be made while an exception
    // is pending.
    EXPECT_EQ(jvmtest::TakeException(env), "");
    if (!status) return {-3, u""};
    jclass cls = env->GetObjectClass(status);
    auto comment =
        static_cast<jstring>(env->GetObjectField(status, env->GetFieldID(cls, "comment", "Ljava/lang/String;")));
    // A null field becomes "<null>", so it cannot be mistaken for the empty comment expected after
    // a cancel.
    return {env->GetIntField(status, env->GetFieldID(cls, "state", "I")),
            comment ? jvmtest::StringOf(env, comment) : u"<null>"};
  }
  // The dialog stand-in's answer and the comment it enters (none when null), and how many
  // dialogs it has shown.
  static void ScriptAnswer(JNIEnv* env, bool ok, const char16_t* comment = nullptr) {
    jclass dialogs = env->FindClass(DIALOGS_CLASS);
    // Clears what the last script left, including the count of dialogs shown. That is why Shown is
    // 1 after each of the two check-outs and not 2 after the second.
    env->CallStaticVoidMethod(dialogs, env->GetStaticMethodID(dialogs, "reset", "()V"));
    env->CallStaticVoidMethod(dialogs, env->GetStaticMethodID(dialogs, "scriptAnswer", "(Z)V"), ok);
    env->CallStaticVoidMethod(dialogs, env->GetStaticMethodID(dialogs, "scriptComment", "(Ljava/lang/String;)V"),
                              comment ? jvmtest::NewString(env, comment) : nullptr);
  }
  // Binds natives of `cls` to the library's exports named `prefix` + name.
  static void Bind(HMODULE library, const char* cls, const std::string& prefix,
                   const std::vector<std::pair<const char*, const char*>>& natives) {
    // Joins prefix and name to get the export, so "prepareNative" is looked up as
    // "Java_com_korvane_designer_nolva_Nolva_prepareNative". The signatures must match the Java
    // declarations, or registering fails.
    std::vector<JNINativeMethod> methods;
    for (const auto& [name, signature] : natives) {
      void* entry = reinterpret_cast<void*>(GetProcAddress(library, (prefix + name).c_str()));
      ASSERT_NE(entry, nullptr) << name;
      // JNINativeMethod has plain char pointers, hence the casts. Only pointers are stored, so the
      // names and signatures must outlive the registration below; the literals the tests pass do.
      methods.push_back({const_cast<char*>(name), const_cast<char*>(signature), entry});
    }
    ASSERT_TRUE(jvmtest::RegisterNatives(cls, methods));
  }
  static jsize Shown(JNIEnv* env) {
    jclass dialogs = env->FindClass(DIALOGS_CLASS);
    auto shown =
        static_cast<jlongArray>(env->CallStaticObjectMethod(dialogs, env->GetStaticMethodID(dialogs, "shown", "()[J")));
    // -1 stands for no array at all, which 0 dialogs would hide.
    return shown ? env->GetArrayLength(shown) : -1;
  }
  // Widens byte by byte without decoding, which is right for ASCII text only.
  static std::u16string u16(const std::string& text) { return std::u16string(text.begin(), text.end()); }
};

TEST_F(NolvaJvm, ThePluginChecksAnElementOutThroughItsCommentDialog) {
  JNIEnv* env = jvmtest::Env();
  ASSERT_NE(env, nullptr) << jvmtest::Failure();
  HMODULE library = LoadLibraryW(u"ndbnolva.dll");
  ASSERT_NE(library, nullptr);
  // The plug-in's loader binds the natives its classes use to the library's exports.
  Bind(library, NOLVA_CLASS, "Java_com_korvane_designer_nolva_Nolva_",
       {{"prepareNative", "(Ljava/lang/String;Ljava/lang/String;)V"},
        {"checkOutInternal", "([I)V"},
        {"getNoteStatusInternal", "(ILjava/lang/Object;)V"},
        {"releaseNative", "()V"}});
  Bind(library, INFO_CLASS, "Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_",
       {{"setComment", "(Ljava/lang/String;)V"}});
  // Two elements, so that the cancelled check-out starts from one the accepted check-out has not
  // touched.
  const NOTEID accepted = Unheld("Accepted");
  const NOTEID cancelled = Unheld("Cancelled");

  ScriptAnswer(env, true, u"Taking it over");
  EXPECT_EQ(CheckOut(env, accepted), (std::pair<int, std::u16string>{1, u"Taking it over"}));
  EXPECT_EQ(Shown(env), 1);
  // Read from the element itself, so the state reported to Java is backed by the database.
  EXPECT_EQ(Text(accepted, CHECK_OUT_OWNER_ITEM), ANN);

  ScriptAnswer(env, false);
  EXPECT_EQ(CheckOut(env, cancelled), (std::pair<int, std::u16string>{0, u""}));
  // The dialog must have appeared here too; otherwise a check-out that failed before asking would
  // look the same as a cancelled one.
  EXPECT_EQ(Shown(env), 1);
  EXPECT_EQ(Text(cancelled, CHECK_OUT_OWNER_ITEM), "");
}

TEST_F(NolvaJvm, ThePluginOpensTheWindowOnTheDatabaseItNamesAndFindsTheHook) {
  JNIEnv* env = jvmtest::Env();
  ASSERT_NE(env, nullptr) << jvmtest::Failure();
  HMODULE library = LoadLibraryW(u"ndbnolva.dll");
  ASSERT_NE(library, nullptr);
  Bind(library, GUI_CLASS, "Java_com_korvane_designer_nolva_NolvaGui_",
       {{"invoke", INVOKE_SIGNATURE}, {"prepare", "()Z"}});
  jclass gui = env->FindClass(GUI_CLASS);
  ASSERT_NE(gui, nullptr) << jvmtest::TakeException(env);
  jmethodID invoke = env->GetStaticMethodID(gui, "invoke", INVOKE_SIGNATURE);
  jmethodID prepare = env->GetStaticMethodID(gui, "prepare", "()Z");
  ASSERT_TRUE(invoke && prepare) << jvmtest::TakeException(env);
  const NOTEID order = Unheld("Order");
  // Stays 0 if no row is selected, becomes 1 if the selected row is another element, and holds the
  // id of the order if the right row is selected. The comparison at the end therefore tells the
  // cases apart.
  NOTEID selected = 0;
  // Registered before the call, because the window opens inside invoke. The handler has to choose
  // Exit itself so that the window closes and invoke can return.
  m_driver.ExpectDialog(IDD_NOLVA_MAIN, [&](CDialogHandle& d) {
    const auto rows = SendMessage(d.Item(IDC_NOLVA_ELEMENT_LIST), LVM_GETITEMCOUNT, 0, 0);
    for (int row = 0; row < static_cast<int>(rows); ++row)
      if (SendMessage(d.Item(IDC_NOLVA_ELEMENT_LIST), LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED))
        selected = d.CellText(IDC_NOLVA_ELEMENT_LIST, row, 0) == u"Order" ? order : 1;
    EXPECT_TRUE(d.ChooseMenuCommand(ID_NOLVA_EXIT));
  });
  // The second string names the database and the last argument is the note id of the element the
  // window should select. The other two strings are left empty.
  auto answer = static_cast<jstring>(env->CallStaticObjectMethod(gui, invoke, jvmtest::NewString(env, u""),
                                                                 jvmtest::NewString(env, u"orders.nsf"),
                                                                 jvmtest::NewString(env, u""), static_cast<jint>(order)));
  EXPECT_EQ(jvmtest::TakeException(env), "");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(jvmtest::StringOf(env, answer), u"");
  // Shows that the id passed from Java reached the list in the window, not just that the window
  // opened.
  EXPECT_EQ(selected, order);
  EXPECT_TRUE(env->CallStaticBooleanMethod(gui, prepare));
}

}  // namespace
