// The Designer plug-in's entry through a real JVM: the plug-in class's native bound to the
// library's export, called with server, database and replica id; the start dialog opens on
// the database they resolve to, and Java gets the empty string back.
#include <gtest/gtest.h>

#include "RunControlFixture.h"
#include "core/items/IdentifierText.h"
#include "jvm_harness.h"
#include "libloaderapi.h"
#include "viewer/SamrelDialogIds.h"

namespace samrel_test {
namespace {

// Calls the library as Java code would: the exported function is bound to the plug-in class as its
// native method and invoked through JNI. The binding has to come before the call, and both use
// this one signature, three strings in and one out. A scripted driver answers the start dialog
// while the Java call is still in progress.
constexpr char kInvokeSignature[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";

using SamrelJvm = RunControlTest;

TEST_F(SamrelJvm, ThePluginOpensTheStartDialogOnTheDatabaseItNames) {
  JNIEnv* env = jvmtest::Env();
  ASSERT_NE(env, nullptr) << jvmtest::Failure();
  HMODULE library = LoadLibraryW(u"ndbsamrel.dll");
  ASSERT_NE(library, nullptr);
  void* entry = reinterpret_cast<void*>(GetProcAddress(library, "Java_com_korvane_designer_samrel_Samrel_invoke"));
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(jvmtest::RegisterNatives("com/korvane/designer/samrel/Samrel",
                                       {{const_cast<char*>("invoke"), const_cast<char*>(kInvokeSignature), entry}}));
  jclass plugin = env->FindClass("com/korvane/designer/samrel/Samrel");
  ASSERT_NE(plugin, nullptr) << jvmtest::TakeException(env);
  jmethodID invoke = env->GetStaticMethodID(plugin, "invoke", kInvokeSignature);
  ASSERT_NE(invoke, nullptr) << jvmtest::TakeException(env);
  DBHANDLE db = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("orders.nsf", &db), NOERROR);
  CKRVString replica;
  // Taken from the database itself, so that the second case can find it by replica id alone.
  ASSERT_EQ(FormatReplicaId(db, replica), 0u);
  DbClose(db);
  // Stands for a running hook, without which the start dialog would not open.
  HookQueue queue;
  // The database is named once by path and once by replica id, with the server empty both times;
  // either way the dialog must show Orders.
  const struct {
    std::u16string database, replicaId;
  } cases[] = {{u"orders.nsf", u""}, {u"", std::u16string(replica.GetText(), replica.GetText() + replica.GetLength())}};
  for (const auto& c : cases) {
    CScriptedDriver driver;
    driver.ExpectDialog(IDD_SAMREL_START, [](CDialogHandle& d) {
      EXPECT_EQ(d.Text(IDC_SAMREL_DATABASE), u"Orders / Local");
      d.Click(IDCANCEL);
    });
    auto answer = static_cast<jstring>(env->CallStaticObjectMethod(plugin, invoke, jvmtest::NewString(env, u""),
                                                                   jvmtest::NewString(env, c.database),
                                                                   jvmtest::NewString(env, c.replicaId)));
    // Checked before the answer is used, since most JNI functions must not be called while an
    // exception is pending.
    EXPECT_EQ(jvmtest::TakeException(env), "");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(jvmtest::StringOf(env, answer), u"");
    EXPECT_EQ(driver.Finish(), "");
  }
}

}  // namespace
}  // namespace samrel_test
