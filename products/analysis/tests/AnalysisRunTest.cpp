// The analysis run over real source databases into analysis databases made from the analysis
// template, with a fixture element writer: the first run, the update runs, deleted
// elements, the selection, the refusals and the profile documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/hostui/HostUICallback.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "design/dialogs/DesignTypeSelection.h"
#include "design/itemvalues/ItemTextList.h"
#include "design/notesets/NoteSet.h"
#include "design/walks/ViewWalk.h"
#include "fixture_notes.h"
#include "items/AnalysisItemNames.h"
#include "model/AnalysisRunContext.h"
#include "model/QORDDatabase.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "rivov/rivov.h"
#include "rivov/test_controls.h"
#include "scoped_data_dir.h"
#include "StoreDamage.h"

namespace {

using rivov::testkit::AddDesignNote;

// What the fixture writer and the host callback saw.
struct RunRecord {
  std::map<int32_t, int> writesByType;  // type code -> element writer calls
  int writes = 0;
  int progressOpened = 0;
  int progressClosed = 0;
  int audits = 0;
  HUIVALUE progressRange = 0;
  std::vector<std::pair<int, std::string>> lines;
};
RunRecord& Record() {
  static RunRecord record;
  return record;
}

HUIVALUE RecordHostUI(uint16_t kind, HUIVALUE a, HUIVALUE b) {
  if (kind == HUI_LOG) Record().lines.emplace_back(static_cast<int>(a), reinterpret_cast<const char*>(b));
  if (kind == HUI_PROGRESS_OPEN) ++Record().progressOpened;
  if (kind == HUI_PROGRESS_CLOSE) ++Record().progressClosed;
  if (kind == HUI_PROGRESS_RANGE) Record().progressRange = b;
  return kind == HUI_PROGRESS_OPEN ? 1 : 0;
}

// Writes the element's keys, header fields and $REF and saves, as the real writer does first.
KRVSTATUS FixtureWriter(CQORDObject* node, NOTEHANDLE designNote) {
  ++Record().writes;
  ++Record().writesByType[node->GetTypeCode()];
  const DBHANDLE db = node->GetContext()->analysisDb;
  NOTEHANDLE note = NULLHANDLE;
  KRVSTATUS status = node->GetNoteId() ? NoteOpenById(db, node->GetNoteId(), 0, &note) : NoteCreate(db, &note);
  if (status) return status;
  ORIGINATORID oid{};
  NoteHeaderGet(designNote, NOTE_FIELD_OID, &oid);
  WriteTextListItem(note, QORD_ITEM_KEY, node->GetKey());
  ItemSetNumber(note, QORD_ITEM_TYPE, node->GetTypeCode());
  ItemSetNumber(note, QORD_ITEM_SEQUENCE, oid.Sequence);
  WriteTextListItem(note, QORD_ITEM_NAME, node->GetTitle());
  node->WriteHeaderFields(note, false);
  node->WriteParentRef(note, 0);
  status = NoteSave(note, 0);
  NOTEID id = 0;
  NoteHeaderGet(note, NOTE_FIELD_ID, &id);
  NoteClose(note);
  node->SetNoteId(id);
  return status;
}

// The notes a database holds (ids run from 1 in steps of 4 in fixture databases).
int NoteCount(DBHANDLE db) {
  int count = 0;
  for (NOTEID id = 1; id < 0x1000; ++id) {
    ORIGINATORID oid{};
    if (NoteInfoById(db, id, &oid, nullptr, nullptr) == NOERROR) ++count;
  }
  return count;
}

KRVSTATUS CountAudit(AnalysisRunContext*, uint16_t) {
  ++Record().audits;
  return 0;
}

class AnalysisRun : public ::testing::Test {
 protected:
  void SetUp() override {
    Record() = RunRecord();
    InstallHostUICallback(RecordHostUI);
    std::filesystem::copy_file(ANALYSIS_TEMPLATE_FILE, dataDir_.File("trelqord.ntf"));
    ASSERT_EQ(DbCreateFromTemplate("trelqord.ntf", "analysis.nsf", NOTE_CLASS_ALLNONDATA, 0, 0, &analysisDb_),
              NOERROR);
    sourceDb_ = rivov::testkit::CreateDatabase("source.nsf", "Source");
    form_ = AddDesignNote(sourceDb_, NOTE_CLASS_FORM, "Order");
    view_ = AddDesignNote(sourceDb_, NOTE_CLASS_VIEW, "Orders");
    agent_ = AddDesignNote(sourceDb_, NOTE_CLASS_FILTER, "Nightly", "f");
    selection_.SetDefaults();
  }
  void TearDown() override {
    RivovTestSetBreak(0);
    ClearHostUICallback();
    DbClose(analysisDb_);
    DbClose(sourceDb_);
  }

  // One run, its source notes loaded as RunAnalysis loads them, or the note set given; the
  // context (and with it the tree) lives until the next.
  KRVSTATUS Run(uint16_t options, DBHANDLE analysisDb = NULLHANDLE, CKRVNoteSet* noteSet = nullptr) {
    context_ = std::make_unique<AnalysisRunContext>();
    context_->sourceDb = sourceDb_;
    if (noteSet) context_->noteSet = noteSet;
    else EXPECT_EQ(context_->LoadSourceNotes(), 0u);
    context_->analysisDb = analysisDb ? analysisDb : analysisDb_;
    context_->selection = &selection_;
    context_->elementWriter = FixtureWriter;
    context_->audit = CountAudit;
    Record().writes = 0;
    Record().writesByType.clear();
    return context_->Execute(options);
  }

  CQORDNode* Child(CQORDNode* parent, const char* name) {
    CQORDNode* found = nullptr;
    return parent && parent->FindChildByName(name, &found) == 0 ? found : nullptr;
  }
  std::string UnidOf(NOTEID id) {
    ORIGINATORID oid{};
    NoteInfoById(sourceDb_, id, &oid, nullptr, nullptr);
    UNID unid;
    std::memcpy(&unid, &oid, sizeof unid);
    CKRVString text;
    FormatUnid(text, unid);
    return text.GetText();
  }
  UNID RawUnidOf(NOTEID id) {
    ORIGINATORID oid{};
    NoteInfoById(sourceDb_, id, &oid, nullptr, nullptr);
    UNID unid;
    std::memcpy(&unid, &oid, sizeof unid);
    return unid;
  }
  double Number(NOTEID id, const char* name) {
    NOTEHANDLE note = NULLHANDLE;
    double number = 0;
    if (NoteOpenById(analysisDb_, id, 0, &note) != NOERROR) return -1;
    ItemGetNumber(note, name, &number);
    NoteClose(note);
    return number;
  }
  std::vector<std::string> DatabaseList(const char* itemName) {
    NOTEHANDLE note = NULLHANDLE;
    std::vector<CKRVString> entries;
    if (NoteOpenById(analysisDb_, context_->root->GetNoteId(), 0, &note) != NOERROR) return {"(no document)"};
    ReadTextListItem(note, itemName, entries);
    NoteClose(note);
    return std::vector<std::string>(entries.begin(), entries.end());
  }
  uint32_t SequenceOf(DBHANDLE db, NOTEID id) {
    ORIGINATORID oid{};
    NoteInfoById(db, id, &oid, nullptr, nullptr);
    return oid.Sequence;
  }

  rivov::testkit::ScopedDataDir dataDir_;
  DBHANDLE analysisDb_ = NULLHANDLE;
  DBHANDLE sourceDb_ = NULLHANDLE;
  NOTEID form_ = 0, view_ = 0, agent_ = 0;
  DesignTypeSelection selection_;
  std::unique_ptr<AnalysisRunContext> context_;
};

// The first run makes the database document, one heading per kind met and one node per
// element; the second, with nothing changed, writes only the agent again, and the database
// and ACL parts.
TEST_F(AnalysisRun, FirstRunAndUnchangedUpdate) {
  ASSERT_EQ(Run(0), 0u);
  EXPECT_EQ(Record().writes, 3);
  CQORDDatabase* root = context_->root;
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->GetNoteId(), 0u);
  EXPECT_EQ(Number(root->GetNoteId(), QORD_ITEM_TYPE), 21);
  for (const auto& [heading, id] : {std::pair{"Forms", form_}, {"Views", view_}, {"Agents", agent_}}) {
    CQORDNode* group = Child(root, heading);
    ASSERT_NE(group, nullptr) << heading;
    EXPECT_NE(group->GetNoteId(), 0u);
    ASSERT_EQ(group->GetChildCount(), 1u) << heading;
    EXPECT_EQ(std::string(group->GetChildren().front()->GetKey()), UnidOf(id));
  }
  ASSERT_NE(Child(root, "ACL Info"), nullptr);
  const NOTEID aclDoc = Child(root, "ACL Info")->GetNoteId();
  const uint32_t aclSequence = SequenceOf(analysisDb_, aclDoc);
  const NOTEID databaseDoc = root->GetNoteId();
  const uint32_t databaseSequence = SequenceOf(analysisDb_, databaseDoc);
  EXPECT_EQ(Record().progressOpened, Record().progressClosed);

  ASSERT_EQ(Run(0), 0u);
  EXPECT_EQ(Record().writes, 1);
  EXPECT_EQ(Record().writesByType[7], 1);
  ASSERT_NE(context_->root, nullptr);
  EXPECT_EQ(context_->root->GetNoteId(), databaseDoc);
  EXPECT_GT(SequenceOf(analysisDb_, databaseDoc), databaseSequence);
  ASSERT_NE(Child(context_->root, "ACL Info"), nullptr);
  EXPECT_EQ(Child(context_->root, "ACL Info")->GetNoteId(), aclDoc);  // written again in place
  EXPECT_GT(SequenceOf(analysisDb_, aclDoc), aclSequence);
  ASSERT_NE(Child(context_->root, "Forms"), nullptr);
  EXPECT_EQ(Child(context_->root, "Forms")->GetChildCount(), 1u);
  EXPECT_EQ(context_->auditIds.size(), 3u);

  // A full run writes every element again.
  ASSERT_EQ(Run(QORD_OPTION_FULL_ANALYSIS), 0u);
  EXPECT_EQ(Record().writes, 3);
}

// A damaged design note is passed over: the other elements are analysed, a line names the
// note and its database, and the run answers that it is incomplete.
TEST_F(AnalysisRun, ADamagedElementIsNamedAndSkipped) {
  DamageItemRow(dataDir_.File("source.nsf"), view_);
  EXPECT_EQ(Run(0), MSG_QORD_RUN_INCOMPLETE);
  EXPECT_EQ(Record().writesByType[1], 1);  // the form
  EXPECT_EQ(Record().writesByType[7], 1);
  EXPECT_EQ(Record().writes, 2);
  char id[16];
  std::snprintf(id, sizeof id, "NT%08X", view_);
  const auto named = std::find_if(Record().lines.begin(), Record().lines.end(), [&](const auto& line) {
    return line.first == HUI_LEVEL_WARNING && line.second.find(id) != std::string::npos &&
           line.second.find("source.nsf") != std::string::npos;
  });
  EXPECT_NE(named, Record().lines.end());
  EXPECT_EQ(Record().progressOpened, Record().progressClosed);
}

// The run searches the source once for all its readers: what changed between two runs
// reaches the tree and the database document's design lists alike, and a list that did not
// change keeps its order.
TEST_F(AnalysisRun, ElementsAddedAndRemovedBetweenRunsReachTreeAndLists) {
  ASSERT_EQ(Run(0), 0u);
  EXPECT_EQ(DatabaseList("fdbpListForms"), std::vector<std::string>{"Order"});
  const NOTEID invoice = AddDesignNote(sourceDb_, NOTE_CLASS_FORM, "invoice");
  ASSERT_EQ(NoteDelete(sourceDb_, view_, 0), NOERROR);

  ASSERT_EQ(Run(0), 0u);
  EXPECT_EQ(Record().writes, 2);  // the new form and the agent
  EXPECT_EQ(Record().progressRange, 3);
  EXPECT_NE(Child(Child(context_->root, "Forms"), UnidOf(invoice).c_str()), nullptr);
  EXPECT_EQ(DatabaseList("fdbpListForms"), (std::vector<std::string>{"invoice", "Order"}));
  EXPECT_EQ(DatabaseList("fdbpListViews"), std::vector<std::string>{});

  ASSERT_EQ(Run(0), 0u);
  EXPECT_EQ(DatabaseList("fdbpListForms"), (std::vector<std::string>{"invoice", "Order"}));
  // As many forms as before, but another one: sorted again.
  ASSERT_EQ(NoteDelete(sourceDb_, invoice, 0), NOERROR);
  AddDesignNote(sourceDb_, NOTE_CLASS_FORM, "Accounts");
  ASSERT_EQ(Run(0), 0u);
  EXPECT_EQ(DatabaseList("fdbpListForms"), (std::vector<std::string>{"Accounts", "Order"}));
}

// A caller that brings its own note set keeps it for the run (the progress counts its
// entries), while the run still reads the source as it now is.
TEST_F(AnalysisRun, ACallersOwnNoteSetServesTheRun) {
  std::unique_ptr<CKRVNoteSet> noteSet;
  ASSERT_EQ(CKRVNoteSet::Create(sourceDb_, NOTESET_BY_SEARCH, &noteSet), 0u);
  const NOTEID later = AddDesignNote(sourceDb_, NOTE_CLASS_FORM, "Later");
  ASSERT_EQ(Run(0, NULLHANDLE, noteSet.get()), 0u);
  EXPECT_EQ(context_->noteSet, noteSet.get());
  EXPECT_EQ(context_->GetDesignSearch(), nullptr);  // the run's own search ended with it
  EXPECT_EQ(Record().progressRange, 3);
  EXPECT_EQ(Record().writes, 4);
  EXPECT_NE(Child(Child(context_->root, "Forms"), UnidOf(later).c_str()), nullptr);
  EXPECT_EQ(DatabaseList("fdbpListForms"), (std::vector<std::string>{"Later", "Order"}));
}

// A deleted element moves below "Deleted Items" when its kind is selected and stays where
// it is when it is not.
TEST_F(AnalysisRun, DeletedElementsMoveOnlyWhenSelected) {
  ASSERT_EQ(Run(0), 0u);
  const NOTEID formDoc = Child(Child(context_->root, "Forms"), UnidOf(form_).c_str())->GetNoteId();
  const NOTEID viewDoc = Child(Child(context_->root, "Views"), UnidOf(view_).c_str())->GetNoteId();
  ASSERT_EQ(NoteDelete(sourceDb_, form_, 0), NOERROR);
  ASSERT_EQ(NoteDelete(sourceDb_, view_, 0), NOERROR);
  selection_.typeFlags[DESIGN_KIND_VIEW] = 0;

  ASSERT_EQ(Run(0), 0u);
  EXPECT_EQ(Number(formDoc, QORD_ITEM_DELETED), 1);
  EXPECT_EQ(Number(viewDoc, QORD_ITEM_DELETED), 0);
  CQORDNode* deleted = Child(context_->root, "Deleted Items");
  ASSERT_NE(deleted, nullptr);
  ASSERT_EQ(deleted->GetChildCount(), 1u);
  EXPECT_EQ(std::string(deleted->GetChildren().front()->GetKey()), "Deleted From: Source\\Forms");
  EXPECT_EQ(Child(Child(context_->root, "Views"), UnidOf(view_).c_str())->IsMoved(), false);
}

// An element whose kind is not selected is analysed when its universal id is; a file
// resource named ".project" never is.
TEST_F(AnalysisRun, SelectionByIdAndUnwatchedFiles) {
  const NOTEID project = AddDesignNote(sourceDb_, NOTE_CLASS_FORM, ".project", "g");
  const NOTEID page = AddDesignNote(sourceDb_, NOTE_CLASS_FORM, "Styles.css", "g");
  selection_.typeFlags[DESIGN_KIND_FORM] = 0;
  selection_.SelectUnid(RawUnidOf(form_), true);
  selection_.SelectUnid(RawUnidOf(project), true);
  ASSERT_EQ(Run(0), 0u);
  EXPECT_EQ(Record().writesByType[1], 1);
  CQORDNode* files = Child(context_->root, "File Resources");
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->GetChildCount(), 1u);
  EXPECT_NE(Child(files, UnidOf(page).c_str()), nullptr);
  EXPECT_EQ(Child(files, UnidOf(project).c_str()), nullptr);
}

// Refusals: each ends the run with its status before anything is written, progress closed.
TEST_F(AnalysisRun, Refusals) {
  const DBHANDLE plain = rivov::testkit::CreateDatabase("plain.nsf", "Plain");
  struct Case {
    const char* name;
    uint16_t options;
    bool earlierWithoutDelete;
    bool userBreak;
    DBHANDLE analysisDb;
    KRVSTATUS status;
    int audits;
    int writes;
  };
  const Case cases[] = {
      {"not an analysis database", 0, false, false, plain, 74501, 0, 0},
      {"no analysis, audit", QORD_OPTION_NO_ANALYSIS | QORD_OPTION_AUDIT_AFTERWARDS, false, false, NULLHANDLE, 0, 1,
       0},
      {"no analysis", QORD_OPTION_NO_ANALYSIS, false, false, NULLHANDLE, 0, 0, 0},
      {"user break", 0, false, true, NULLHANDLE, 413 | 0x8000, 0, 0},
      {"no delete access", 0, true, false, NULLHANDLE, 74452 | 0x8000, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.earlierWithoutDelete) {
      ASSERT_EQ(Run(0), 0u);
      const uint16_t access[2] = {6, 0x0004};
      ASSERT_EQ(RivovTestDbStoredValueSet(analysisDb_, "Access", access, sizeof access), NOERROR);
    }
    RivovTestSetBreak(c.userBreak);
    Record().audits = 0;
    Record().lines.clear();
    const int lastNote = NoteCount(c.analysisDb ? c.analysisDb : analysisDb_);
    EXPECT_EQ(Run(c.options, c.analysisDb), c.status);
    RivovTestSetBreak(0);
    EXPECT_EQ(Record().audits, c.audits);
    EXPECT_EQ(Record().writes, c.writes);
    EXPECT_EQ(Record().progressOpened, Record().progressClosed);
    if (c.status != 413 + 0x8000) {
      EXPECT_EQ(NoteCount(c.analysisDb ? c.analysisDb : analysisDb_), lastNote);
    }
    if (c.status & 0x8000) {
      ASSERT_FALSE(Record().lines.empty());
      EXPECT_EQ(Record().lines.back().first, 3);
    }
  }
  DbClose(plain);
}

// The run's writes reach other handles on the database when it ends, on every way out,
// and it leaves no batch of writes open.
TEST_F(AnalysisRun, WritesCommittedOnEveryWayOut) {
  const struct {
    const char* name;
    bool userBreak;
    KRVSTATUS status;
  } cases[] = {{"whole run", false, 0}, {"user break", true, 413 | 0x8000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RivovTestSetBreak(c.userBreak);
    EXPECT_EQ(Run(QORD_OPTION_FULL_ANALYSIS), c.status);
    RivovTestSetBreak(0);
    DBHANDLE other = NULLHANDLE;
    ASSERT_EQ(DbOpenByPath("analysis.nsf", &other), NOERROR);
    EXPECT_GT(NoteCount(other), 0);
    EXPECT_EQ(NoteCount(other), NoteCount(analysisDb_));
    EXPECT_EQ(SequenceOf(other, context_->root->GetNoteId()), SequenceOf(analysisDb_, context_->root->GetNoteId()));
    DbClose(other);
    EXPECT_EQ(DbBatchBegin(analysisDb_), NOERROR);
    DbBatchEnd(analysisDb_);
  }
}

// The template name must be the design template exactly, or stand among the categories.
TEST_F(AnalysisRun, TemplateNameOrCategories) {
  const struct {
    const char* designTemplate;
    const char* categories;
    KRVSTATUS status;
  } cases[] = {
      {"QORDTemplate", "", 0},
      {"", "Tools, QORDTemplate", 0},
      {"QORDTemplate2", "", 74501},
      {"qordtemplate", "Tools", 74501},
  };
  for (const auto& c : cases) {
    char info[DB_INFO_SIZE] = {};
    ASSERT_EQ(DbInfoGet(analysisDb_, info, sizeof info), NOERROR);
    DbInfoFieldSet(info, sizeof info, INFOFIELD_DESIGN_CLASS, c.designTemplate);
    DbInfoFieldSet(info, sizeof info, INFOFIELD_CATEGORIES, c.categories);
    ASSERT_EQ(DbInfoSet(analysisDb_, info), NOERROR);
    EXPECT_EQ(Run(0), c.status) << c.designTemplate << " / " << c.categories;
  }
}

// Summaries of the analysis database's "LoadView" entries, in view order.
KRVSTATUS CopySummary(DBHANDLE, uint32_t, const void* entry, void* summaries) {
  const auto* summary = static_cast<const uint8_t*>(entry) + sizeof(NOTEID);
  uint16_t length = 0;
  std::memcpy(&length, summary, sizeof length);
  static_cast<std::vector<std::vector<uint8_t>>*>(summaries)->emplace_back(summary, summary + length);
  return 0;
}

// An entry nested 64 levels deep (the view index nests less, so the entries are fed by
// hand) is skipped with what is below it, and said once per run.
TEST_F(AnalysisRun, DeepEntriesSkippedAndReportedOnce) {
  ASSERT_EQ(Run(0), 0u);
  NOTEID view = 0;
  ASSERT_EQ(DesignNoteFind(analysisDb_, "LoadView", NOTE_CLASS_VIEW, &view), NOERROR);
  std::vector<std::vector<uint8_t>> summaries;
  ASSERT_EQ(WalkViewEntries(analysisDb_, view, nullptr, NAVIGATE_NEXT, ENTRY_NOTEID | ENTRY_SUMMARY,
                            WALK_ALL_ENTRIES, CopySummary, &summaries),
            0u);
  ASSERT_GE(summaries.size(), 2u);
  const void* database = summaries[0].data();  // the database document, then a heading
  const void* heading = summaries[1].data();

  AnalysisRunContext context;
  context.analysisDb = analysisDb_;
  context.selection = &selection_;
  Record().lines.clear();
  ASSERT_EQ(context.BindExistingEntry(0, 1, database), 0u);
  for (uint16_t indent = 1; indent <= 70; ++indent) ASSERT_EQ(context.BindExistingEntry(indent, 1, heading), 0u);
  ASSERT_EQ(context.BindExistingEntry(1, 1, heading), 0u);
  ASSERT_EQ(context.BindExistingEntry(64, 1, heading), 0u);  // below no bound node
  ASSERT_EQ(context.BindExistingEntry(2, 1, heading), 0u);
  EXPECT_EQ(Record().lines.size(), 1u);
  EXPECT_EQ(Record().lines.at(0).first, 2);
  int depth = 0;
  for (CQORDNode* node = context.root; node && node->GetChildCount(); node = node->GetChildren().front().get())
    ++depth;
  EXPECT_EQ(depth, 63);  // levels 0 to 63 bound, nothing deeper
  ASSERT_EQ(context.root->GetChildCount(), 2u);
  EXPECT_EQ(context.root->GetChildren().back()->GetChildCount(), 1u);
  // Another database's document ends the walk.
  EXPECT_EQ(context.BindExistingEntry(0, 1, database), 74447u);
}

// Profile documents are visited when their kind is selected; without the platform's
// enumeration the run still ends well.
TEST_F(AnalysisRun, ProfileDocuments) {
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteCreate(sourceDb_, &note), NOERROR);
  ASSERT_EQ(ItemSetText(note, "$Name", "$profile_007Options_Jo", 22), NOERROR);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  selection_.typeFlags[DESIGN_KIND_PROFILE_DOCUMENT] = 1;
  ASSERT_EQ(Run(0), 0u);
  CQORDNode* profiles = Child(context_->root, "Profile Documents");
  ASSERT_NE(profiles, nullptr);
  EXPECT_NE(Child(profiles, "Form-Options, User-Jo"), nullptr);

  RivovTestHideExport("NSFProfileEnum", 1);
  EXPECT_EQ(Run(0), 0u);
  RivovTestHideExport("NSFProfileEnum", 0);
  EXPECT_NE(Child(context_->root, "Forms"), nullptr);
}

}  // namespace

namespace {

// The documents of the analysis database whose "Form" is `code`.
int CountDocuments(DBHANDLE db, const char* code) {
  int count = 0;
  for (NOTEID id = 1; id < 0x1000; ++id) {
    NOTEHANDLE note = NULLHANDLE;
    if (NoteOpenById(db, id, 0, &note) != NOERROR) continue;
    CKRVString form;
    ReadTextItem(note, "Form", form);
    count += std::string(form) == code;
    NoteClose(note);
  }
  return count;
}

// A second run replaces the ACL documents and the field documents of a profile analysed
// again, rather than adding to them; a run asking for the compact form writes no entry
// documents.
TEST_F(AnalysisRun, SecondRunReplacesAclAndProfileFieldDocuments) {
  DHANDLE acl = NULLHANDLE;
  ASSERT_EQ(AclRead(sourceDb_, &acl), NOERROR);
  ACL_PRIVILEGES none{};
  ASSERT_EQ(AclEntryAdd(acl, "-Default-", ACL_LEVEL_READER, &none, 0), NOERROR);
  ASSERT_EQ(AclEntryAdd(acl, "Sales", ACL_LEVEL_EDITOR, &none, ACL_FLAG_GROUP), NOERROR);
  ASSERT_EQ(AclStore(sourceDb_, acl, 0), NOERROR);
  MemFree(acl);
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteCreate(sourceDb_, &note), NOERROR);
  ASSERT_EQ(ItemSetText(note, "$Name", "$profile_007Options_", 20), NOERROR);
  ASSERT_EQ(ItemSetText(note, "Colour", "red", 3), NOERROR);
  ASSERT_EQ(ItemSetNumber(note, "Limit", 12), NOERROR);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  selection_.typeFlags[DESIGN_KIND_PROFILE_DOCUMENT] = 1;
  for (uint16_t options : {uint16_t{0}, uint16_t{QORD_OPTION_FULL_ANALYSIS}}) {
    SCOPED_TRACE(options);
    ASSERT_EQ(Run(options), 0u);
    EXPECT_EQ(CountDocuments(analysisDb_, "CACL00"), 1);
    EXPECT_EQ(CountDocuments(analysisDb_, "CAEN00"), 2);
    EXPECT_EQ(CountDocuments(analysisDb_, "CPRD00"), 1);
    EXPECT_EQ(CountDocuments(analysisDb_, "CPRF00"), 2);
  }
  // The compact form: the entries as lines of the list's document only.
  ASSERT_EQ(Run(QORD_OPTION_NO_ACL_ENTRIES), 0u);
  EXPECT_EQ(CountDocuments(analysisDb_, "CACL00"), 1);
  EXPECT_EQ(CountDocuments(analysisDb_, "CAEN00"), 0);
}

}  // namespace
