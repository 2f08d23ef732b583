// The Designer plug-in's entry through a real JVM: the plug-in class's native bound to the
// library's export and called with the stand-in context. The run's progress reaches the
// monitor in order (the one handed over, else the context's), Java gets the analysis
// database's path, "" when the window was cancelled and null for a database that is not
// there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QordInteractiveFixture.h"
#include "jvm_harness.h"

namespace qord_interactive {
namespace {

constexpr char kInvokeSignature[] = "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/String;";

class QordJvm : public InteractiveFixture {
 protected:
  void SetUp() override {
    InteractiveFixture::SetUp();
    m_env = jvmtest::Env();
    ASSERT_NE(m_env, nullptr) << jvmtest::Failure();
  }

  jclass Plugin() {
    void* entry = reinterpret_cast<void*>(GetProcAddress(Qord(), "Java_com_korvane_designer_orimex_Orimex_invoke"));
    EXPECT_NE(entry, nullptr);
    EXPECT_TRUE(jvmtest::RegisterNatives("com/korvane/designer/orimex/Orimex",
                                         {{const_cast<char*>("invoke"), const_cast<char*>(kInvokeSignature), entry}}));
    jclass plugin = m_env->FindClass("com/korvane/designer/orimex/Orimex");
    EXPECT_NE(plugin, nullptr) << jvmtest::TakeException(m_env);
    return plugin;
  }
  jobject Context(const std::u16string& file, const std::u16string& replicaId = u"") {
    jclass type = m_env->FindClass("com/korvane/designer/testkit/StubContext");
    jmethodID make =
        m_env->GetMethodID(type, "<init>", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    jobject context = m_env->NewObject(type, make, jvmtest::NewString(m_env, u""), jvmtest::NewString(m_env, file),
                                       jvmtest::NewString(m_env, replicaId));
    EXPECT_EQ(jvmtest::TakeException(m_env), "");
    return context;
  }
  jobject Monitor(jobject context) {
    jfieldID field = m_env->GetFieldID(m_env->GetObjectClass(context), "monitor",
                                       "Lcom/korvane/designer/testkit/RecordingProgressMonitor;");
    return m_env->GetObjectField(context, field);
  }
  std::vector<std::string> Recorded(jobject monitor) { return jvmtest::RecordedCalls(m_env, monitor); }
  std::u16string Invoke(jclass plugin, jobject context, jobject monitor) {
    jmethodID invoke = m_env->GetStaticMethodID(plugin, "invoke", kInvokeSignature);
    auto answer = static_cast<jstring>(m_env->CallStaticObjectMethod(plugin, invoke, context, monitor));
    EXPECT_EQ(jvmtest::TakeException(m_env), "");
    return answer ? jvmtest::StringOf(m_env, answer) : u"<null>";
  }

  JNIEnv* m_env = nullptr;
};

TEST_F(QordJvm, JavaGetsTheAnalysisPathAndTheMonitorTheProgress) {
  jclass plugin = Plugin();
  ASSERT_NE(plugin, nullptr);
  for (bool handedOver : {true, false}) {
    SCOPED_TRACE(handedOver ? "the monitor handed over" : "the context's monitor");
    jobject context = Context(u"orders.nsf");
    jobject monitor = Monitor(context);
    ExpectStart([](CDialogHandle& d) { d.Click(IDOK); });
    if (handedOver) ExpectNewAnalysisAccepted();
    EXPECT_EQ(Invoke(plugin, context, handedOver ? monitor : nullptr), u"ANALYSIS.NSF");
    const std::vector<std::string> calls = Recorded(monitor);
    if (handedOver) {
      // The first analysis: every element, one step each, the end pass, then done.
      const std::vector<std::string> expected = {
          "beginTask:Counting Design Notes...:4", "setTaskName:Updating Analysis...", "subTask:Database Properties",
          "worked:1", "subTask:Form Order", "worked:1", "subTask:Form Invoice", "worked:1",
          "subTask:View All Orders", "worked:1", "subTask:Agent Nightly", "setTaskName:Deleting Old Notes...",
          "subTask:", "done"};
      EXPECT_EQ(calls, expected);
    } else {
      // The update: a step per element, the unchanged forms without a note line.
      ASSERT_FALSE(calls.empty());
      EXPECT_EQ(calls.front(), "beginTask:Counting Design Notes...:4");
      EXPECT_EQ(std::count(calls.begin(), calls.end(), "worked:1"), 4);
      EXPECT_EQ(calls.back(), "done");
    }
    EXPECT_EQ(m_driver.Finish(), "");
  }
  ExpectNothingLeftOpen();

  // Cancelled, or a database that does not open: no result, an empty string; a replica
  // that is nowhere: null.
  jobject context = Context(u"orders.nsf");
  ExpectStart([](CDialogHandle& d) { d.Click(IDCANCEL); });
  EXPECT_EQ(Invoke(plugin, context, Monitor(context)), u"");
  EXPECT_TRUE(Recorded(Monitor(context)).empty());
  EXPECT_EQ(Invoke(plugin, Context(u"missing.nsf"), nullptr), u"");
  EXPECT_EQ(Invoke(plugin, Context(u"", u"0123456789ABCDEF"), nullptr), u"<null>");
  ExpectNothingLeftOpen();
}

}  // namespace
}  // namespace qord_interactive
