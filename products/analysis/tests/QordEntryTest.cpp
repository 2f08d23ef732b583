// The analysis library as callers load it: exactly its exports (the entry frame's among
// them), its version record, the scripted analyses by their flags on real databases, the
// audit exports' output database (a database that is no report database refused) and the
// message texts.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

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
#include "libloaderapi.h"
#include "model/QordMessageIds.h"
#include "rivov/rivov.h"
#include "rivov/search.h"
#include "rivov/test_controls.h"
#include "win/fileversion.h"
#include "win/module.h"

namespace qord_entry_test {
namespace {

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

// A document of a database: its code (the form), name and sequence number.
struct Summary {
  std::string code, name;
  uint32_t sequence = 0;
};

std::map<NOTEID, Summary> Documents(const char* path) {
  std::map<NOTEID, Summary> documents;
  DBHANDLE db = NULLHANDLE;
  if (DbOpenByPath(path, &db) != NOERROR) return documents;
  std::vector<NOTEID> ids;
  DbSearch(
      db, NULLHANDLE, nullptr, 0, NOTE_CLASS_DOCUMENT, nullptr,
      [](void* context, const SEARCH_MATCH* match, const void*) -> STATUS {
        static_cast<std::vector<NOTEID>*>(context)->push_back(match->ID);
        return NOERROR;
      },
      &ids, nullptr);
  for (NOTEID id : ids) {
    NOTEHANDLE note = NULLHANDLE;
    if (NoteOpenById(db, id, 0, &note) != NOERROR) continue;
    char code[64] = {}, name[256] = {};
    ItemGetText(note, "Form", code, sizeof code);
    ItemGetText(note, "fspvName_WB", name, sizeof name);
    ORIGINATORID oid{};
    NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
    documents[id] = {code, name, oid.Sequence};
    NoteClose(note);
  }
  DbClose(db);
  return documents;
}

std::set<std::string> Names(const std::map<NOTEID, Summary>& documents) {
  std::set<std::string> names;
  for (const auto& [id, document] : documents) names.insert(document.name);
  return names;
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
