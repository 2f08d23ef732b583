// The analysis library as callers load it: exactly its exports (the entry frame's among
// them), its version record, the scripted analyses by their flags on real databases, the
// audit exports' output database (a database that is no report database refused) and the
// message texts.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AnalysisDocuments.h"
#include "QordInteractiveFixture.h"
#include "afxdriver.h"
#include "core/about/SuiteLibraryProtocol.h"
#include "core/entry/ProductEntry.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "data_dir.h"
#include "design/dialogs/DesignTypeSelection.h"
#include "exported_names.h"
#include "fixture_notes.h"
#include "formula_item.h"
#include "RecordBuilder.h"
#include "StoreDamage.h"
#include "design/itemvalues/ItemTextList.h"
#include "libloaderapi.h"
#include "model/QordMessageIds.h"
#include "rivov/rivov.h"
#include "rivov/search.h"
#include "rivov/test_controls.h"
#include "win/fileversion.h"
#include "win/module.h"

namespace qord_entry_test {
namespace {

using qord_documents::Documents;
using qord_documents::Names;
using qord_documents::Summary;

HMODULE Qord() {
  static HMODULE module = LoadLibraryW(u"ndbqord.dll");
  return module;
}

template <typename Proc>
Proc Entry(const char* name) {
  return reinterpret_cast<Proc>(GetProcAddress(Qord(), name));
}

using Analyze2Proc = KRVSTATUS (*)(const char*, const char*, const char*, const char*, const char*, uint32_t);
using AnalyzeAndAuditProc = KRVSTATUS (*)(const char*, const char*, const char*, const char*, const char*,
                                          const char*, const char*, const char*, const char*, uint32_t);
using RunRulesProc = KRVSTATUS (*)(const char*, const char*, const char*, const char*, uint32_t);
using StringLoadProc = KRVSTATUS (*)(KRVSTATUS, char*, uint32_t);

// The dependency list ("fobjDependencies") of the analysed element `element` of
// "analysis.nsf", its entries each ended by ";".
std::string Dependencies(const std::string& element) {
  std::string listed;
  DBHANDLE db = NULLHANDLE;
  if (DbOpenByPath("analysis.nsf", &db) != NOERROR) return listed;
  for (const auto& [id, document] : Documents("analysis.nsf")) {
    if (document.name != element) continue;
    NOTEHANDLE note = NULLHANDLE;
    if (NoteOpenById(db, id, 0, &note) != NOERROR) continue;
    std::vector<CKRVString> entries;
    ReadTextListItem(note, "fobjDependencies", entries);
    for (const CKRVString& text : entries) listed += std::string(text.GetText()) + ";";
    NoteClose(note);
  }
  DbClose(db);
  return listed;
}

int CountCode(const std::map<NOTEID, Summary>& documents, const std::string& code) {
  int count = 0;
  for (const auto& [id, document] : documents) count += document.code == code;
  return count;
}

class QordEntry : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    ASSERT_NE(Qord(), nullptr);
    for (const char* file : {ANALYSIS_TEMPLATE_FILE, REPORT_TEMPLATE_FILE, SAMPLE_RULES_FILE})
      std::filesystem::copy_file(file, data_dir_.File(std::filesystem::path(file).filename()));
    DBHANDLE source = rivov::testkit::CreateDatabase("source.nsf", "Source");
    for (const char* title : {"Order", "Invoice"}) rivov::testkit::AddDesignNote(source, NOTE_CLASS_FORM, title);
    rivov::testkit::AddDesignNote(source, NOTE_CLASS_VIEW, "Orders");
    rivov::testkit::AddDesignNote(source, NOTE_CLASS_FILTER, "Nightly", "f");
    DHANDLE acl = NULLHANDLE;
    ASSERT_EQ(AclRead(source, &acl), NOERROR);
    ACL_PRIVILEGES none{};
    ASSERT_EQ(AclEntryAdd(acl, "Sales", ACL_LEVEL_EDITOR, &none, ACL_FLAG_GROUP), NOERROR);
    ASSERT_EQ(AclStore(source, acl, 0), NOERROR);
    MemFree(acl);
    DbClose(source);
  }
  void TearDown() override {
    RivovTestSetBreak(0);
    RivovTestSetWorkspaceLoaded(0);
    EXPECT_EQ(m_driver.Finish(), "");
  }

  bool Exists(const char* file) { return std::filesystem::exists(data_dir_.File(file)); }
  KRVSTATUS Analyze2(const char* analysis, const char* templateName, const char* types, uint32_t flags) {
    return Entry<Analyze2Proc>("QORDAnalyze2")(" source.nsf ", analysis, "Analysis", templateName, types, flags);
  }
  KRVSTATUS AnalyzeAndAudit(const char* output, const char* outputTitle, uint32_t flags) {
    return Entry<AnalyzeAndAuditProc>("QORDAnalyzeAndAudit")("source.nsf", "analysis.nsf", "Analysis", "",
                                                            "qordrules.nsf", output, outputTitle, "Standards", "",
                                                            flags);
  }

  CScriptedDriver m_driver;
};

TEST_F(QordEntry, ExportsExactlyItsNamesAndTheVersionRecord) {
  std::set<std::string> expected = {
      "DBDInit",           "RunQORD",          "_GetFileVersion$4",         "_DBDTerm$4",
      "_DBDOpen$8",        "_DBDClose$8",      "_DBDSetOpenContext$24",     "_DBDPerformFunction$32",
      "QORDAnalyze",       "_QORDAnalyze$12",  "QORDAnalyze2",              "_QORDAnalyze2$24",
      "QORDRunRules",      "_QORDRunRules$20", "QORDAnalyzeAndAudit",       "_QORDAnalyzeAndAudit$40",
      "QORDStringLoad",    "_QORDStringLoad$12"};
#if QORD_WITH_JAVA
  expected.insert({"Java_com_korvane_designer_orimex_Orimex_invoke",
                   "_Java_com_korvane_designer_orimex_Orimex_invoke$16"});
#endif
  EXPECT_EQ(win::testkit::ExportedNames(win::ModuleFilePath(Qord())), expected);
  EXPECT_EQ(GetProcAddress(Qord(), "_QORDAnalyze2@24"), GetProcAddress(Qord(), "QORDAnalyze2"));

  FileVersionRecord record;
  std::memset(&record, 0xAA, sizeof record);
  ASSERT_EQ(Entry<GetFileVersionProc>("_GetFileVersion@4")(&record), 0);
  EXPECT_EQ(record.edition, SUITE_EDITION);
  EXPECT_EQ(record.patch, SUITE_PATCH);
  EXPECT_EQ(record.debugBuild, 0u);
  EXPECT_EQ(record.reserved, 0u);
  EXPECT_STREQ(record.product, "Korvane Orimex");
  EXPECT_STREQ(record.editionText, SUITE_EDITION_TEXT);
  EXPECT_STREQ(record.notice, SUITE_LEGAL_NOTICE);
  EXPECT_EQ(static_cast<uint8_t>(record.product[sizeof "Korvane Orimex"]), 0xAA);  // the rest is the caller's
  EXPECT_EQ(record.last, 0);
}

TEST_F(QordEntry, AnalyzeTwoByItsFlags) {
  const struct {
    const char* name;
    uint32_t flags;
    const char* templateName;
    const char* types;
    KRVSTATUS status;
    bool created;
    std::set<std::string> present, absent;
  } cases[] = {
      {"no create on a missing database", 0x02, "", "", STATUS_FILE_NOT_FOUND, false, {}, {}},
      {"a bad type code", 0, "", "FM-ZZ", MSG_BAD_CONTEXT_FILTER, false, {}, {}},
      {"a missing template", 0, "missing.ntf", "", MSG_QORD_TEMPLATE_MISSING, false, {}, {}},
      {"opened or made, nothing written", 0x20, " ", "", 0, true, {}, {"Order", "Orders", "Nightly"}},
      {"forms and views", 0, "", "FM-VI", 0, true, {"Order", "Invoice", "Orders"}, {"Nightly"}},
      {"no type", 0, "", "-*", 0, true, {}, {"Order", "Orders", "Nightly"}},
      {"every type", 0, "trelqord.ntf", "", 0, true, {"Order", "Orders", "Nightly"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(data_dir_.File("analysis.nsf"));
    EXPECT_EQ(Analyze2(" analysis.nsf ", c.templateName, c.types, c.flags), c.status);
    ASSERT_EQ(Exists("analysis.nsf"), c.created);
    const std::set<std::string> names = Names(Documents("analysis.nsf"));
    for (const std::string& name : c.present) EXPECT_TRUE(names.count(name)) << name;
    for (const std::string& name : c.absent) EXPECT_FALSE(names.count(name)) << name;
    if (c.flags & 0x20) {
      EXPECT_TRUE(names.empty());
    }
  }
}

// Flag 0x02 alone updates only what changed; 0x04 re-analyses every element; 0x10 leaves
// out the documents of access-control entries; a failing run comes back marked reported.
TEST_F(QordEntry, AnalyzeTwoUpdatesAndOptions) {
  ASSERT_EQ(Analyze2("analysis.nsf", "", "", 0), 0u);
  const auto sequenceOfOrder = [] {
    std::map<NOTEID, uint32_t> sequences;
    for (const auto& [id, document] : Documents("analysis.nsf"))
      if (document.name == "Order") sequences[id] = document.sequence;
    return sequences;
  };
  const auto first = sequenceOfOrder();
  ASSERT_FALSE(first.empty());
  EXPECT_GE(CountCode(Documents("analysis.nsf"), "CAEN00"), 1);
  ASSERT_EQ(Analyze2("analysis.nsf", "", "", 0x02), 0u);
  EXPECT_EQ(sequenceOfOrder(), first);
  ASSERT_EQ(Analyze2("analysis.nsf", "", "", 0x02 | 0x04), 0u);
  EXPECT_NE(sequenceOfOrder(), first);

  ASSERT_EQ(Analyze2("analysis.nsf", "", "", 0x10), 0u);
  EXPECT_EQ(CountCode(Documents("analysis.nsf"), "CACL00"), 1);
  EXPECT_EQ(CountCode(Documents("analysis.nsf"), "CAEN00"), 0);

  RivovTestSetBreak(1);
  const KRVSTATUS broken = Analyze2("analysis.nsf", "", "", 0);
  RivovTestSetBreak(0);
  EXPECT_NE(broken, 0u);
  EXPECT_TRUE(broken & STATUS_REPORTED_BIT);
}

TEST_F(QordEntry, AnalyzeAndAuditWritesTheOutput) {
  // Silent, and the analysis database made: the output made from the report template.
  ASSERT_EQ(AnalyzeAndAudit("findings.nsf", "Findings of the day", 0x01), 0u);
  DBHANDLE output = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("findings.nsf", &output), NOERROR);
  char info[DB_INFO_SIZE] = {}, title[DB_INFO_SIZE] = {}, designClass[DB_INFO_SIZE] = {};
  DbInfoGet(output, info, sizeof info);
  DbInfoFieldGet(info, INFOFIELD_TITLE, title, sizeof title);
  DbInfoFieldGet(info, INFOFIELD_DESIGN_CLASS, designClass, sizeof designClass);
  DbClose(output);
  EXPECT_STREQ(title, "Findings of the day");
  EXPECT_STREQ(designClass, "KRVLogs");
  EXPECT_FALSE(Documents("findings.nsf").empty());
  EXPECT_TRUE(Names(Documents("analysis.nsf")).count("Order"));

  // 0x02: a missing analysis database is not made.
  std::filesystem::remove(data_dir_.File("analysis.nsf"));
  EXPECT_EQ(AnalyzeAndAudit("findings.nsf", "", 0x01 | 0x02), STATUS_FILE_NOT_FOUND);
  EXPECT_FALSE(Exists("analysis.nsf"));

  // Not silent: a missing rules database is said in a box (the framework's own, as in the client).
  RivovTestSetWorkspaceLoaded(1);
  m_driver.ExpectBox(IDOK, u"opening database 'none.nsf'");
  EXPECT_EQ(Entry<AnalyzeAndAuditProc>("QORDAnalyzeAndAudit")("source.nsf", "analysis.nsf", "", "", "none.nsf",
                                                              "findings.nsf", "", "Standards", "", 0),
            STATUS_FILE_NOT_FOUND);
}

// Both audit exports write into a report database only (its design template named in any
// case); the analysed database, or any other, is refused and left as it was.
TEST_F(QordEntry, AuditOutputMustBeAReportDatabase) {
  ASSERT_EQ(Analyze2("analysis.nsf", "", "", 0), 0u);
  qord_interactive::MakeDatabaseOfDesignClass("lower.nsf", "Lower", "krvlogs");
  const auto runRules = Entry<RunRulesProc>("QORDRunRules");
  ASSERT_NE(runRules, nullptr);
  const struct {
    const char* output;
    KRVSTATUS status;
  } cases[] = {
      {"analysis.nsf", MSG_QORD_NOT_REPORT_DATABASE},
      {"source.nsf", MSG_QORD_NOT_REPORT_DATABASE},
      {"lower.nsf", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    const auto before = Documents(c.output);
    EXPECT_EQ(runRules("analysis.nsf", "qordrules.nsf", c.output, "Standards", 0x02), c.status);
    EXPECT_EQ(AnalyzeAndAudit(c.output, "", 0x01), c.status);
    if (c.status) {
      EXPECT_EQ(Documents(c.output).size(), before.size());
    } else {
      EXPECT_GT(Documents(c.output).size(), before.size());
    }
  }
}

// The texts come in the language of the library's string 2: the copy whose string 2 is "8"
// answers from the Japanese table.
// The dependency lists name what scripts and formulas use, through the library's own
// language services: an agent's `Use`, a form's formula that composes another form.
TEST_F(QordEntry, DependencyListsNameWhatScriptsAndFormulasUse) {
  {
    DBHANDLE source = NULLHANDLE;
    ASSERT_EQ(DbOpenByPath("source.nsf", &source), NOERROR);
    const auto setText = [&](NOTEID id, const char* item, const std::string& text) {
      NOTEHANDLE note = NULLHANDLE;
      ASSERT_EQ(NoteOpenById(source, id, 0, &note), NOERROR);
      ASSERT_EQ(ItemSetText(note, item, text.data(), static_cast<uint16_t>(text.size())), NOERROR);
      ASSERT_EQ(NoteSave(note, 0), NOERROR);
      NoteClose(note);
    };
    setText(rivov::testkit::AddDesignNote(source, NOTE_CLASS_FILTER, "Pricing", "s"), "$ScriptLib",
            "Option Public\nSub Markup\nEnd Sub\n");
    // The agent's script action keeps no source of its own: the source is in $AgentHScript.
    const NOTEID totals = rivov::testkit::AddDesignNote(source, NOTE_CLASS_FILTER, "Totals", "f");
    setText(totals, "$AgentHScript", "Use \"Pricing\"\nSub Initialize\n  Call Markup\nEnd Sub\n");
    NOTEHANDLE agent = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(source, totals, 0, &agent), NOERROR);
    const std::string actions = ByteRecord(0x81) + WordRecord(0xFF85, RecordBody().Dword(0).Dword(0).AsText());
    ASSERT_EQ(ItemAppend(agent, 0, "$AssistAction", 13, TYPE_ACTION, actions.data(),
                         static_cast<uint32_t>(actions.size())),
              NOERROR);
    ASSERT_EQ(NoteSave(agent, 0), NOERROR);
    NoteClose(agent);
    rivov::testkit::AddDesignNote(source, NOTE_CLASS_FORM, "Customer");
    NOTEHANDLE entry = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(source, rivov::testkit::AddDesignNote(source, NOTE_CLASS_FORM, "Entry"), 0, &entry),
              NOERROR);
    rivov::testkit::AppendFormula(entry, "$WindowTitle", "@Command([Compose]; \"Customer\")");
    ASSERT_EQ(NoteSave(entry, 0), NOERROR);
    NoteClose(entry);
    DbClose(source);
  }
  ASSERT_EQ(Analyze2("analysis.nsf", "", "", 0), 0u);
  EXPECT_NE(Dependencies("Totals").find("Pricing"), std::string::npos) << Dependencies("Totals");
  EXPECT_NE(Dependencies("Entry").find("Customer"), std::string::npos) << Dependencies("Entry");
}

// An action of formula type (long header): the title padded to even length, then the
// compiled formula, no hide formula.
std::string FormulaAction(const std::string& title, const std::string& formula) {
  constexpr uint16_t kActionSignature = 0xFFBE, kFormulaAction = 1;
  std::string bytes(22, '\0');
  PutWord(bytes, 0, kActionSignature);
  PutWord(bytes, 6, kFormulaAction);
  PutWord(bytes, 14, static_cast<uint16_t>(title.size()));
  bytes += title + (title.size() % 2 ? std::string(1, '\0') : "") + rivov::testkit::CompiledFormula(formula);
  bytes.replace(2, 4, LongBytes(static_cast<uint32_t>(bytes.size())));
  if (bytes.size() % 2) bytes += '\0';
  return bytes;
}

// Whatever holds an action (a form's or a page's action bar, shared actions, a view's
// actions, each stored as actions are), its formula gives the elements it opens or runs as
// dependencies, under every spelling of the command.
TEST_F(QordEntry, ActionFormulasGiveTheirDependencies) {
  const struct {
    uint16_t noteClass;
    const char* flags;
    const char* kind;
  } holders[] = {{NOTE_CLASS_FORM, "", "form"},
                 {NOTE_CLASS_FORM, "W", "page"},
                 {NOTE_CLASS_FORM, "y", "shared actions"},
                 {NOTE_CLASS_VIEW, "", "view"}};
  const struct {
    const char* formula;
    const char* dependency;
  } commands[] = {
      {"@Command([Compose]; \"Receipt\")", "Form Receipt"},
      {"@Command([SwitchForm]; \"Receipt\")", "Form Receipt"},
      {"@Command([ViewOpen]; \"\"; \"Receipts\")", "View Receipts"},
      {"@Command([ViewChange]; \"Receipts\")", "View Receipts"},
      {"@Command([OpenView]; \"Receipts\")", "View Receipts"},
      {"@Command([SwitchView]; \"Receipts\")", "View Receipts"},
      {"@Command([Folder]; \"Archive\")", "Folder Archive"},
      {"@Command([ToolsRunMacro]; \"Nightly\")", "Agent Nightly"},
      {"@Command([RunAgent]; \"Nightly\")", "Agent Nightly"},
      {"@Command([OpenPage]; \"Home\")", "Page Home"},
      {"@Command([OpenFrameset]; \"Main\")", "Frameset Main"},
      {"@Command([OpenNavigator]; \"Map\")", "Navigator Map"},
  };
  {
    DBHANDLE source = NULLHANDLE;
    ASSERT_EQ(DbOpenByPath("source.nsf", &source), NOERROR);
    for (const auto& holder : holders) {
      for (size_t i = 0; i < std::size(commands); ++i) {
        const auto& command = commands[i];
        const std::string title = std::string(holder.kind) + " " + std::to_string(i);
        const NOTEID id = rivov::testkit::AddDesignNote(source, holder.noteClass, title, holder.flags);
        NOTEHANDLE note = NULLHANDLE;
        ASSERT_EQ(NoteOpenById(source, id, 0, &note), NOERROR);
        const std::string bar = FormulaAction("Go", command.formula);
        ASSERT_EQ(ItemAppend(note, 0, "$ACTIONS", 8, TYPE_ACTION, bar.data(), static_cast<uint32_t>(bar.size())),
                  NOERROR);
        ASSERT_EQ(NoteSave(note, 0), NOERROR);
        NoteClose(note);
      }
    }
    DbClose(source);
  }
  ASSERT_EQ(Analyze2("analysis.nsf", "", "", 0), 0u);
  for (const auto& holder : holders) {
    for (size_t i = 0; i < std::size(commands); ++i) {
      const std::string title = std::string(holder.kind) + " " + std::to_string(i);
      EXPECT_EQ(Dependencies(title), std::string(commands[i].dependency) + ";") << title << ": " << commands[i].formula;
    }
  }
}

// One damaged element does not stop the scripted analysis: the others are written (and
// audited, when asked) and the answer says the run is incomplete.
TEST_F(QordEntry, ADamagedElementLeavesTheRestAnalysed) {
  NOTEID invoice = 0;
  {
    DBHANDLE source = NULLHANDLE;
    ASSERT_EQ(DbOpenByPath("source.nsf", &source), NOERROR);
    ASSERT_EQ(DesignNoteFind(source, "Invoice", NOTE_CLASS_FORM, &invoice), NOERROR);
    DbClose(source);
  }
  DamageItemRow(data_dir_.File("source.nsf"), invoice);
  EXPECT_EQ(Analyze2("analysis.nsf", "", "", 0) & ~STATUS_REPORTED_BIT, MSG_QORD_RUN_INCOMPLETE);
  const std::set<std::string> names = Names(Documents("analysis.nsf"));
  for (const char* name : {"Order", "Orders", "Nightly"}) EXPECT_TRUE(names.count(name)) << name;
  EXPECT_FALSE(names.count("Invoice"));
  // The audit that follows an incomplete analysis runs on what was analysed.
  EXPECT_EQ(AnalyzeAndAudit("findings.nsf", "Findings", 0x01), MSG_QORD_RUN_INCOMPLETE);
  EXPECT_FALSE(Documents("findings.nsf").empty());
}

// A rich-text value read only in part: a run without a callback still names the note and
// the item in the console log, and ends incomplete; the rest of the body is analysed.
TEST_F(QordEntry, AValueReadInPartIsNamedAndTheRunIsIncomplete) {
  NOTEID receipt = 0;
  {
    DBHANDLE source = NULLHANDLE;
    ASSERT_EQ(DbOpenByPath("source.nsf", &source), NOERROR);
    receipt = qord_interactive::AddFormWithCutBody(source, "Receipt");
    DbClose(source);
  }
  EXPECT_EQ(Analyze2("analysis.nsf", "", "", 0) & ~STATUS_REPORTED_BIT, MSG_QORD_RUN_INCOMPLETE);
  char id[16];
  std::snprintf(id, sizeof id, "NT%08X", receipt);
  std::ifstream console(data_dir_.File("console.log"));
  const std::string log{std::istreambuf_iterator<char>(console), std::istreambuf_iterator<char>()};
  EXPECT_NE(log.find("Korvane Orimex: Item '$Body' of 'Source\\Forms\\Receipt' (note " + std::string(id) +
                     " of database '"),
            std::string::npos)
      << log;
  const std::set<std::string> names = Names(Documents("analysis.nsf"));
  EXPECT_TRUE(names.count("Receipt"));
  EXPECT_TRUE(names.count("1. Static Text"));
}

// A run that fails removes the databases it made for itself, and leaves those that were
// there before as they were.
TEST_F(QordEntry, AFailedRunRemovesWhatItMade) {
  // Stopped by the user: the analysis made for the run goes, the one there before stays.
  RivovTestSetBreak(1);
  EXPECT_NE(Analyze2("analysis.nsf", "", "", 0), 0u);
  EXPECT_NE(AnalyzeAndAudit("findings.nsf", "Findings", 0x01), 0u);
  RivovTestSetBreak(0);
  EXPECT_FALSE(Exists("analysis.nsf"));
  EXPECT_FALSE(Exists("findings.nsf"));
  ASSERT_EQ(Analyze2("analysis.nsf", "", "", 0), 0u);
  RivovTestSetBreak(1);
  EXPECT_NE(AnalyzeAndAudit("findings.nsf", "Findings", 0x01), 0u);
  RivovTestSetBreak(0);
  EXPECT_TRUE(Exists("analysis.nsf"));
  EXPECT_FALSE(Exists("findings.nsf"));
  // A rules run over a database that holds no rules removes the output it made.
  const auto runRules = Entry<RunRulesProc>("QORDRunRules");
  EXPECT_NE(runRules("analysis.nsf", "source.nsf", "findings.nsf", "Standards", 0x02), 0u);
  EXPECT_FALSE(Exists("findings.nsf"));
}

// A damaged rule does not stop the rules run: the other rules write their findings, and
// the answer says the run is incomplete.
TEST_F(QordEntry, ADamagedRuleLeavesTheOtherRulesRun) {
  ASSERT_EQ(Analyze2("analysis.nsf", "", "", 0), 0u);
  qord_interactive::MakeDatabaseOfDesignClass("findings.nsf", "Findings", "KRVLogs");
  NOTEID rule = 0;
  for (const auto& [id, document] : Documents("qordrules.nsf"))
    if (document.code == "Filter" && !rule) rule = id;
  ASSERT_NE(rule, 0u);
  DamageItemRow(data_dir_.File("qordrules.nsf"), rule, "frlName");
  const auto runRules = Entry<RunRulesProc>("QORDRunRules");
  EXPECT_EQ(runRules("analysis.nsf", "qordrules.nsf", "findings.nsf", "Standards", 0x02) & ~STATUS_REPORTED_BIT,
            MSG_QORD_RUN_INCOMPLETE);
  EXPECT_FALSE(Documents("findings.nsf").empty());
}

// A layout region's fields hang below the region's own heading and are updated in place
// by every later analysis; a field that goes is marked deleted.
TEST_F(QordEntry, LayoutFieldsAreUpdatedInPlace) {
  const auto layoutBody = [](bool withField) {
    const auto padded = [](std::string record) { return record.size() % 2 ? record + '\0' : record; };
    std::string fieldBody(32, '\0');
    fieldBody[26] = 4;  // the name's length
    std::string records = padded(ByteRecord(0xB7, std::string(26, '\0')));  // layout begin
    if (withField) records += padded(ByteRecord(0xBA, std::string(40, '\0'))) + WordRecord(0xFF8A, fieldBody + "City");
    return records + padded(ByteRecord(0xB9, std::string(16, '\0')));      // layout end
  };
  const auto setBody = [&](bool withField) {
    DBHANDLE source = NULLHANDLE;
    ASSERT_EQ(DbOpenByPath("source.nsf", &source), NOERROR);
    NOTEID form = 0;
    if (DesignNoteFind(source, "Entry", NOTE_CLASS_FORM, &form) != NOERROR)
      form = rivov::testkit::AddDesignNote(source, NOTE_CLASS_FORM, "Entry");
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(source, form, 0, &note), NOERROR);
    ItemDelete(note, "$Body", 5);
    const std::string body = layoutBody(withField);
    ASSERT_EQ(ItemAppend(note, 0, "$Body", 5, TYPE_COMPOSITE, body.data(), static_cast<uint32_t>(body.size())),
              NOERROR);
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
    DbClose(source);
  };
  // The field documents: name, category and whether marked deleted.
  const auto fields = [] {
    std::vector<std::string> found;
    DBHANDLE db = NULLHANDLE;
    if (DbOpenByPath("analysis.nsf", &db) != NOERROR) return found;
    for (const auto& [id, document] : Documents("analysis.nsf")) {
      if (document.code != "CFLD00") continue;
      NOTEHANDLE note = NULLHANDLE;
      if (NoteOpenById(db, id, 0, &note) != NOERROR) continue;
      char category[256] = {};
      ItemGetText(note, "fspvCategory_WB", category, sizeof category);
      double deleted = 0;
      ItemGetNumber(note, "fspvDeleted_WB", &deleted);
      found.push_back(document.name + " in " + category + (deleted ? " (deleted)" : ""));
      NoteClose(note);
    }
    DbClose(db);
    return found;
  };
  setBody(true);
  const std::vector<std::string> placed = {"City in Source\\Forms\\Entry\\1. Layout region\\Fields"};
  for (uint32_t flags : {0x00u, 0x04u, 0x04u}) {
    SCOPED_TRACE(flags);
    ASSERT_EQ(Analyze2("analysis.nsf", "", "", flags), 0u);
    EXPECT_EQ(fields(), placed);
  }
  setBody(false);
  ASSERT_EQ(Analyze2("analysis.nsf", "", "", 0x02), 0u);
  ASSERT_EQ(fields().size(), 1u);
  EXPECT_NE(fields()[0].find("(deleted)"), std::string::npos) << fields()[0];
}

// Every kind of analysis document opens in a form of the analysis database, parts without a
// display name of their own too.
TEST_F(QordEntry, EveryDocumentCodeHasItsForm) {
  ASSERT_EQ(Analyze2("analysis.nsf", "", "", 0x20), 0u);
  DBHANDLE db = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("analysis.nsf", &db), NOERROR);
  for (const char* code : {"CFRM00", "CAGE00", "CBAR00", "COEN00", "CSTT01", "CLOR00", "CLYR00", "CRSC00", "CGRA00",
                           "CSCO00", "CEMC00", "CEME00", "CEML00", "CEMN00", "CJF00"}) {
    NOTEID form = 0;
    EXPECT_EQ(DesignNoteFind(db, code, NOTE_CLASS_FORM, &form), NOERROR) << code;
  }
  DbClose(db);
}

TEST_F(QordEntry, StringLoadInBothLanguages) {
  static HMODULE japanese = LoadLibraryW(u"ndbqordja.dll");
  ASSERT_NE(japanese, nullptr);
  char expected[128] = {};
  SelectMessageLanguage(MESSAGE_LANGUAGE_JAPANESE);
  LoadMessageText(MSG_QORD_UNKNOWN, expected, sizeof expected);
  SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
  const struct {
    HMODULE module;
    KRVSTATUS id;
    KRVSTATUS status;
    std::string text;
  } cases[] = {
      {Qord(), MSG_QORD_NOT_REPORT_DATABASE, 0, "The AUDIT output database is not a valid report database."},
      {Qord(), MSG_QORD_UNKNOWN, 0, "Unknown"},
      {japanese, MSG_QORD_UNKNOWN, 0, expected},
      {Qord(), 0x7FFFF, MSG_STRING_NOT_FOUND, ""},
  };
  for (const auto& c : cases) {
    auto load = reinterpret_cast<StringLoadProc>(GetProcAddress(c.module, "QORDStringLoad"));
    ASSERT_NE(load, nullptr);
    char text[128] = {};
    EXPECT_EQ(load(c.id, text, sizeof text), c.status) << c.id;
    if (!c.status) {
      EXPECT_EQ(std::string(text), c.text) << c.id;
    }
  }
  EXPECT_STRNE(expected, "Unknown");
}

}  // namespace
}  // namespace qord_entry_test
