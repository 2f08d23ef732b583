// The sample rules over a real analysis of a small source database: the rules run by path
// (the output made from the report template, the result documents with their items and
// links), the database information read once, failures of the databases named by path, and
// the audit after an analysis run restricted to the elements it met.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include "AuditRunFixture.h"
#include "audit/AuditRuns.h"
#include "design/dialogs/DesignTypeSelection.h"
#include "model/QordMessageIds.h"
#include "run/RunAnalysis.h"
#include "templates_out_of_reach.h"

namespace audit_run_test {
namespace {

// Adds a small source database to the audit fixture. A test first fills the analysis database with
// Analyze() and then runs the rules over it, by path, through CQORDAudit or as part of the
// analysis.
class SampleRulesAudit : public AuditRunFixture {
 protected:
  void SetUp() override {
    AuditRunFixture::SetUp();
    ASSERT_EQ(DbOpenByPath("qordrules.nsf", &rulesDb_), NOERROR);
    sourceDb_ = rivov::testkit::CreateDatabase("source.nsf", "Source");
    // The title "Order" appears twice so that the rule on duplicate titles has something to find;
    // "Invoice" is there once as the counterpart.
    for (const char* title : {"Order", "Order", "Invoice"})
      rivov::testkit::AddDesignNote(sourceDb_, NOTE_CLASS_FORM, title);
    // Same note class as the forms; the flag "U" makes it a subform, which a selection of forms
    // alone must leave out.
    rivov::testkit::AddDesignNote(sourceDb_, NOTE_CLASS_FORM, "Address", "U");
    selection_.SetDefaults();
  }
  void TearDown() override {
    DbClose(sourceDb_);
    AuditRunFixture::TearDown();
  }
  // With options 0 the run only analyzes; QORD_OPTION_AUDIT_AFTERWARDS lets the audit follow in
  // the same call.
  KRVSTATUS Analyze(uint16_t options) {
    return RunAnalysis(sourceDb_, analysisDb_, rulesDb_, outputDb_, "Standards", selection_, options);
  }
  // The analysis document named `name` among the results' analysed documents.
  static const Document* ResultOf(const std::vector<Document>& results, const char* rule, const char* name) {
    // Both rule and name have to match, as one element can be reported by several rules. The
    // pointer leads into `results`, which must outlive it; null means no such result.
    for (const Document& result : results)
      if (result["resfrlName"] == rule && result["fspvName_WB"] == name) return &result;
    return nullptr;
  }
  static bool IsLinkInto(const std::pair<DBID, UNID>& link, DBHANDLE db, const UNID& note) {
    DBREPLICAINFO replication;
    DbReplicationInfoGet(db, &replication);
    // The replica id is compared with the leading bytes of the replication information, as many as
    // a DBID has. The note's universal id must match as well.
    return std::memcmp(&link.first, &replication, sizeof link.first) == 0 && SameUnid(link.second, note);
  }
  std::string DbIdText(DBHANDLE db) const {
    CKRVString text;
    FormatDbId(db, text);
    return text.GetText();
  }

  DBHANDLE sourceDb_ = NULLHANDLE;
  // Starts with the default kinds; a test may narrow it between two calls of Analyze().
  DesignTypeSelection selection_;
};

// The signatures in the order of the records show how a link is built; `text` is what the reader
// sees of it.
struct LinkRecords {
  std::vector<uint16_t> signatures;
  std::string text;
};
// Callback for ItemValueScan; returning NOERROR keeps the scan going to the last record.
STATUS CollectRecord(const uint8_t* record, uint16_t signature, uint32_t length, void* context) {
  auto* records = static_cast<LinkRecords*>(context);
  records->signatures.push_back(signature);
  constexpr uint32_t kTextAt = 8;  // header and font id
  // assign, not append: with several text records the last one would remain.
  if (signature == RECSIG_TEXT) records->text.assign(reinterpret_cast<const char*>(record) + kTextAt, length - kTextAt);
  return NOERROR;
}
LinkRecords ReadLinkRecords(NOTEHANDLE note, const char* item) {
  LinkRecords records;
  BLOCKID block;
  uint16_t type = 0;
  DHANDLE value = NULLHANDLE;
  uint32_t length = 0;
  // EXPECT instead of ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value.
  EXPECT_EQ(ItemInfo(note, item, static_cast<uint16_t>(std::strlen(item)), &block, &type, &value, &length), NOERROR);
  EXPECT_EQ(ItemValueScan(value, 0, length, CollectRecord, &records), NOERROR);
  return records;
}

// The entries of $Links: the replica id and note of each.
std::vector<std::pair<DBID, UNID>> LinkEntries(NOTEHANDLE note) {
  std::vector<std::pair<DBID, UNID>> entries;
  for (const auto& item : rivov::testkit::DumpItems(note)) {
    if (item.name != "$Links") continue;
    constexpr size_t kEntry = 40, kNoteAt = 24;
    // Entries of 40 bytes follow the first 4 bytes. In each, the replica id stands at 0 and the
    // note's universal id at 24, so the second entry starts at 44 and its note id at 68.
    for (size_t at = 4; at + kEntry <= item.value.size(); at += kEntry) {
      DBID replica;
      UNID unid;
      std::memcpy(&replica, item.value.data() + at, sizeof replica);
      std::memcpy(&unid, item.value.data() + at + kNoteAt, sizeof unid);
      entries.emplace_back(replica, unid);
    }
  }
  return entries;
}

TEST_F(SampleRulesAudit, RulesRunByPathWritesResultDocuments) {
  ASSERT_EQ(Analyze(0), 0u);
  // A document whose parent is gone: the log names "Database" and no parent name is kept.
  std::vector<NOTEID> ids;
  NOTEID view = 0;
  ASSERT_EQ(DesignNoteFind(analysisDb_, "LoadView", NOTE_CLASS_VIEW, &view), NOERROR);
  WalkViewEntries(analysisDb_, view, nullptr, NAVIGATE_NEXT, ENTRY_NOTEID, WALK_ALL_ENTRIES, CollectNoteId, &ids);
  NOTEID invoice = 0;
  for (NOTEID id : ids)
    if (ReadDocument(analysisDb_, id)["fspvName_WB"] == "Invoice") invoice = id;
  ASSERT_NE(invoice, 0u);
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(analysisDb_, invoice, 0, &note), NOERROR);
  // No document has this universal id, so looking up the parent of "Invoice" fails in the audit.
  WriteTextListItem(note, "fspvUNIDParent_WB", CKRVString("00000001-00000002-00000003-00000004"));
  // The change has to be stored before the run, which opens the analysis database by its path and
  // not through this handle.
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);

  // audit.nsf does not exist yet; the run creates it, and the title and design class checked below
  // come with it.
  ASSERT_EQ(RunRulesByPath("analysis.nsf", "qordrules.nsf", "audit.nsf", "Standards", 0), 0u);
  DBHANDLE audit = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("audit.nsf", &audit), NOERROR);
  char info[DB_INFO_SIZE] = {}, title[128] = {}, design[128] = {};
  DbInfoGet(audit, info, sizeof info);
  DbInfoFieldGet(info, INFOFIELD_TITLE, title, sizeof title);
  DbInfoFieldGet(info, INFOFIELD_DESIGN_CLASS, design, sizeof design);
  EXPECT_STREQ(title, "AuditOutput");
  EXPECT_STREQ(design, "KRVLogs");

  const std::vector<Document> results = OutputDocuments(audit, AUDIT_FORM_RESULT);
  // The second form of a title is the duplicate.
  const Document* duplicate = ResultOf(results, "Form title used twice", "Order");
  // Fatal, since the pointer is used from here on.
  ASSERT_NE(duplicate, nullptr);
  const std::vector<std::string> names = {
      "resdnType",       "resffkResult",   "resffszFormula", "resfrlName",     "resfrlClass",        "resRunDate",
      "resRunTimeDate",  "resDatabaseTitle", "frptDescription", "resParentName", "resNoteID",          "resUNID",
      "resDBID",         "resDBServer",    "resDBFile",      "resDbReplicaID", "resDbpTitle",        "fspvCategory_WB",
      "resAnalysisDocLink", "resRuleDocLink", "$Links",      "resFilterDb",    "fspvName_WB",        "FORM"};
  // Names and order both count, 24 in all. An item added to the result documents, or written at
  // another place, has to be entered here too.
  EXPECT_EQ(duplicate->names, names);
  const Document& d = *duplicate;
  EXPECT_EQ(d["resdnType"], "Form");
  EXPECT_EQ(d["resffkResult"], "High");
  EXPECT_EQ(d["resffszFormula"], "KRVTitleDuplicate(fobjName)");
  EXPECT_EQ(d["resfrlClass"], "Standards");
  // Stays empty although the title is known; the title of the source database is in resDbpTitle.
  EXPECT_EQ(d["resDatabaseTitle"], "");
  // The path sorts the results by run date, then design type, then severity.
  EXPECT_EQ(d["frptDescription"], "\\" + d["resRunDate"] + "\\Form\\High");
  EXPECT_EQ(d["resParentName"], "Source");  // the database document, the parent of its elements' documents
  EXPECT_EQ(d["resDBID"], DbIdText(sourceDb_));
  CKRVString replicaId;
  FormatReplicaId(sourceDb_, replicaId);
  EXPECT_EQ(d["resDbReplicaID"], replicaId.GetText());
  EXPECT_EQ(d["resDBFile"], "source.nsf");
  EXPECT_EQ(d["resDbpTitle"], "Source");
  EXPECT_EQ(d["fspvCategory_WB"], "Source\\Forms\\Order");
  EXPECT_EQ(d["resFilterDb"], "qordrules.nsf");

  // The analysed document by its element id, and the two links.
  std::vector<NOTEID> analysed;
  // Matched by the element's universal id, because two forms have the name "Order".
  for (NOTEID id : ids)
    if (ReadDocument(analysisDb_, id)["fobjUNID"] == d["resUNID"]) analysed.push_back(id);
  ASSERT_EQ(analysed.size(), 1u);
  EXPECT_EQ(ReadDocument(analysisDb_, analysed.front())["fobjNoteID"], d["resNoteID"]);
  NOTEID resultId = 0;
  // The documents in `results` carry no note id, so the ids 1 to 0x3FF are tried in turn and those
  // that do not open are skipped.
  for (NOTEID id = 1; id < 0x400 && !resultId; ++id) {
    NOTEHANDLE probe = NULLHANDLE;
    if (NoteOpenById(audit, id, 0, &probe) != NOERROR) continue;
    CKRVString rule, unid;
    ReadTextItem(probe, "resfrlName", rule);
    ReadTextItem(probe, "resUNID", unid);
    // The rule is compared as well: the same element may have results of other rules.
    if (std::string(rule) == "Form title used twice" && std::string(unid) == d["resUNID"]) resultId = id;
    NoteClose(probe);
  }
  ASSERT_NE(resultId, 0u);
  ASSERT_EQ(NoteOpenById(audit, resultId, 0, &note), NOERROR);
  const LinkRecords analysisLink = ReadLinkRecords(note, "resAnalysisDocLink");
  // The link to the analysis document sits inside a hotspot with visible text. The link to the
  // rule, checked below, is the bare link record between its 0xDD and 0xDE.
  const std::vector<uint16_t> hotspot = {RECSIG_HOTSPOT_BEGIN, 0xDD, 0xDD, RECSIG_LINK, 0xDE, RECSIG_TEXT,
                                         RECSIG_HOTSPOT_END};
  EXPECT_EQ(analysisLink.signatures, hotspot);
  EXPECT_EQ(analysisLink.text, "Order");
  EXPECT_EQ(ReadLinkRecords(note, "resRuleDocLink").signatures, (std::vector<uint16_t>{0xDD, RECSIG_LINK, 0xDE}));
  const auto links = LinkEntries(note);
  NoteClose(note);
  ASSERT_EQ(links.size(), 2u);
  // The order of the entries follows the items: the analysis document first, then the rule.
  EXPECT_TRUE(IsLinkInto(links[0], analysisDb_, UnidOf(analysisDb_, analysed.front())));
  // `view` is used again, now for a view of the rules database; its former value was an id in the
  // analysis database.
  ASSERT_EQ(DesignNoteFind(rulesDb_, "filterslookup", NOTE_CLASS_VIEW, &view), NOERROR);
  std::vector<NOTEID> rules;
  WalkViewEntries(rulesDb_, view, nullptr, NAVIGATE_NEXT, ENTRY_NOTEID, WALK_ALL_ENTRIES, CollectNoteId, &rules);
  NOTEID rule = 0;
  for (NOTEID id : rules)
    if (ReadDocument(rulesDb_, id)["frlName"] == "Form title used twice") rule = id;
  EXPECT_TRUE(IsLinkInto(links[1], rulesDb_, UnidOf(rulesDb_, rule)));

  // The document whose parent does not open.
  const Document* orphan = ResultOf(results, "Design element without a signature", "Invoice");
  ASSERT_NE(orphan, nullptr);
  // The item is left out altogether, not written empty.
  EXPECT_EQ((*orphan)["resParentName"], "<absent>");
  bool logged = false;
  // The log line names the element by its parent and its own name; "Database" takes the place of
  // the parent that could not be opened.
  for (const auto& [level, line] : Host().lines)
    logged |= line.find("ELEMENT: Database\\Invoice") != std::string::npos;
  EXPECT_TRUE(logged);
  DbClose(audit);
}

}  // namespace
}  // namespace audit_run_test

namespace audit_run_test {
namespace {

TEST_F(SampleRulesAudit, DatabaseInformationIsReadOncePerDatabase) {
  ASSERT_EQ(Analyze(0), 0u);
  CQORDAudit audit(rulesDb_, analysisDb_, outputDb_, CKRVString("Standards"));
  ASSERT_EQ(audit.Run(0, ""), 0u);
  // With fewer than two results a count of 1 would prove nothing about reuse.
  EXPECT_GE(Results().size(), 2u);
  EXPECT_EQ(audit.GetDbInfoReadCount(), 1u);
}

// Whatever fails, no database the run opened stays open: the handles handed out during the
// call (they are numbered in turn) are dead afterwards.
TEST_F(SampleRulesAudit, DatabasesNamedByPath) {
  ASSERT_EQ(Analyze(0), 0u);
  // Opens and closes a database only to learn the current handle number. The handle returned is
  // already closed and serves as a mark.
  const auto probe = [] {
    DBHANDLE db = NULLHANDLE;
    EXPECT_EQ(DbOpenByPath("source.nsf", &db), NOERROR);
    DbClose(db);
    return db;
  };
  // The case without a template has to stay last: it deletes the template file, and nothing puts
  // it back for a later case.
  const struct {
    const char* analysis;
    const char* rules;
    const char* output;
    bool withTemplate;
    KRVSTATUS status;
  } cases[] = {
      {"missing.nsf", "qordrules.nsf", "new.nsf", true, STATUS_FILE_NOT_FOUND},
      {"analysis.nsf", "missing.nsf", "new.nsf", true, STATUS_FILE_NOT_FOUND},
      {"analysis.nsf", "qordrules.nsf", "new.nsf", false, MSG_QORD_TEMPLATE_MISSING},
  };
  for (const auto& c : cases) {
    // Declared in the loop body so that the object lasts through the run and the checks and is
    // gone before the next case.
    std::optional<rivov::testkit::TemplatesOutOfReach> noTemplates;
    if (!c.withTemplate) {
      std::filesystem::remove(dataDir_.File("vezezed.izi"));
      noTemplates.emplace(dataDir_);
    }
    const DBHANDLE before = probe();
    EXPECT_EQ(RunRulesByPath(c.analysis, c.rules, c.output, "Standards", 0), c.status) << c.analysis << c.rules;
    const DBHANDLE after = probe();
    char path[DB_PATH_SIZE];
    // Looks at the handles strictly between the two marks. With 10 before and 14 after, these are
    // 11, 12 and 13, and each must be refused as closed.
    for (DBHANDLE handle = before + 1; handle < after; ++handle)
      EXPECT_NE(DbPathGet(handle, path, nullptr), NOERROR) << c.analysis << c.rules;
    // A failed run leaves no output file behind, so the next case can use the same name.
    EXPECT_FALSE(std::filesystem::exists(dataDir_.File("new.nsf")));
  }
}

// The audit after an analysis takes only the elements of the selection; with every kind
// selected the subform is audited too.
TEST_F(SampleRulesAudit, AnalysisRunAuditsTheElementsItMet) {
  // A first analysis of all default kinds without an audit, so that the narrowed run below starts
  // with an analysis database that is already filled.
  ASSERT_EQ(Analyze(0), 0u);
  // Clears the flags of all kinds before the one for forms is set.
  std::fill(std::begin(selection_.typeFlags), std::end(selection_.typeFlags), 0);
  selection_.typeFlags[DESIGN_KIND_FORM] = 1;
  ASSERT_EQ(Analyze(QORD_OPTION_AUDIT_AFTERWARDS), 0u);
  std::set<std::string> names;
  for (const Document& result : Results()) names.insert(result["fspvName_WB"]);
  EXPECT_TRUE(names.count("Order") && names.count("Invoice"));
  // Also the starting point for the last check: no result for "Address" is in the output up to
  // here.
  EXPECT_FALSE(names.count("Address"));

  selection_.SetDefaults();
  ASSERT_EQ(Analyze(QORD_OPTION_AUDIT_AFTERWARDS), 0u);
  // Emptied so that the names come from a fresh reading of the output. "Address" was missing
  // before, so finding it now means that the last run added it.
  names.clear();
  for (const Document& result : Results()) names.insert(result["fspvName_WB"]);
  EXPECT_TRUE(names.count("Address"));
}

}  // namespace
}  // namespace audit_run_test
