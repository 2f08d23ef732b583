// The audit run's fixture: an analysis database made from the analysis template whose
// documents are written in code, a rules database with the view "filterslookup" and rules
// written in code, an output database made from the report template, and the host
// callback's lines, progress range and steps (with a user break after a number of steps).
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audit/QORDAudit.h"
#include "compare/report/AuditResultDocument.h"
#include "core/hostui/HostUICallback.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "core/platformcalls/DatabaseCreation.h"
#include "design/itemvalues/ItemTextList.h"
#include "design/templates/TemplateDesign.h"
#include "design/walks/ViewWalk.h"
#include "rivov/rivov.h"
#include "rivov/test_controls.h"
#include "fixture_notes.h"
#include "scoped_data_dir.h"

namespace audit_run_test {

// What the host callback saw.
struct HostRecord {
  std::vector<std::pair<int, std::string>> lines;
  HUIVALUE range = 0;
  int steps = 0;
  int breakAfterSteps = 0;  // 0: never
};
// RecordHost is a plain function without a context argument, so it reaches its record through this
// one static object. It is shared by all tests of the process, which is why SetUp resets it.
inline HostRecord& Host() {
  static HostRecord record;
  return record;
}
inline HUIVALUE RecordHost(uint16_t kind, HUIVALUE a, HUIVALUE b) {
  HostRecord& host = Host();
  // For a log line `a` is the level and `b` the address of the text, which is copied here so the
  // record does not depend on the caller's buffer.
  if (kind == HUI_LOG) host.lines.emplace_back(static_cast<int>(a), reinterpret_cast<const char*>(b));
  if (kind == HUI_PROGRESS_RANGE) host.range = b;
  // The count rises before the comparison, so breakAfterSteps = 3 sets the break during the third
  // step. With 0 it never matches, as the count is at least 1 by then.
  if (kind == HUI_PROGRESS_STEP && ++host.steps == host.breakAfterSteps) RivovTestSetBreak(1);
  return kind == HUI_PROGRESS_OPEN ? 1 : 0;
}

// A document's items as texts (lists joined by "|"), and its item names in order but for
// the platform's stamp of every save.
struct Document {
  std::map<std::string, std::string> texts;
  // Keeps an entry for each dumped item, so a name that occurs twice is listed twice, while
  // `texts` holds one entry per name.
  std::vector<std::string> names;
  std::string operator[](const std::string& item) const {
    const auto found = texts.find(item);
    // A marker instead of an empty string, so a test can tell a missing item from one that is
    // there but empty.
    return found == texts.end() ? "<absent>" : found->second;
  }
};

inline Document ReadDocument(DBHANDLE db, NOTEID id) {
  Document document;
  NOTEHANDLE note = NULLHANDLE;
  EXPECT_EQ(NoteOpenById(db, id, 0, &note), NOERROR);
  for (const auto& item : rivov::testkit::DumpItems(note)) {
    // Only the name list leaves the stamp out; its text can still be read from `texts`.
    if (item.name != "$UpdatedBy") document.names.push_back(item.name);
    CKRVString text;
    ReadItemAsText(note, item.name.c_str(), text, '|');
    document.texts[item.name] = text.GetText();
  }
  NoteClose(note);
  return document;
}

inline KRVSTATUS CollectNoteId(DBHANDLE, uint32_t, const void* entry, void* ids) {
  NOTEID id = 0;
  // The walk asks for ENTRY_NOTEID, so the entry starts with the note id. It is copied out because
  // the untyped pointer promises no alignment for a NOTEID.
  std::memcpy(&id, entry, sizeof id);
  static_cast<std::vector<NOTEID>*>(ids)->push_back(id);
  return 0;
}

// The documents of a form in the output database, through its audit view.
inline std::vector<Document> OutputDocuments(DBHANDLE output, const char* form) {
  NOTEID view = 0;
  EXPECT_EQ(DesignNoteFind(output, "AuditResults", NOTE_CLASS_VIEW, &view), NOERROR);
  std::vector<NOTEID> ids;
  // Gathers the ids first and opens the documents after the walk, so the result keeps the order of
  // the view.
  WalkViewEntries(output, view, nullptr, NAVIGATE_NEXT, ENTRY_NOTEID, WALK_ALL_ENTRIES, CollectNoteId, &ids);
  std::vector<Document> documents;
  for (NOTEID id : ids) {
    Document document = ReadDocument(output, id);
    // The lookup minds case: the output's item is spelled "FORM", unlike the "Form" of the
    // documents written by this fixture. A document without it reads as "<absent>" and is passed
    // over.
    if (document["FORM"] == form) documents.push_back(std::move(document));
  }
  return documents;
}

class AuditRunFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset before the callback is installed, so lines and steps of an earlier test cannot leak
    // in. A test that wants a break sets breakAfterSteps after this and before RunAudit.
    Host() = HostRecord();
    InstallHostUICallback(RecordHost);
    // The templates are opened by bare file name below, so they must lie in the data directory
    // first.
    for (const char* file : {ANALYSIS_TEMPLATE_FILE, REPORT_TEMPLATE_FILE, SAMPLE_RULES_FILE})
      std::filesystem::copy_file(file, dataDir_.File(std::filesystem::path(file).filename()));
    ASSERT_EQ(DbCreateFromTemplate("trelqord.ntf", "analysis.nsf", NOTE_CLASS_ALLNONDATA, 0, 0, &analysisDb_),
              NOERROR);
    ASSERT_EQ(CreateDatabaseFromTemplate("output.nsf", "Output", "vezezed.izi", &outputDb_), 0u);
  }
  void TearDown() override {
    // The audit goes while its databases are still open. The break is cleared next, since it is
    // set outside the fixture and would otherwise reach the following test.
    audit_.reset();
    RivovTestSetBreak(0);
    ClearHostUICallback();
    for (DBHANDLE db : {analysisDb_, rulesDb_, outputDb_})
      if (db) DbClose(db);
  }

  // A rules database of its own, with the view that lists its rules.
  void CreateRulesDatabase() {
    rulesDb_ = rivov::testkit::CreateDatabase("rules.nsf", "Rules");
    // The view selects on Form = "Filter", the very form AddRule writes; with another form a rule
    // would not be listed. Call this before AddRule, which creates its documents in rulesDb_.
    ASSERT_EQ(AddTemplateView(rulesDb_, TemplateView{"filterslookup", "SELECT Form = \"Filter\"", {{"frlName", "Rule"}}}),
              0u);
  }
  void AddRule(const char* name, const char* group, const std::vector<std::string>& classes,
               const std::string& formula, const char* enabled = "Yes") {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteCreate(rulesDb_, &note), NOERROR);
    // The group fills both ApplyToType and ApplyTo, and each rule gets the severity "High", so
    // tests vary only name, group, classes, formula and the enabled text.
    const std::pair<const char*, std::string> texts[] = {{"Form", "Filter"},      {"frlName", name},
                                                         {"ApplyToType", group},  {"ApplyTo", group},
                                                         {"frlSeverity", "High"}, {"FilterEnabled", enabled}};
    for (const auto& [item, text] : texts) WriteTextListItem(note, item, CKRVString(text.c_str()));
    std::vector<CKRVString> list;
    for (const std::string& entry : classes) list.emplace_back(entry.c_str());
    WriteTextListFromList(note, "frlClass", list);
    WriteTextListItem(note, "formula", CKRVString(formula.c_str()));
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
  }

  // An analysis document of the source database kDbId; `parent` 0 for the top, which
  // names itself. Further texts come as item/value pairs.
  static constexpr const char* kDbId = "0123456789ABCDEF";
  NOTEID AddDocument(const char* form, const char* name, NOTEID parent,
                     const std::vector<std::pair<const char*, std::string>>& texts = {}) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(analysisDb_, &note), NOERROR);
    const std::pair<const char*, std::string> common[] = {
        {"Form", form}, {"fspvName_WB", name}, {"fspvDBID_WB", kDbId}, {"fspvCategory_WB", "Sales"},
        {"fspvDatabase_WB", "Sales"}};
    for (const auto& [item, text] : common)
      if (!text.empty()) WriteTextListItem(note, item, CKRVString(text.c_str()));
    for (const auto& [item, text] : texts) WriteTextListItem(note, item, CKRVString(text.c_str()));
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    CKRVString parentText;
    // The top takes its universal id from the note still open here, while a parent's is looked up
    // in the database, so the parent must have been added before.
    FormatUnid(parentText, parent ? UnidOf(analysisDb_, parent) : NoteUnid(note));
    WriteTextListItem(note, "fspvUNIDParent_WB", parentText);
    // The first save comes before the ids are read, this second one stores the parent item that
    // depends on them.
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
    return id;
  }
  static UNID UnidOf(DBHANDLE db, NOTEID id) {
    ORIGINATORID oid{};
    NoteInfoById(db, id, &oid, nullptr, nullptr);
    UNID unid;
    // The universal id is the leading part of ORIGINATORID, so copying its size from the start is
    // enough.
    std::memcpy(&unid, &oid, sizeof unid);
    return unid;
  }
  static std::string UnidText(DBHANDLE db, NOTEID id) {
    CKRVString text;
    FormatUnid(text, UnidOf(db, id));
    return text.GetText();
  }

  KRVSTATUS RunAudit(const char* ruleClass, uint32_t flags = 0) {
    // Replaces the audit of an earlier run in the same test. The handles remain the fixture's to
    // close, and rulesDb_ must be set before this call.
    audit_ = std::make_unique<CQORDAudit>(rulesDb_, analysisDb_, outputDb_, CKRVString(ruleClass));
    return audit_->Run(flags, "");
  }
  // Reads the output database anew on each call, so it reflects the state after the latest run and
  // not a stored result.
  std::vector<Document> Results() const { return OutputDocuments(outputDb_, AUDIT_FORM_RESULT); }
  std::vector<Document> NoFindings() const { return OutputDocuments(outputDb_, AUDIT_FORM_NONE); }

  // The first member is destroyed last, so the directory outlives the audit and the databases
  // TearDown closes.
  rivov::testkit::ScopedDataDir dataDir_;
  DBHANDLE analysisDb_ = NULLHANDLE;
  DBHANDLE rulesDb_ = NULLHANDLE;
  DBHANDLE outputDb_ = NULLHANDLE;
  std::unique_ptr<CQORDAudit> audit_;
};

}  // namespace audit_run_test
