// The compare application as callers load it: exactly its exports in the library's symbol
// table, the driver interface, the launcher and the Designer plug-in each opening the
// start dialog with the current database, the callback slots empty afterwards, and the
// scripted report and message texts through their exports.
#include <gtest/gtest.h>


#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "VarixFixture.h"
#include "afxdriver.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "dialogs/VarixDialogIds.h"
#include "exported_names.h"
#include "libloaderapi.h"
#include "rivov/hosts.h"
#include "win/module.h"
#if VARIX_WITH_JAVA
#include "fake_jvm.h"
#endif

namespace {

HMODULE Varix() {
  static HMODULE module = LoadLibraryW(u"ndbvarix.dll");
  return module;
}

template <typename Proc>
Proc Entry(const char* name) {
  return reinterpret_cast<Proc>(GetProcAddress(Varix(), name));
}

using DiffReportProc = KRVSTATUS (*)(const char*, const char*, const char*, const char*, const char*, const char*,
                                     uint32_t);

class VarixEntry : public VarixFixture {
 protected:
  void SetUp() override {
    VarixFixture::SetUp();
    ASSERT_NE(Varix(), nullptr);
  }
  void TearDown() override {
    EXPECT_EQ(m_driver.Finish(), "");
    VarixFixture::TearDown();
  }

  // The start dialog opened by an entry shows these files; it is closed again.
  void ExpectStartDialog(const std::u16string& first, const std::u16string& second) {
    m_driver.ExpectDialog(IDD_VARIX_START, [first, second](CDialogHandle& d) {
      EXPECT_EQ(d.Text(IDC_VARIX_FIRST_FILE), first);
      EXPECT_EQ(d.Text(IDC_VARIX_SECOND_FILE), second);
      d.Click(IDCANCEL);
    });
  }
  // A failing silent report shows nothing: the entry left no callback behind.
  void ExpectSlotsEmpty() {
    auto report = Entry<DiffReportProc>("DIFFReport");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report("none.nsf", "right.nsf", "reports.nsf", "", "", "", 0x01),
              STATUS_FILE_NOT_FOUND | STATUS_REPORTED_BIT);
  }

  CScriptedDriver m_driver;
};

TEST_F(VarixEntry, ExportsExactlyItsNames) {
  std::set<std::string> expected = {
      "DBDInit", "RunVarix", "_GetFileVersion$4", "_DBDTerm$4", "_DBDOpen$8", "_DBDClose$8",
      "_DBDSetOpenContext$24", "_DBDPerformFunction$32", "DIFFReport", "_DIFFReport$28", "DIFFDataReport",
      "_DIFFDataReport$32", "DIFFStringLoad", "_DIFFStringLoad$12"};
#if VARIX_WITH_JAVA
  expected.insert({"Java_com_korvane_designer_varix_Varix_invoke", "_Java_com_korvane_designer_varix_Varix_invoke$20"});
#endif
  EXPECT_EQ(win::testkit::ExportedNames(win::ModuleFilePath(Varix())), expected);
  EXPECT_EQ(GetProcAddress(Varix(), "_DIFFReport@28"), GetProcAddress(Varix(), "DIFFReport"));
}

TEST_F(VarixEntry, EveryEntryOpensTheStartDialog) {
  // The driver interface with the current database, and with no context at all.
  ExpectStartDialog(u"left.nsf", u"left.nsf");
  DHANDLE result = NULLHANDLE;
  uint32_t length = 0;
  EXPECT_EQ(DriverRun("ndbvarix", "left.nsf", &result, &length), NOERROR);
  ExpectSlotsEmpty();
  ExpectStartDialog(u"", u"");  // nothing compared yet, so nothing remembered
  auto perform = Entry<DBDPERFORMPROC>("_DBDPerformFunction@32");
  ASSERT_NE(perform, nullptr);
  EXPECT_EQ(perform(nullptr, nullptr, 0, 0, 0, 0, nullptr, nullptr), NOERROR);
  ExpectSlotsEmpty();

  // The launcher with a database on its command line.
  ExpectStartDialog(u"right.nsf", u"right.nsf");
  auto run = Entry<void (*)(const char16_t*)>("RunVarix");
  ASSERT_NE(run, nullptr);
  run(u"right.nsf");
  ExpectSlotsEmpty();

#if VARIX_WITH_JAVA
  win::jni::FakeJvm jvm;
  auto invoke = Entry<jstring (*)(JNIEnv*, jobject, jstring, jstring, jstring)>(
      "Java_com_korvane_designer_varix_Varix_invoke");
  ASSERT_NE(invoke, nullptr);
  ExpectStartDialog(u"left.nsf", u"left.nsf");
  jstring answer = invoke(jvm.env(), nullptr, jvm.NewString(u""), jvm.NewString(u"left.nsf"), jvm.NewString(u""));
  EXPECT_EQ(jvm.StringValue(answer), u"");
  ExpectSlotsEmpty();
#endif
}

TEST_F(VarixEntry, ReportsAndMessagesThroughTheExports) {
  auto report = Entry<DiffReportProc>("DIFFReport");
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report("left.nsf", "right.nsf", "reports.nsf", "Through the export", "", "", 0x01), 0u);
  DBHANDLE db = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("reports.nsf", &db), NOERROR);
  EXPECT_FALSE(DocumentIds(db).empty());
  DbClose(db);

  auto load = Entry<KRVSTATUS (*)(KRVSTATUS, char*, uint32_t)>("DIFFStringLoad");
  ASSERT_NE(load, nullptr);
  char text[64] = {};
  EXPECT_EQ(load(MSG_VIEW_NOT_FOUND, text, sizeof text), 0u);
  EXPECT_STREQ(text, "View %s not found");
  EXPECT_NE(load(0x7FFFF, text, sizeof text), 0u);
  EXPECT_EQ(std::string(text).rfind("Undef: ", 0), 0u);
}

}  // namespace
