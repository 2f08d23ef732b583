// The library manager as callers load it: exactly its exports in the library's symbol
// table, and the driver interface, the launcher and the Designer plug-in each opening the
// main window, with the start database in the Database pane when one is named.
#include <set>
#include <string>

#include "HolbEntryFixture.h"
#include "exported_names.h"
#include "holb/CHOLBNMainDialog.h"
#include "libloaderapi.h"
#include "rivov/hosts.h"
#include "win/module.h"
#if HOLB_WITH_JAVA
#include "fake_jvm.h"
#endif

namespace {

HMODULE Holb() {
  static HMODULE module = LoadLibraryW(u"ndbholb.dll");
  return module;
}

template <typename Proc>
Proc Entry(const char* name) {
  return reinterpret_cast<Proc>(GetProcAddress(Holb(), name));
}

class HolbEntry : public HolbEntryFixture {
 protected:
  void SetUp() override {
    HolbEntryFixture::SetUp();
    ASSERT_NE(Holb(), nullptr);
  }

  // The window the entry opens shows the start database's nodes (none without one) and
  // is left through Exit.
  void ExpectMainWindow(bool withDatabase) {
    m_driver.ExpectDialog(IDD_HOLB_MAIN, [withDatabase](CDialogHandle& d) {
      EXPECT_EQ(d.Count(IDC_HOLB_DATABASE_PANE) > 0, withDatabase);
      EXPECT_EQ(d.Count(IDC_HOLB_LIBRARY_PANE), 0);
      EXPECT_TRUE(d.ChooseMenuCommand(HOLB_CMD_EXIT));
    });
  }
};

TEST_F(HolbEntry, ExportsExactlyItsNames) {
  std::set<std::string> expected = {"DBDInit",     "RunHOLB",           "_GetFileVersion$4",     "_DBDTerm$4",
                                    "_DBDOpen$8",  "_DBDClose$8",       "_DBDSetOpenContext$24", "_DBDPerformFunction$32"};
#if HOLB_WITH_JAVA
  expected.insert({"Java_com_korvane_designer_stavelmgr_Stavelmgr_invoke",
                   "_Java_com_korvane_designer_stavelmgr_Stavelmgr_invoke$20"});
#endif
  EXPECT_EQ(win::testkit::ExportedNames(win::ModuleFilePath(Holb())), expected);
  EXPECT_EQ(GetProcAddress(Holb(), "_DBDPerformFunction@32"), GetProcAddress(Holb(), "_DBDPerformFunction$32"));
}

TEST_F(HolbEntry, EveryEntryOpensTheMainWindow) {
  // The driver interface with the current database, and with no context at all.
  ExpectMainWindow(true);
  DHANDLE result = NULLHANDLE;
  uint32_t length = 0;
  EXPECT_EQ(DriverRun("ndbholb", "orders.nsf", &result, &length), NOERROR);
  EXPECT_EQ(result, NULLHANDLE);
  ExpectMainWindow(false);
  auto perform = Entry<DBDPERFORMPROC>("_DBDPerformFunction@32");
  ASSERT_NE(perform, nullptr);
  EXPECT_EQ(perform(nullptr, nullptr, 0, 0, 0, 0, nullptr, nullptr), NOERROR);

  // The launcher with a quoted database on its command line.
  ExpectMainWindow(true);
  auto run = Entry<void (*)(const char16_t*)>("RunHOLB");
  ASSERT_NE(run, nullptr);
  run(u"\"orders.nsf\"");

#if HOLB_WITH_JAVA
  win::jni::FakeJvm jvm;
  auto invoke = Entry<jstring (*)(JNIEnv*, jobject, jstring, jstring, jstring)>(
      "Java_com_korvane_designer_stavelmgr_Stavelmgr_invoke");
  ASSERT_NE(invoke, nullptr);
  ExpectMainWindow(true);
  jstring answer = invoke(jvm.env(), nullptr, jvm.NewString(u""), jvm.NewString(u"orders.nsf"), jvm.NewString(u""));
  EXPECT_EQ(jvm.StringValue(answer), u"");
#endif
}

}  // namespace
