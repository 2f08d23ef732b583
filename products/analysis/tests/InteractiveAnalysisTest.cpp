// The interactive analysis through the platform's driver host: the refusals before the
// start window, Cancel, OK with the result block, and the settings every way through the
// audit's databases leaves behind, each run leaving no database open; and the launcher's
// entry.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "QordInteractiveFixture.h"
#include "core/opendb/OpenFileDialog.h"
#include "core/string/WideText.h"
#include "rivov/search.h"

namespace qord_interactive {
namespace {

class InteractiveAnalysis : public InteractiveFixture {
 protected:
  // The sequence number of the analysis document of that name; 0 when there is none.
  static uint32_t SequenceOfDocument(const char* path, const char* name) {
    DBHANDLE db = NULLHANDLE;
    if (DbOpenByPath(path, &db) != NOERROR) return 0;
    struct Search {
      DBHANDLE db;
      const char* name;
      uint32_t sequence = 0;
    } search{db, name};
    DbSearch(
        db, NULLHANDLE, nullptr, 0, NOTE_CLASS_DOCUMENT, nullptr,
        [](void* context, const SEARCH_MATCH* match, const void*) -> STATUS {
          auto* wanted = static_cast<Search*>(context);
          NOTEHANDLE note = NULLHANDLE;
          if (NoteOpenById(wanted->db, match->ID, 0, &note) != NOERROR) return NOERROR;
          char name[256] = {};
          ItemGetText(note, "fspvName_WB", name, sizeof name);
          ORIGINATORID oid{};
          NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
          if (std::string(name) == wanted->name) wanted->sequence = oid.Sequence;
          NoteClose(note);
          return NOERROR;
        },
        &search, nullptr);
    DbClose(db);
    return search.sequence;
  }
};

TEST_F(InteractiveAnalysis, RefusalsAndCancelWriteNothing) {
  m_driver.ExpectBox(IDOK, u"Korvane Orimex: Please select a database first.");
  EXPECT_EQ(Perform(""), "<none>");
  m_driver.ExpectBox(IDOK, u"opening database 'missing.nsf'.");
  EXPECT_EQ(Perform("missing.nsf"), "<none>");
  ExpectStart([](CDialogHandle& d) {
    // Nothing stored yet: this machine and the default file.
    EXPECT_EQ(d.Text(IDC_QORD_ANALYSIS_SERVER), u"");
    EXPECT_EQ(d.Text(IDC_QORD_ANALYSIS_PATH), u"ANALYSIS.NSF");
    EXPECT_EQ(d.Text(IDC_QORD_SOURCE), u"Orders / Local (orders.nsf)");
    EXPECT_EQ(d.CheckState(IDC_QORD_INCREMENTAL), 1);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(Perform("orders.nsf"), "<none>");
  EXPECT_FALSE(std::filesystem::exists(data_dir_.File(SUITE_INI_FILE_NAME)));
  EXPECT_FALSE(Exists("ANALYSIS.NSF"));
  ExpectNothingLeftOpen();
}

TEST_F(InteractiveAnalysis, OkWritesTheAnalysisAndHandsItsPathBack) {
  ExpectStart([](CDialogHandle& d) {
    d.Type(IDC_QORD_ANALYSIS_PATH, u"orders-analysis.nsf");
    d.Click(IDOK);
  });
  m_driver.ExpectDialog(IDD_QORD_NEW_FILE, [](CDialogHandle& d) {
    EXPECT_EQ(d.Text(IDC_QORD_TITLE), u"Analysis of Orders");
    EXPECT_EQ(d.Text(IDC_QORD_TEMPLATE_TEXT), u"Orimex Analysis / Local (trelqord.ntf)");
    d.Click(IDOK);
  });
  EXPECT_EQ(Perform("orders.nsf"), "orders-analysis.nsf");
  EXPECT_EQ(Setting(QORD_KEY_LAST_USED), "orders-analysis.nsf");
  EXPECT_EQ(Setting(QORD_KEY_TEMPLATE), "trelqord.ntf");
  EXPECT_EQ(Setting(QORD_KEY_VERIFY_FILTERS), "0");
  ExpectNothingLeftOpen();

  // The analysis is there, titled as the dialog said.
  DBHANDLE analysis = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("orders-analysis.nsf", &analysis), NOERROR);
  char info[DB_INFO_SIZE] = {}, title[DB_INFO_SIZE] = {};
  DbInfoGet(analysis, info, sizeof info);
  DbInfoFieldGet(info, INFOFIELD_TITLE, title, sizeof title);
  EXPECT_STREQ(title, "Analysis of Orders");
  NOTEID view = 0;
  EXPECT_EQ(DesignNoteFind(analysis, "($ALL)", NOTE_CLASS_VIEW, &view), NOERROR);
  DbClose(analysis);

  // A database that is no analysis is refused by the run, and nothing is written into it.
  ExpectStart([](CDialogHandle& d) {
    d.Type(IDC_QORD_ANALYSIS_PATH, u"orders.nsf");
    d.Click(IDOK);
  });
  m_driver.ExpectBox(IDOK, u"The database chosen for the analysis is not an Orimex analysis database.");
  EXPECT_EQ(Perform("orders.nsf"), "<none>");
  EXPECT_EQ(Setting(QORD_KEY_LAST_USED), "orders.nsf");
  ExpectNothingLeftOpen();

  // The next runs open the database just written without a question. An incremental
  // update leaves the unchanged form's document alone; a full one writes it again.
  const uint32_t written = SequenceOfDocument("orders-analysis.nsf", "Order");
  ASSERT_NE(written, 0u);
  for (int incremental : {1, 0}) {
    ExpectStart([incremental](CDialogHandle& d) {
      d.Type(IDC_QORD_ANALYSIS_PATH, u"orders-analysis.nsf");
      d.Check(IDC_QORD_INCREMENTAL, incremental);
      d.Click(IDOK);
    });
    EXPECT_EQ(Perform("orders.nsf"), "orders-analysis.nsf");
    EXPECT_EQ(SequenceOfDocument("orders-analysis.nsf", "Order") == written, incremental == 1) << incremental;
  }
  ExpectNothingLeftOpen();
}

// A value read only in part ends the run with the box that says it is incomplete; the
// analysis is there and its path comes back.
TEST_F(InteractiveAnalysis, AValueReadInPartEndsTheRunIncomplete) {
  DBHANDLE source = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("orders.nsf", &source), NOERROR);
  AddFormWithCutBody(source, "Receipt");
  DbClose(source);
  ExpectStart([](CDialogHandle& d) { d.Click(IDOK); });
  ExpectNewAnalysisAccepted();
  m_driver.ExpectBox(IDOK, u"The run is incomplete");
  EXPECT_EQ(Perform("orders.nsf"), "ANALYSIS.NSF");
  EXPECT_NE(SequenceOfDocument("ANALYSIS.NSF", "Receipt"), 0u);
  ExpectNothingLeftOpen();
}

// The settings after each way through the audit's databases. Every case starts from the
// same stored choices: the audit on, the sample rules in, the class "Standards".
TEST_F(InteractiveAnalysis, SettingsByTheAuditsDatabases) {
  ASSERT_EQ(std::filesystem::create_directory(data_dir_.File("rules-folder")), true);
  DBHANDLE plain = rivov::testkit::CreateDatabase("plain.nsf", "Plain");
  DbClose(plain);
  MakeDatabaseOfDesignClass("lower.nsf", "Lower", "krvlogs");

  constexpr char kUntouched[] = "<none>";
  using Settings = std::map<std::string, std::string>;
  struct Case {
    const char* name;
    bool audit;
    const char* rules;                           // stored as the last rules database
    const char* output;                          // typed as the output path
    std::function<void(CScriptedDriver&)> more;  // what follows the start window
    std::string analysed;                        // the result's text
    Settings settings;
    STATUS status = NOERROR;  // the driver entry's
  };
  const auto box = [](const char16_t* text) { return [text](CScriptedDriver& d) { d.ExpectBox(IDOK, text); }; };
  const Case cases[] = {
      {"audit off", false, "qordrules.nsf", "", nullptr, "analysis.nsf",
       Settings{{QORD_KEY_VERIFY_FILTERS, "0"},
                {QORD_KEY_FILTER_CLASS, "Standards"},
                {QORD_KEY_FILTERS_IN, "qordrules.nsf"},
                {QORD_KEY_FILTERS_OUT, kUntouched}}},
      {"no rules database", true, "", "audit.nsf", box(u"Please specify the filter database."), "<none>",
       Settings{
           {QORD_KEY_VERIFY_FILTERS, "1"}, {QORD_KEY_LAST_USED, "analysis.nsf"}, {QORD_KEY_FILTER_CLASS, "Standards"}}},
      {"a rules database that does not open", true, "none.nsf", "audit.nsf", box(u"opening database 'none.nsf'."),
       "<none>", Settings{{QORD_KEY_FILTERS_IN, "none.nsf"}, {QORD_KEY_FILTERS_OUT, kUntouched}},
       STATUS_FILE_NOT_FOUND | 0x8000},
      {"a folder as rules database", true, "rules-folder", "audit.nsf", box(u"The filter database is directory."),
       "<none>", Settings{{QORD_KEY_FILTERS_IN, "rules-folder"}, {QORD_KEY_FILTERS_OUT, kUntouched}}},
      {"no output path", true, "qordrules.nsf", "", box(u"The output database specified is not valid."), "<none>",
       Settings{{QORD_KEY_VERIFY_FILTERS, "1"}, {QORD_KEY_FILTERS_OUT, kUntouched}}},
      {"a missing output, its dialog cancelled", true, "qordrules.nsf", "audit.nsf",
       [](CScriptedDriver& d) {
         d.ExpectDialog(IDD_QORD_NEW_AUDIT_DB, [](CDialogHandle& n) { n.Click(IDCANCEL); });
         d.ExpectBox(IDOK, u"The output database specified is not valid.");
       },
       "<none>", Settings{{QORD_KEY_FILTERS_OUT, kUntouched}}},
      {"an output that is no report database", true, "qordrules.nsf", "plain.nsf",
       box(u"The AUDIT output database is not a valid report database."), "<none>",
       Settings{{QORD_KEY_FILTERS_OUT, kUntouched}}},
      {"a report database named in small letters", true, "qordrules.nsf", "lower.nsf", nullptr, "analysis.nsf",
       Settings{{QORD_KEY_FILTERS_OUT, "lower.nsf"}, {QORD_KEY_FILTER_CLASS, "Standards"}}},
      {"a missing output made from the report template", true, "qordrules.nsf", "audit.nsf",
       [](CScriptedDriver& d) {
         d.ExpectDialog(IDD_QORD_NEW_AUDIT_DB, [](CDialogHandle& n) {
           n.Type(IDC_QORD_TITLE, u"Findings");
           n.Click(IDOK);
         });
       },
       "analysis.nsf", Settings{{QORD_KEY_FILTERS_OUT, "audit.nsf"}, {QORD_KEY_FILTERS_IN, "qordrules.nsf"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(data_dir_.File(SUITE_INI_FILE_NAME));
    Store(QORD_KEY_LAST_USED, "analysis.nsf");
    Store(QORD_KEY_VERIFY_FILTERS, "1");
    Store(QORD_KEY_FILTER_CLASS, "Standards");
    if (*c.rules) Store(QORD_KEY_FILTERS_IN, c.rules);
    ExpectStart([&c](CDialogHandle& d) {
      ShowAuditPage(d);
      d.Check(IDC_QORD_AUDIT, c.audit ? 1 : 0);
      if (c.audit) d.Type(IDC_QORD_OUTPUT_PATH, TextToWideString(c.output));
      d.Click(IDOK);
    });
    if (!Exists("analysis.nsf")) ExpectNewAnalysisAccepted();
    if (c.more) c.more(m_driver);
    EXPECT_EQ(Perform("orders.nsf", c.status), c.analysed);
    EXPECT_EQ(m_driver.Finish(), "");
    for (const auto& [key, value] : c.settings) EXPECT_EQ(Setting(key.c_str()), value) << key;
    ExpectNothingLeftOpen();
  }
  // The audit made its output from the report template and wrote its findings there.
  DBHANDLE audit = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("audit.nsf", &audit), NOERROR);
  char info[DB_INFO_SIZE] = {}, designClass[DB_INFO_SIZE] = {}, title[DB_INFO_SIZE] = {};
  ASSERT_EQ(DbInfoGet(audit, info, sizeof info), NOERROR);
  DbInfoFieldGet(info, INFOFIELD_DESIGN_CLASS, designClass, sizeof designClass);
  DbInfoFieldGet(info, INFOFIELD_TITLE, title, sizeof title);
  DbClose(audit);
  EXPECT_STREQ(designClass, "KRVLogs");
  EXPECT_STREQ(title, "Findings");
}

// The launcher's entry: a quoted path opens the start window on it; an empty command line
// asks for a database first ("Open..."), and a cancelled choice ends the call.
TEST_F(InteractiveAnalysis, LauncherEntry) {
  auto run = reinterpret_cast<void (*)(const char16_t*)>(GetProcAddress(Qord(), "RunQORD"));
  ASSERT_NE(run, nullptr);
  ExpectStart([](CDialogHandle& d) {
    EXPECT_EQ(d.Text(IDC_QORD_SOURCE), u"Orders / Local (orders.nsf)");
    d.Click(IDCANCEL);
  });
  run(u"\"orders.nsf\"");
  EXPECT_EQ(m_driver.Finish(), "");
  m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [](CDialogHandle& d) { d.Click(IDCANCEL); });
  run(u"");
  EXPECT_EQ(m_driver.Finish(), "");
  ExpectNothingLeftOpen();
}

}  // namespace
}  // namespace qord_interactive
