// The Designer plug-in's entry through a real JVM: the plug-in class's native bound to the
// library's export, called with server, database and replica id; the main window opens
// with the database and Java gets the empty string back.
#include <gtest/gtest.h>

#include "HolbEntryFixture.h"
#include "holb/CHOLBNMainDialog.h"
#include "jvm_harness.h"
#include "libloaderapi.h"

namespace {

constexpr char kInvokeSignature[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";

using HolbJvm = HolbEntryFixture;

TEST_F(HolbJvm, ThePluginOpensTheWindowOnTheDatabaseItNames) {
  JNIEnv* env = jvmtest::Env();
  ASSERT_NE(env, nullptr) << jvmtest::Failure();
  HMODULE library = LoadLibraryW(u"ndbholb.dll");
  ASSERT_NE(library, nullptr);
  void* entry =
      reinterpret_cast<void*>(GetProcAddress(library, "Java_com_korvane_designer_stavelmgr_Stavelmgr_invoke"));
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(jvmtest::RegisterNatives("com/korvane/designer/stavelmgr/Stavelmgr",
                                       {{const_cast<char*>("invoke"), const_cast<char*>(kInvokeSignature), entry}}));
  jclass plugin = env->FindClass("com/korvane/designer/stavelmgr/Stavelmgr");
  ASSERT_NE(plugin, nullptr) << jvmtest::TakeException(env);
  jmethodID invoke = env->GetStaticMethodID(plugin, "invoke", kInvokeSignature);
  ASSERT_NE(invoke, nullptr) << jvmtest::TakeException(env);
  m_driver.ExpectDialog(IDD_HOLB_MAIN, [](CDialogHandle& d) {
    EXPECT_GT(d.Count(IDC_HOLB_DATABASE_PANE), 0);
    EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_EXIT));
  });
  auto answer = static_cast<jstring>(env->CallStaticObjectMethod(
      plugin, invoke, jvmtest::NewString(env, u""), jvmtest::NewString(env, u"orders.nsf"), jvmtest::NewString(env, u"")));
  EXPECT_EQ(jvmtest::TakeException(env), "");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(jvmtest::StringOf(env, answer), u"");
}

}  // namespace
