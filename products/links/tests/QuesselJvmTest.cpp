// The Designer plug-in's entry through a real JVM: the plug-in class's native bound to the
// library's export, called with the stand-in context; the run's progress reaches the
// context's monitor in order, a cancelled monitor stops the run, and Java gets the report
// path. The bridge alone: a sub-task sent before the range, a monitor lacking a method.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "LinkReportFixture.h"
#include "afxdriver.h"
#include "core/entry/ProductExports.h"
#include "dialogs/QuesselDialogIds.h"
#include "core/java/JavaProgressBridge.h"
#include "jvm_harness.h"
#include "libloaderapi.h"
#include "rivov/test_controls.h"

namespace {

// Used both to register the native and to look the method up. JNI matches descriptors exactly, so
// a change to the Java declaration has to be made here as well.
constexpr char kInvokeSignature[] = "(Ljava/lang/Object;)Ljava/lang/String;";
using GenerateReportProc = KRVSTATUS (*)(const char*, const char*, const char*, const char*, uint32_t);

// Sets up what a run from Java needs: a JVM, two documents to check and a scripted driver for the
// dialogs. A test binds the native with Plugin, builds a Context, scripts the dialogs with
// ExpectRun, calls Invoke, and then reads what the context's monitor recorded.
class QuesselJvmTest : public LinkReportFixture {
 protected:
  void SetUp() override {
    LinkReportFixture::SetUp();
    m_env = jvmtest::Env();
    ASSERT_NE(m_env, nullptr) << jvmtest::Failure();
    RivovTestSetWorkspaceLoaded(1);
    // The two documents set the numbers in the progress test: a total of 2 and two steps.
    AddNote(NOTE_CLASS_DOCUMENT, {{"Subject", "One"}});
    AddNote(NOTE_CLASS_DOCUMENT, {{"Subject", "Two"}});
  }
  void TearDown() override {
    EXPECT_EQ(m_driver.Finish(), "");
    RivovTestSetWorkspaceLoaded(0);
    LinkReportFixture::TearDown();
  }

  // The plug-in class with its native bound to the library's export.
  jclass Plugin() {
    HMODULE library = LoadLibraryW(u"ndbquessel.dll");
    EXPECT_NE(library, nullptr);
    void* entry = reinterpret_cast<void*>(GetProcAddress(library, "Java_com_korvane_designer_quessel_Quessel_invoke"));
    EXPECT_NE(entry, nullptr);
    // Has to happen before Invoke, because Java throws on a native method that is not bound. The
    // const_casts are there because JNI declares the name and signature fields as plain char
    // pointers.
    EXPECT_TRUE(jvmtest::RegisterNatives("com/korvane/designer/quessel/Quessel",
                                         {{const_cast<char*>("invoke"), const_cast<char*>(kInvokeSignature), entry}}));
    jclass plugin = m_env->FindClass("com/korvane/designer/quessel/Quessel");
    EXPECT_NE(plugin, nullptr) << jvmtest::TakeException(m_env);
    return plugin;
  }
  // Looks the constructor up under JNI's name for it, <init>, and passes the arguments by
  // position. They have to agree with the signature in number and type, since JNI does not check
  // them.
  jobject NewObject(const char* className, const char* signature, std::vector<jvalue> arguments) {
    jclass type = m_env->FindClass(className);
    EXPECT_NE(type, nullptr) << jvmtest::TakeException(m_env);
    jobject object = m_env->NewObjectA(type, m_env->GetMethodID(type, "<init>", signature), arguments.data());
    EXPECT_EQ(jvmtest::TakeException(m_env), "");
    return object;
  }
  // Only the second text carries the file. The other two are empty strings and not null.
  jobject Context(const std::u16string& file) {
    std::vector<jvalue> texts(3);
    texts[0].l = jvmtest::NewString(m_env, u"");
    texts[1].l = jvmtest::NewString(m_env, file);
    texts[2].l = jvmtest::NewString(m_env, u"");
    return NewObject("com/korvane/designer/testkit/StubContext",
                     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", texts);
  }
  // JNI finds a field by its name and its exact declared type. The object returned is the one the
  // context holds, so a test can set its state before a run and read its record afterwards.
  jobject Monitor(jobject context) {
    jfieldID field = m_env->GetFieldID(m_env->GetObjectClass(context), "monitor",
                                       "Lcom/korvane/designer/testkit/RecordingProgressMonitor;");
    return m_env->GetObjectField(context, field);
  }
  // What a monitor recorded, in order.
  std::vector<std::string> Recorded(jobject monitor) { return jvmtest::RecordedCalls(m_env, monitor); }
  // The exception is taken before the answer is read, since most JNI calls are not allowed while
  // one is pending. The text <null> keeps a null answer apart from an empty string.
  std::u16string Invoke(jclass plugin, jobject context) {
    jmethodID invoke = m_env->GetStaticMethodID(plugin, "invoke", kInvokeSignature);
    auto answer = static_cast<jstring>(m_env->CallStaticObjectMethod(plugin, invoke, context));
    EXPECT_EQ(jvmtest::TakeException(m_env), "");
    return answer ? jvmtest::StringOf(m_env, answer) : u"<null>";
  }
  void ExpectRun(const std::u16string& report) {
    // The report name is captured by value because the handler runs later, inside Invoke, when the
    // caller's temporary string is already gone.
    m_driver.ExpectDialog(IDD_QUESSEL_MAIN, [report](CDialogHandle& d) {
      d.Type(IDC_QUESSEL_REPORT_FILE, report);
      d.Click(IDC_QUESSEL_RUN);
    });
    m_driver.ExpectDialog(IDD_QUESSEL_NEW_DATABASE, [](CDialogHandle& d) { d.Click(IDOK); });
  }

  // A JNIEnv belongs to the thread it was obtained on, so the tests make their JNI calls on that
  // thread.
  JNIEnv* m_env = nullptr;
  CScriptedDriver m_driver;
};

TEST_F(QuesselJvmTest, ProgressReachesTheMonitorAndJavaGetsTheReportPath) {
  jclass plugin = Plugin();
  ASSERT_NE(plugin, nullptr);
  jobject context = Context(u"checked.nsf");
  ExpectRun(u"links.nsf");
  EXPECT_EQ(Invoke(plugin, context), u"links.nsf");
  // The file is the task's name and its first sub-task, sent before the range was set.
  const std::vector<std::string> expected = {"beginTask:checked.nsf:2", "subTask:checked.nsf",
                                             "subTask:Document: Untitled", "worked:1",
                                             "subTask:Document: Untitled", "worked:1", "done"};
  // Seven calls for two documents: the task, the file, a sub-task and a step for each document,
  // and the end.
  EXPECT_EQ(Recorded(Monitor(context)), expected);

  // The slots were emptied: a scripted run afterwards reaches no monitor.
  auto generate = reinterpret_cast<GenerateReportProc>(
      GetProcAddress(LoadLibraryW(u"ndbquessel.dll"), "LINKGenerateReport"));
  ASSERT_NE(generate, nullptr);
  EXPECT_EQ(generate("checked.nsf", "links.nsf", "Links", "SELECT @All", 0x1), 0u);
  // Still seven: the scripted run checks the same two documents and would have added calls if the
  // monitor were still attached.
  EXPECT_EQ(Recorded(Monitor(context)).size(), expected.size());
}

TEST_F(QuesselJvmTest, CancelledMonitorStopsTheRun) {
  jclass plugin = Plugin();
  ASSERT_NE(plugin, nullptr);
  jobject context = Context(u"checked.nsf");
  jobject monitor = Monitor(context);
  // Cancelled before the run begins, so no document gets as far as its step.
  m_env->CallVoidMethod(monitor, m_env->GetMethodID(m_env->GetObjectClass(monitor), "setCanceled", "(Z)V"), JNI_TRUE);
  ExpectRun(u"links.nsf");
  m_driver.ExpectBox(IDOK);  // the stopped run's status, shown after the dialog
  // Java gets the path even from a stopped run, because the report database was made and holds the
  // note about the stop.
  EXPECT_EQ(Invoke(plugin, context), u"links.nsf");
  const std::vector<std::string> calls = Recorded(monitor);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "worked:1"), 0);
  // The end is still sent after a stop, so the task on the Java side is closed.
  EXPECT_EQ(calls.back(), "done");
  const std::vector<ReportDocument> documents = ReadReport("links.nsf");
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents.front().at("frptLinkResult"), "The check was stopped before it finished; the report is incomplete.");
}

// Calls the callback directly, without the library or a dialog, so the bridge's fields are filled
// in by hand here.
TEST_F(QuesselJvmTest, BridgeKeepsEarlySubTaskAndSkipsMissingMethods) {
  jobject monitor = NewObject("com/korvane/designer/quessel/PartialMonitor", "()V", {});
  ASSERT_NE(monitor, nullptr);
  JavaProgressBridge bridge;
  bridge.env = m_env;
  bridge.monitor = monitor;
  bridge.monitorClass = m_env->GetObjectClass(monitor);
  const char first[] = "first.nsf", note[] = "Document: One";
  // Opening only hands over the title and answers with the bridge's own address. Nothing is
  // recorded yet, since beginTask also needs the total.
  EXPECT_EQ(JavaProgressCallback(HUI_PROGRESS_OPEN, 1, reinterpret_cast<HUIVALUE>("Links"), &bridge),
            reinterpret_cast<HUIVALUE>(&bridge));
  // This text comes before the range is known, so it has to wait. The range of 3 then sends
  // beginTask:Links:3 first and the held text right after it, and the next text goes straight
  // through.
  JavaProgressCallback(HUI_PROGRESS_TEXT2, 0, reinterpret_cast<HUIVALUE>(first), &bridge);
  JavaProgressCallback(HUI_PROGRESS_RANGE, 0, 3, &bridge);
  JavaProgressCallback(HUI_PROGRESS_TEXT2, 0, reinterpret_cast<HUIVALUE>(note), &bridge);
  JavaProgressCallback(HUI_PROGRESS_STEP, 0, 0, &bridge);   // no worked: skipped
  JavaProgressCallback(HUI_PROGRESS_CLOSE, 0, 0, &bridge);  // no done: skipped
  // A failed JNI method lookup leaves an exception pending, so the bridge has to clear it when it
  // skips a call.
  EXPECT_EQ(jvmtest::TakeException(m_env), "");
  EXPECT_EQ(JavaProgressCallback(HUI_CHECK_BREAK, 0, 0, &bridge), HUIVALUE{STATUS_STOPPED});
  EXPECT_EQ(Recorded(monitor),
            (std::vector<std::string>{"beginTask:Links:3", "subTask:first.nsf", "subTask:Document: One"}));
  // Without a monitor every call is skipped and nobody asks to stop.
  JavaProgressBridge none;
  none.env = m_env;
  EXPECT_EQ(JavaProgressCallback(HUI_CHECK_BREAK, 0, 0, &none), 0);
  JavaProgressCallback(HUI_PROGRESS_RANGE, 0, 3, &none);
  // The range marks the task as begun even when there is no monitor to tell.
  EXPECT_TRUE(none.begun);
}

}  // namespace
