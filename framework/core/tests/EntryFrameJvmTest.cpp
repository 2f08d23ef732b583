// The plug-in's invoke once through a real JVM: the plug-in class's natives bound to the
// fixture library's exports and called through Java with three strings or a context
// object, the run's result block coming back as the Java string.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "afxdriver.h"
#include "core/messages/MessageText.h"
#include "data_dir.h"
#include "entry_fixture.h"
#include "fixture_notes.h"
#include "jvm_harness.h"
#include "libloaderapi.h"
#include "rivov/rivov.h"
#include "rivov/test_controls.h"
#include "win/module.h"

namespace {

constexpr char kInvokeSignature[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)Ljava/lang/String;";
constexpr char kContextSignature[] = "(Ljava/lang/Object;)Ljava/lang/String;";

class EntryFrameJvm : public rivov::testkit::PlatformTest {
 protected:
  // The order matters: the JVM and the library must exist before the natives can be bound, and the
  // hook list is changed only between RuntimeTerminate and RivovInit, because a start is what
  // reads it. With the hook loaded, no warning box has to be scripted in the test.
  void SetUp() override {
    m_env = jvmtest::Env();
    ASSERT_NE(m_env, nullptr) << jvmtest::Failure();
    HMODULE fixture = LoadLibraryW(u"krvcorefixproduct.dll");
    ASSERT_NE(fixture, nullptr);
    // The plug-in class's natives bound to the library's exports.
    auto bind = [&](const char* method, const char* signature, const char* entry) {
      // JNI declares the name and signature fields as plain char pointers, hence the casts that
      // drop const.
      return JNINativeMethod{const_cast<char*>(method), const_cast<char*>(signature),
                             reinterpret_cast<void*>(GetProcAddress(fixture, entry))};
    };
    ASSERT_TRUE(jvmtest::RegisterNatives(
        "com/korvane/fixture/FixtureGui",
        {bind("invoke", kInvokeSignature, "Java_com_korvane_fixture_FixtureGui_invoke"),
         bind("invokeWithContext", kContextSignature, "Java_com_korvane_fixture_FixtureGui_invokeWithContext")}));
    // The fixture library hands out the record, so the test and the work share it: the test writes
    // the result text into it and reads back what the work saw. Clearing it drops what an earlier
    // test left.
    m_seen = reinterpret_cast<EntryFixtureSeen* (*)()>(GetProcAddress(fixture, "EntryFixtureSeenGet"))();
    *m_seen = EntryFixtureSeen{};
    m_gui = m_env->FindClass("com/korvane/fixture/FixtureGui");
    ASSERT_NE(m_gui, nullptr) << jvmtest::TakeException(m_env);
    m_contextClass = m_env->FindClass("com/korvane/designer/testkit/StubContext");
    ASSERT_NE(m_contextClass, nullptr) << jvmtest::TakeException(m_env);
    SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
    RivovTestSetWorkspaceLoaded(1);
    DbClose(rivov::testkit::CreateDatabase("names.nsf"));
    DbClose(rivov::testkit::CreateDatabase("apps.nsf"));
    RuntimeTerminate();
    ASSERT_EQ(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "krvcorefixnolvahook"), 0);
    ASSERT_EQ(RivovInit(), 0);
  }
  // Restarts the runtime with an empty hook list, so the hook does not carry over into the next
  // test.
  void TearDown() override {
    RuntimeTerminate();
    EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "");
    RivovInit();
    RivovTestSetWorkspaceLoaded(0);
    EXPECT_EQ(m_driver.Finish(), "");
  }
  jstring Text(const std::u16string& text) { return jvmtest::NewString(m_env, text); }
  // Builds the Java context through its three-string constructor. The first string stays empty, as
  // it does in the call that passes plain strings, so both forms name the same database.
  jobject Context(const std::u16string& file, const std::u16string& replicaId) {
    jmethodID make = m_env->GetMethodID(m_contextClass, "<init>",
                                        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    return m_env->NewObject(m_contextClass, make, Text(u""), Text(file), Text(replicaId));
  }
  // Java's answer: "<null>" for a null string.
  std::u16string Answer(jobject answer) {
    // Checked before the string is read, because JNI forbids most calls while an exception is
    // pending.
    EXPECT_EQ(jvmtest::TakeException(m_env), "");
    return answer ? jvmtest::StringOf(m_env, static_cast<jstring>(answer)) : u"<null>";
  }

  JNIEnv* m_env = nullptr;
  jclass m_gui = nullptr;
  jclass m_contextClass = nullptr;
  EntryFixtureSeen* m_seen = nullptr;
  CScriptedDriver m_driver;
};

// Runs both Java entries through the same situations. They differ only when the database cannot be
// resolved: the string form answers an empty string and the context form answers null, which
// Answer keeps apart as "<null>".
TEST_F(EntryFrameJvm, InvokeAnswersTheRunsResultText) {
  jmethodID invoke = m_env->GetStaticMethodID(m_gui, "invoke", kInvokeSignature);
  jmethodID withContext = m_env->GetStaticMethodID(m_gui, "invokeWithContext", kContextSignature);
  ASSERT_TRUE(invoke && withContext);
  const struct {
    const char* name;
    bool context;
    std::u16string file, replicaId;
    const char* result;  // what the work answers
    std::u16string answer;
    int runs;
  } cases[] = {
      {"strings, a result", false, u"apps.nsf", u"", "CN=Srv!!apps/analysis.nsf", u"CN=Srv!!apps/analysis.nsf", 1},
      {"strings, no result", false, u"apps.nsf", u"", "", u"", 1},
      {"strings, unresolved", false, u"", u"zz", "ignored", u"", 0},
      {"context, a result", true, u"apps.nsf", u"", "apps/links.nsf", u"apps/links.nsf", 1},
      {"context, no result", true, u"apps.nsf", u"", "", u"", 1},
      {"context, unresolved", true, u"", u"zz", "ignored", u"<null>", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    *m_seen = EntryFixtureSeen{};
    // Copied in after the reset, which would otherwise wipe it. In the unresolved cases the text
    // is "ignored", so an answer containing it would show that the work ran.
    std::strcpy(m_seen->result, c.result);
    // Only a run shows the work's box, so the unresolved cases script none.
    if (c.runs) m_driver.ExpectBox(IDOK, u"" ENTRY_FIXTURE_WORK_LINE);
    jobject answer = c.context ? m_env->CallStaticObjectMethod(m_gui, withContext, Context(c.file, c.replicaId))
                               : m_env->CallStaticObjectMethod(m_gui, invoke, Text(u""), Text(c.file),
                                                               Text(c.replicaId), 0);
    EXPECT_EQ(Answer(answer), c.answer);
    EXPECT_EQ(m_seen->runs, c.runs);
    if (c.runs) {
      // The path and the wish for a result are recorded by the work itself, so they mean something
      // only after a run.
      EXPECT_TRUE(m_seen->resultWanted);
      EXPECT_STREQ(m_seen->path, "apps.nsf");
    }
  }
}

}  // namespace
