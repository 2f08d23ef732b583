// ndbnolva's interactive entries as callers load them: the driver interface with no
// context, with a path and with the hook absent (warned once, the window still opens); the
// terminate entry's second name; the launcher with a quoted path and with none (the open
// dialog); and the Designer plug-in's invoke and prepare.
#include <gtest/gtest.h>

#include "HookFixture.h"
#include "core/opendb/OpenFileDialog.h"
#include "libloaderapi.h"
#include "nolva/mainwindow/MainWindowIds.h"
#include "rivov/hosts.h"
#if NOLVA_WITH_JAVA
#include "fake_jvm.h"
#endif

namespace {

HMODULE Nolva() {
  static HMODULE module = LoadLibraryW(u"ndbnolva.dll");
  return module;
}

template <typename Proc>
Proc Entry(const char* name) {
  auto proc = reinterpret_cast<Proc>(GetProcAddress(Nolva(), name));
  EXPECT_NE(proc, nullptr) << name;
  return proc;
}

constexpr char16_t HOOK_WARNING[] = u"The Nolva! hook is not running.";

class NolvaEntry : public HookFixture {
 protected:
  void StartWith(bool hook) {
    ASSERT_NE(Nolva(), nullptr);
    if (!hook) m_addins = "";
    Start(KIT_TYPE_CLIENT);
    DbClose(rivov::testkit::CreateDatabase("names.nsf"));
  }
  // The next main window shows the database's elements and is left through Exit.
  void ExpectMainWindow() {
    m_driver.ExpectDialog(IDD_NOLVA_MAIN, [](CDialogHandle& d) {
      EXPECT_EQ(d.Text(IDC_NOLVA_CAPTION), u"Orders / Local");
      EXPECT_TRUE(d.ChooseMenuCommand(ID_NOLVA_EXIT));
    });
  }
};

TEST_F(NolvaEntry, TheDriverInterfaceRefusesNoDatabaseAndOpensTheWindowOnAPath) {
  StartWith(true);
  m_driver.ExpectBox(IDOK, u"Nolva!: Please select a database first.");
  auto perform = Entry<DBDPERFORMPROC>("_DBDPerformFunction@32");
  ASSERT_NE(perform, nullptr);
  EXPECT_EQ(perform(nullptr, nullptr, 0, 0, 0, 0, nullptr, nullptr), NOERROR);

  ExpectMainWindow();
  DHANDLE result = NULLHANDLE;
  uint32_t length = 0;
  EXPECT_EQ(DriverRun("ndbnolva", "orders.nsf", &result, &length), NOERROR);
  EXPECT_EQ(result, NULLHANDLE);
  EXPECT_EQ(Entry<STATUS (*)(void*)>("NOLVADbSetUIActive")(nullptr), NOERROR);
  EXPECT_EQ(Entry<STATUS (*)(void*)>("_NOLVADbSetUIActive@4"), Entry<STATUS (*)(void*)>("NOLVADbSetUIActive"));
}

TEST_F(NolvaEntry, WithoutTheHookTheWarningIsShownOnceAndTheWindowStillOpens) {
  StartWith(false);
  m_driver.ExpectBox(IDOK, HOOK_WARNING);
  ExpectMainWindow();
  DHANDLE result = NULLHANDLE;
  uint32_t length = 0;
  EXPECT_EQ(DriverRun("ndbnolva", "orders.nsf", &result, &length), NOERROR);
  EXPECT_EQ(m_driver.Boxes().size(), 1u);
}

TEST_F(NolvaEntry, TheLauncherTakesAQuotedPathOrAsksForOne) {
  StartWith(true);
  auto run = Entry<void (*)(const char16_t*)>("RunNOLVA");
  ASSERT_NE(run, nullptr);
  ExpectMainWindow();
  run(u"\"orders.nsf\"");
  m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [](CDialogHandle& d) { d.Click(IDCANCEL); });
  run(u"");
}

#if NOLVA_WITH_JAVA
TEST_F(NolvaEntry, ThePluginInvokesTheWindowAndPrepareAnswersWhetherTheHookIsThere) {
  using Invoke = jstring (*)(JNIEnv*, jclass, jstring, jstring, jstring, jint);
  using Prepare = jboolean (*)(JNIEnv*, jclass);
  StartWith(true);
  win::jni::FakeJvm jvm;
  auto invoke = Entry<Invoke>("Java_com_korvane_designer_nolva_NolvaGui_invoke");
  auto prepare = Entry<Prepare>("Java_com_korvane_designer_nolva_NolvaGui_prepare");
  ASSERT_TRUE(invoke && prepare);
  EXPECT_EQ(Entry<Invoke>("_Java_com_korvane_designer_nolva_NolvaGui_invoke@24"), invoke);
  ExpectMainWindow();
  jstring answer = invoke(jvm.env(), nullptr, jvm.NewString(u""), jvm.NewString(u"orders.nsf"), jvm.NewString(u""), 0);
  EXPECT_EQ(jvm.StringValue(answer), u"");
  // A database that does not open is reported and the window does not open.
  m_driver.ExpectBox(IDOK, u"opening database 'missing.nsf'");
  answer = invoke(jvm.env(), nullptr, jvm.NewString(u""), jvm.NewString(u"missing.nsf"), jvm.NewString(u""), 0);
  EXPECT_EQ(jvm.StringValue(answer), u"");
  EXPECT_TRUE(prepare(jvm.env(), nullptr));
  Stop();
  StartWith(false);
  EXPECT_FALSE(prepare(jvm.env(), nullptr));
}
#endif

}  // namespace
