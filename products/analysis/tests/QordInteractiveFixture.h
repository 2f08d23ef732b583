// The interactive analysis as callers reach it: the library loaded by name, a small sample
// database ("Orders": two forms, a view, an agent), the templates and the sample rules in
// the data directory, the scripted driver answering the windows, and readers of the
// settings and of the result block. A run is checked to leave no database open.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "RecordBuilder.h"
#include "afxdriver.h"
#include "core/settings/SuiteSettings.h"
#include "data_dir.h"
#include "design/dialogs/CTabbedMainEx.h"
#include "design/templates/TemplateDesign.h"
#include "dialogs/QordDialogIds.h"
#include "fixture_notes.h"
#include "libloaderapi.h"
#include "rivov/rivov.h"
#include "rivov/test_controls.h"
#include "setup/AnalysisSetupChoice.h"

namespace qord_interactive {

// A database whose design class (the template its design comes from) is `designClass`.
inline void MakeDatabaseOfDesignClass(const char* file, const char* title, const char* designClass) {
  DBHANDLE db = rivov::testkit::CreateDatabase(file, title);
  char info[DB_INFO_SIZE] = {};
  ASSERT_EQ(DbInfoGet(db, info, sizeof info), NOERROR);
  DbInfoFieldSet(info, sizeof info, INFOFIELD_DESIGN_CLASS, designClass);
  ASSERT_EQ(DbInfoSet(db, info), NOERROR);
  DbClose(db);
}

// A form of `db` whose body's last record claims 200 bytes where 10 are stored; its id.
inline NOTEID AddFormWithCutBody(DBHANDLE db, const char* title) {
  const NOTEID form = rivov::testkit::AddDesignNote(db, NOTE_CLASS_FORM, title);
  constexpr uint16_t kText = 0xFF85, kParagraph = 0x81, kTextFace = 1;
  std::string cut = WordRecord(kText, LongBytes(kTextFace) + "0123456789");
  PutWord(cut, 2, 200);
  const std::string body = WordRecord(kText, LongBytes(kTextFace) + "Kept") + ByteRecord(kParagraph) + cut;
  NOTEHANDLE note = NULLHANDLE;
  EXPECT_EQ(NoteOpenById(db, form, 0, &note), NOERROR);
  EXPECT_EQ(ItemAppend(note, 0, "$Body", 5, TYPE_COMPOSITE, body.data(), static_cast<uint32_t>(body.size())), NOERROR);
  EXPECT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  return form;
}

inline HMODULE Qord() {
  static HMODULE module = LoadLibraryW(u"ndbqord.dll");
  return module;
}

class InteractiveFixture : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    ASSERT_NE(Qord(), nullptr);
    for (const char* file : {ANALYSIS_TEMPLATE_FILE, REPORT_TEMPLATE_FILE, SAMPLE_RULES_FILE})
      std::filesystem::copy_file(file, data_dir_.File(std::filesystem::path(file).filename()));
    DBHANDLE source = rivov::testkit::CreateDatabase("orders.nsf", "Orders");
    for (const char* title : {"Order", "Invoice"}) rivov::testkit::AddDesignNote(source, NOTE_CLASS_FORM, title);
    rivov::testkit::AddDesignNote(source, NOTE_CLASS_VIEW, "All Orders");
    rivov::testkit::AddDesignNote(source, NOTE_CLASS_FILTER, "Nightly", "f");
    DbClose(source);
    RivovTestSetWorkspaceLoaded(1);  // inside the client: the framework shows its own boxes
    m_firstHandle = ProbeHandle();
  }
  void TearDown() override {
    EXPECT_EQ(m_driver.Finish(), "");
    RivovTestSetWorkspaceLoaded(0);
  }

  // Databases are numbered in the order they open: every handle given out since the last
  // look must be closed already (closing it again is refused).
  DBHANDLE ProbeHandle() {
    DBHANDLE probe = NULLHANDLE;
    EXPECT_EQ(DbOpenByPath("orders.nsf", &probe), NOERROR);
    DbClose(probe);
    return probe;
  }
  void ExpectNothingLeftOpen() {
    const DBHANDLE last = ProbeHandle();
    for (DBHANDLE handle = m_firstHandle + 1; handle < last; ++handle)
      EXPECT_EQ(DbClose(handle), STATUS_INVALID_HANDLE) << "database handle " << handle << " left open";
    m_firstHandle = last;
  }

  static std::string Setting(const char* key) {
    CKRVString value;
    if (!ReadIniString(QORD_SETTINGS_SECTION, key, &value)) return "<none>";
    return value.GetText();
  }
  static void Store(const char* key, const char* value) {
    ASSERT_EQ(WriteIniString(QORD_SETTINGS_SECTION, key, CKRVString(value)), 0u);
  }
  bool Exists(const char* file) { return std::filesystem::exists(data_dir_.File(file)); }

  // DBDPerformFunction through the platform's driver host, answering `status`: the text of
  // the result block ("<none>" without one).
  std::string Perform(const char* path, STATUS status = NOERROR) {
    DHANDLE result = NULLHANDLE;
    uint32_t length = 0;
    EXPECT_EQ(DriverRun("ndbqord", path, &result, &length), status);
    if (!result) return "<none>";
    const auto* block = static_cast<const uint8_t*>(MemLock(result));
    EXPECT_EQ(block[0] | block[1] << 8, 1281);
    EXPECT_EQ(block[2] | block[3] << 8, 1);
    const uint32_t textLength = block[4] | block[5] << 8;
    EXPECT_EQ(length, textLength + 7);
    std::string text(reinterpret_cast<const char*>(block + 6), textLength);
    EXPECT_EQ(block[6 + textLength], 0);
    MemUnlock(result);
    MemFree(result);
    return text;
  }

  // The start window, handed to `script`; the audit page is shown by its tab.
  static void ShowAuditPage(CDialogHandle& d) { d.ClickTab(IDC_TABBED_TABS, 1); }
  // The start window, handed to `script`.
  void ExpectStart(CScriptedDriver::DialogScript script) { m_driver.ExpectDialog(IDD_QORD_TABBED, std::move(script)); }
  // The new analysis database's dialog, accepted as it is.
  void ExpectNewAnalysisAccepted() {
    m_driver.ExpectDialog(IDD_QORD_NEW_FILE, [](CDialogHandle& d) { d.Click(IDOK); });
  }

  // A rules database of its own: the rules view (with one rule or none) and, when asked,
  // the class view with one class.
  void MakeRulesDatabase(const char* file, bool withRule, bool withClasses) {
    DBHANDLE db = rivov::testkit::CreateDatabase(file, "Rules");
    ASSERT_EQ(AddTemplateView(db, TemplateView{"filterslookup", "SELECT Form = \"Filter\"", {{"frlName", "Rule"}}}),
              0u);
    if (withClasses) {
      ASSERT_EQ(AddTemplateView(db, TemplateView{"filterclasses",
                                                 "SELECT Form = \"FilterClass\"",
                                                 {{"clClassName", "Class", TEMPLATE_COLUMN_SORTED}}}),
                0u);
    }
    const auto save = [db](const char* form, const char* item, const char* value) {
      NOTEHANDLE note = NULLHANDLE;
      ASSERT_EQ(NoteCreate(db, &note), NOERROR);
      ItemSetText(note, "Form", form, static_cast<uint16_t>(std::strlen(form)));
      ItemSetText(note, item, value, static_cast<uint16_t>(std::strlen(value)));
      ASSERT_EQ(NoteSave(note, 0), NOERROR);
      NoteClose(note);
    };
    if (withRule) save("Filter", "frlName", "Any");
    if (withClasses) save("FilterClass", "clClassName", "Only");
    DbClose(db);
  }

  CScriptedDriver m_driver;
  DBHANDLE m_firstHandle = NULLHANDLE;
};

}  // namespace qord_interactive
