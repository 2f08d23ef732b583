// The Designer plug-in's entry through a real JVM: the plug-in class's native bound to the
// library's export (as the plug-in's loader binds it), called with server, database and replica id; the window opens on that
// database and Java gets the empty string back.
#include <gtest/gtest.h>


#include "BrowserFixture.h"
#include "browser/TolmekDialogIds.h"
#include "core/items/IdentifierText.h"
#include "jvm_harness.h"
#include "libloaderapi.h"

namespace tolmek_test {
namespace {

constexpr char kInvokeSignature[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";

using TolmekJvm = BrowserTest;

TEST_F(TolmekJvm, ThePluginOpensTheWindowOnTheDatabaseItNames) {
  JNIEnv* env = jvmtest::Env();
  ASSERT_NE(env, nullptr) << jvmtest::Failure();
  HMODULE library = LoadLibraryW(u"ndbtolmek.dll");
  ASSERT_NE(library, nullptr);
  void* entry = reinterpret_cast<void*>(GetProcAddress(library, "Java_com_korvane_designer_tolmek_Tolmek_invoke"));
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(jvmtest::RegisterNatives("com/korvane/designer/tolmek/Tolmek",
                                       {{const_cast<char*>("invoke"), const_cast<char*>(kInvokeSignature), entry}}));
  jclass plugin = env->FindClass("com/korvane/designer/tolmek/Tolmek");
  ASSERT_NE(plugin, nullptr) << jvmtest::TakeException(env);
  jmethodID invoke = env->GetStaticMethodID(plugin, "invoke", kInvokeSignature);
  ASSERT_NE(invoke, nullptr) << jvmtest::TakeException(env);
  CKRVString replica;
  ASSERT_EQ(FormatReplicaId(design_, replica), 0u);
  const struct {
    std::u16string database, replicaId;
  } cases[] = {{u"design.ntf", u""}, {u"", std::u16string(replica.GetText(), replica.GetText() + replica.GetLength())}};
  for (const auto& c : cases) {
    m_driver.ExpectDialog(IDD_TOLMEK_MAIN, [](CDialogHandle& d) {
      EXPECT_EQ(d.Text(IDC_TOLMEK_CAPTION).find(u"design.ntf") != std::u16string::npos, true) << "caption";
      d.Click(IDCANCEL);
    });
    auto answer = static_cast<jstring>(env->CallStaticObjectMethod(plugin, invoke, jvmtest::NewString(env, u""),
                                                                   jvmtest::NewString(env, c.database),
                                                                   jvmtest::NewString(env, c.replicaId)));
    EXPECT_EQ(jvmtest::TakeException(env), "");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(jvmtest::StringOf(env, answer), u"");
  }
}

}  // namespace
}  // namespace tolmek_test
