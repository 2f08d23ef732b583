// Note sets on real databases: entries read from the index views, by search and from the
// notes alike; scoring and finding by name; labels; private notes; the references between
// entries and the order of script libraries.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CompositeRecordBuilder.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/FrameworkMessages.h"
#include "data_dir.h"
#include "design/indexviews/IndexViews.h"
#include "design/notesets/NoteSet.h"
#include "design/walks/ViewWalk.h"
#include "design/references/DesignReference.h"
#include "fixture_notes.h"
#include "richtext/rewrite/LanguageServices.h"
#include "richtext/rewrite/ReferenceCollector.h"
#include "rivov/rivov.h"
#include "rivov/test_controls.h"

namespace {

// One text item of a fixture note: a text with one value, a text list with several.
struct TextItem {
  // Add picks the item type from the number of values: one value is written as a text, several as
  // a text list, and an empty vector writes no item at all.
  const char* name;
  std::vector<std::string> values;
};

// Plain std::string copies let the tests compare an entry's names with a literal vector and print
// both on a mismatch.
std::vector<std::string> NamesOf(const CKRVDIEntry& entry) {
  return std::vector<std::string>(entry.Names.begin(), entry.Names.end());
}

// Joins both words of the time, so two texts are equal exactly when both words are equal.
std::string TimeText(const TIMEDATE& time) {
  return std::to_string(time.Innards[0]) + ":" + std::to_string(time.Innards[1]);
}

// The fields of an entry that every way of loading it fills, as one comparable line.
std::string Describe(const CKRVDIEntry& entry) {
  // Two entries agree when their lines are equal. Of the universal id only the first and last byte
  // go in, and the issue list, profile name and selection bits are left out, so tests check those
  // separately.
  std::string line = std::to_string(entry.Kind) + " #" + std::to_string(entry.NoteId) + " class " +
                     std::to_string(entry.NoteClass) + " names";
  for (const CKRVString& name : entry.Names) line += " [" + std::string(name) + "]";
  line += " unid " + std::to_string(entry.UniversalId[0]) + "." + std::to_string(entry.UniversalId[15]);
  line += " flags " + std::string(entry.Flags) + "/" + std::string(entry.FlagsExt) + " class '" +
          std::string(entry.InheritFrom) + "' inherits " + std::to_string(entry.InheritsDesign) + " protected " +
          std::to_string(entry.RefreshProtected) + " owner '" + std::string(entry.Owner) + "' comment '" +
          std::string(entry.CheckOutComment) + "' lang '" + std::string(entry.Language) + "' control " +
          TimeText(entry.ControlTime) + " checkout " + TimeText(entry.CheckOutTime);
  return line;
}

// Log lines the host callback received, as "level text".
std::vector<std::string> g_logged;

// The second value carries a pointer to the message text, which is copied at once into g_logged.
// Other kinds of callback are answered with 0 and leave no trace. The list is global, so a test
// clears it before it counts lines.
HUIVALUE LogLine(uint16_t kind, HUIVALUE a, HUIVALUE b) {
  if (kind == HUI_LOG) g_logged.push_back(std::to_string(a) + " " + reinterpret_cast<const char*>(b));
  return 0;
}

// Script text names its libraries through a finder standing in for the language tools:
// every `Use "name"`.
KRVSTATUS FindUsedLibraries(const char* text, uint16_t length, ReferenceCollector* collector) {
  // The length is passed along because the text is not assumed to end in a zero byte.
  const std::string script(text, length);
  for (size_t use = script.find("Use \""); use != std::string::npos; use = script.find("Use \"", use + 1)) {
    // The opening pattern is five characters long, so the name starts at use + 5. For `Use "B"` at
    // offset 0 the closing quote is at 6, and 6 - 0 - 5 = 1 character is taken from offset 5.
    const size_t end = script.find('"', use + 5);
    std::unique_ptr<DesignReference> reference;
    CreateDesignReference(DESIGN_KIND_SCRIPT_LIBRARY, script.substr(use + 5, end - use - 5).c_str(), collector->path,
                          &reference);
    // The list takes over the reference. A failure to add stops the scan and is handed back to the
    // collector's caller.
    if (KRVSTATUS status = AddDesignReference(collector->references, std::move(reference))) return status;
  }
  return 0;
}

class NoteSets : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    // Expected labels and log lines such as "Form Orders" and "Error: '" are English, so the
    // message language is fixed before anything is produced.
    SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
    db_ = rivov::testkit::CreateDatabase("sets.nsf");
    ASSERT_NE(db_, NULLHANDLE);
    // One fixed time serves every time item that Add writes, so a test can tell a value read from
    // an item from one that was never filled.
    ASSERT_EQ(TimeValueConvert(2460000, 4200, &time_), NOERROR);
  }
  void TearDown() override {
    if (db_) DbClose(db_);
  }

  // Writes and saves a note, then closes it and returns its id. The checks are EXPECT and not
  // ASSERT because a fatal check can only stand in a function returning void.
  NOTEID Add(uint16_t noteClass, const std::vector<TextItem>& texts, const std::vector<const char*>& times = {}) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db_, &note), NOERROR);
    EXPECT_EQ(NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass), NOERROR);
    for (const TextItem& item : texts) {
      if (item.values.size() == 1) {
        EXPECT_EQ(ItemSetText(note, item.name, item.values[0].data(), static_cast<uint16_t>(item.values[0].size())),
                  NOERROR);
        continue;
      }
      for (const std::string& value : item.values)
        EXPECT_EQ(ItemTextListAppend(note, item.name, value.data(), static_cast<uint16_t>(value.size()), 1), NOERROR);
    }
    for (const char* name : times) EXPECT_EQ(ItemSetTime(note, name, &time_), NOERROR);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    // The id is read after the save, since a new note gets it only when it is stored in the
    // database.
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }

  // A composite item of records.
  void AddComposite(NOTEID id, const char* name, const std::vector<std::string>& records) {
    // Reopens a note that Add has already saved and closed, so records can be attached to it by
    // id. Like Add, it leaves no note open.
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(db_, id, 0, &note), NOERROR);
    const std::string bytes = composite_test::Records(records);
    ASSERT_EQ(ItemAppend(note, 0, name, static_cast<uint16_t>(strlen(name)), TYPE_COMPOSITE, bytes.data(),
                         static_cast<uint32_t>(bytes.size())),
              NOERROR);
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
  }

  // On a failed creation the pointer stays empty, and the status check alone does not end the
  // test. Callers therefore assert the pointer before they use it.
  std::unique_ptr<CKRVNoteSet> Load(uint16_t flags, KRVSTATUS expected = 0) {
    std::unique_ptr<CKRVNoteSet> set;
    EXPECT_EQ(CKRVNoteSet::Create(db_, flags, &set), expected);
    return set;
  }

  // Each entry's line by note id, leaving out the index views themselves.
  static std::map<NOTEID, std::string> Lines(const CKRVNoteSet& set) {
    // The map orders the lines by note id, so sets that hold the same entries in a different order
    // still compare equal.
    std::map<NOTEID, std::string> lines;
    for (const CKRVNoteSetNode& node : set.GetEntries()) {
      // rfind with position 0 is a test for the prefix. Entries without a name pass it by and are
      // kept, so the first name is never read from an empty list.
      if (!node.entry->Names.empty() && std::string(node.entry->Names[0]).rfind("($KRV", 0) == 0) continue;
      lines[node.entry->NoteId] = Describe(*node.entry);
    }
    return lines;
  }

  DBHANDLE db_ = NULLHANDLE;
  TIMEDATE time_{};
};

// The same notes are read in four ways: through the index views, by search, by LoadFromSummary
// with just an id, and by ReloadEntry on a loaded set. The lines from the view load are the
// yardstick for the other three.
TEST_F(NoteSets, EntriesFromTheViewBySearchAndFromTheNoteAgree) {
  const NOTEID form = Add(NOTE_CLASS_FORM, {{"$TITLE", {"Orders | ord"}}, {"$Class", {"Sales Template"}}});
  const NOTEID page = Add(NOTE_CLASS_FORM, {{"$TITLE", {"Home"}}, {"$Flags", {"W", "U"}}});
  // The agent names a class but also carries the flag "P", which is expected to make it refresh
  // protected and to switch inheritance off. The form above has a class without that flag and does
  // inherit.
  const NOTEID agent = Add(NOTE_CLASS_FILTER,
                           {{"$TITLE", {"Nightly"}}, {"$Flags", {"fP"}}, {"$Class", {"Base"}},
                            {"$NOLVAOwner", {"CN=Ann"}}, {"$NOLVACheckOutComment", {"fixing"}},
                            {"$NOLVAIssueList", {"[A-1] crash", "note", "[B-7] speed"}}, {"$LANGUAGE", {"de"}}},
                           {"$NOLVATime", "$NOLVACheckOutTime"});
  // The view gets the same two times as the agent but no owner. Its control time must come through
  // while its check-out time must not.
  const NOTEID view = Add(NOTE_CLASS_VIEW, {{"$TITLE", {"All", "Every"}}}, {"$NOLVATime", "$NOLVACheckOutTime"});
  // Both title items are present with different texts, to show that a data document takes its
  // names from "$KRVTitle" and not from "$TITLE".
  const NOTEID data = Add(NOTE_CLASS_DOCUMENT, {{"$TITLE", {"Wrong"}}, {"$KRVTitle", {"Invoice | inv"}}});
  // On this note class the flag "R" means that refresh is allowed, so the entry must come out
  // unprotected. ElementClassAndRefreshProhibition covers the same note with the flag taken away.
  const NOTEID about = Add(NOTE_CLASS_INFO, {{"$TITLE", {"About"}}, {"$Flags", {"R"}}});
  // Not elements to list: an XPage without a name and a form flagged "%".
  const NOTEID untitled = Add(NOTE_CLASS_FORM, {{"$Flags", {"gK"}}});
  const NOTEID flagged = Add(NOTE_CLASS_FORM, {{"$TITLE", {"Internal"}}, {"$Flags", {"%"}}});

  const auto fromView = Load(NOTESET_DATA_DOCUMENTS);
  const auto bySearch = Load(NOTESET_DATA_DOCUMENTS | NOTESET_BY_SEARCH);
  ASSERT_TRUE(fromView && bySearch);
  const auto lines = Lines(*fromView);
  EXPECT_EQ(lines, Lines(*bySearch));
  EXPECT_EQ(fromView->GetDocumentCount(), 1);
  EXPECT_EQ(fromView->GetOtherCount(), fromView->GetCount() - 1);

  // The lookup result is dereferenced without a check, so this is only for ids the set must hold.
  // The two excluded notes are looked up through FindById directly.
  auto entryOf = [&](NOTEID id) -> CKRVDIEntry& { return *fromView->FindById(id)->entry; };
  EXPECT_EQ(NamesOf(entryOf(form)), (std::vector<std::string>{"Orders", "ord"}));
  EXPECT_TRUE(entryOf(form).InheritsDesign);
  EXPECT_EQ(entryOf(page).Kind, DESIGN_KIND_PAGE);  // the first entry of the flags alone
  // Each value contributes its bracketed part alone, and the middle value "note" has none, so it
  // leaves no gap or extra comma.
  EXPECT_STREQ(entryOf(agent).IssueList, "[A-1], [B-7]");
  EXPECT_EQ(TimeText(entryOf(agent).CheckOutTime), TimeText(time_));
  EXPECT_TRUE(entryOf(agent).RefreshProtected);
  EXPECT_FALSE(entryOf(agent).InheritsDesign);
  EXPECT_EQ(NamesOf(entryOf(view)), (std::vector<std::string>{"All", "Every"}));
  EXPECT_EQ(TimeText(entryOf(view).ControlTime), TimeText(time_));
  EXPECT_NE(TimeText(entryOf(view).CheckOutTime), TimeText(time_));  // nobody has it checked out
  EXPECT_EQ(entryOf(data).Kind, DESIGN_KIND_DOCUMENT);
  EXPECT_EQ(NamesOf(entryOf(data)), (std::vector<std::string>{"Invoice", "inv"}));
  EXPECT_FALSE(entryOf(about).RefreshProtected);
  for (const CKRVNoteSet* set : {fromView.get(), bySearch.get()}) {
    EXPECT_FALSE(set->FindById(untitled));
    EXPECT_FALSE(set->FindById(flagged));
  }

  // An entry without its summary is read from its note; a note that is gone fails.
  CKRVDIEntry fromNote;
  ASSERT_EQ(fromNote.LoadFromSummary(db_, ENTRY_NOTEID, &agent), 0u);
  EXPECT_EQ(Describe(fromNote), lines.at(agent));
  CKRVDIEntry missing;
  const NOTEID gone = 0x7FF0;
  EXPECT_NE(missing.LoadFromSummary(db_, ENTRY_NOTEID, &gone), 0u);

  // Read again from the notes, every entry is the same (the note's kind comes from all of
  // its flags, so the page with a list of them is left out).
  for (CKRVNoteSetNode& node : fromView->GetEntries()) {
    // The id is copied before the reload refills the entry. The index views are missing from
    // lines, which is why ids without a line are passed over.
    const NOTEID id = node.entry->NoteId;
    if (!lines.count(id) || id == page) continue;
    ASSERT_EQ(fromView->ReloadEntry(&node), 0u);
    EXPECT_EQ(Describe(*node.entry), lines.at(id));
  }
}

// Entries are filled by hand here, so this test needs neither the fixture nor a database.
TEST(DIEntryScores, KindsNamesAndIdsScore) {
  const uint8_t id[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // Stands for a case in which MatchName leaves the exact flag as the caller set it.
  constexpr int kUnwritten = -1;
  struct Case {
    DesignElementKind entryKind;
    std::vector<const char*> names;
    DesignElementKind requested;
    std::vector<const char*> candidates;
    bool withId;
    uint16_t score;
    int exact;
  };
  // Identical name lists of a fitting kind score 0xFFFE, or 0xFFFF when the id matches too.
  // Partial matches stay at small numbers, and a kind or an id that matches without any names
  // scores 1. A wrong kind gives 0 and leaves the flag alone, whereas a wrong name under
  // DESIGN_KIND_NONE gives 0 and writes false. Combined kinds accept their members: a navigator
  // answers to DESIGN_KIND_VIEW_NAVIGATOR, a folder does not.
  const Case cases[] = {
      {DESIGN_KIND_NAVIGATOR, {"Map"}, DESIGN_KIND_VIEW_NAVIGATOR, {"Map"}, false, 0xFFFE, 1},
      {DESIGN_KIND_FOLDER, {"Map"}, DESIGN_KIND_VIEW_NAVIGATOR, {"Map"}, false, 0, kUnwritten},
      {DESIGN_KIND_FOLDER, {"Map"}, DESIGN_KIND_VIEW_FOLDER, {"Map"}, false, 0xFFFE, 1},
      {DESIGN_KIND_SUBFORM, {"Map"}, DESIGN_KIND_FORM_SUBFORM, {"Map"}, true, 0xFFFF, 1},
      {DESIGN_KIND_AGENT, {"Map"}, DESIGN_KIND_V3_MACRO, {"Map"}, false, 0xFFFE, 1},
      {DESIGN_KIND_FORM, {"Orders", "ord"}, DESIGN_KIND_FORM, {"Orders"}, false, 2, 0},
      {DESIGN_KIND_FORM, {"Orders", "ord"}, DESIGN_KIND_FORM, {"ord"}, true, 3, 0},
      {DESIGN_KIND_FORM, {"Orders", "ord"}, DESIGN_KIND_FORM, {"x", "ord"}, false, 3, 0},
      {DESIGN_KIND_FORM, {"Orders", "ord"}, DESIGN_KIND_NONE, {"Zed"}, false, 0, 0},
      {DESIGN_KIND_FORM, {"Orders"}, DESIGN_KIND_FORM, {}, false, 1, 0},
      {DESIGN_KIND_FORM, {"Orders"}, DESIGN_KIND_NONE, {}, true, 1, 0},
      {DESIGN_KIND_FORM, {"Orders"}, DESIGN_KIND_VIEW, {}, false, 0, kUnwritten},
      {DESIGN_KIND_PROFILE_DOCUMENT, {"Options"}, DESIGN_KIND_NONE, {"Options - CN=Ann"}, false, 2, 0},
  };
  for (const Case& c : cases) {
    CKRVDIEntry entry;
    entry.Kind = c.entryKind;
    for (const char* name : c.names) entry.Names.emplace_back(name);
    // Set for every case, but it only decides the last one, where the candidate equals this text
    // and not the entry's name "Options".
    entry.ProfileName = CKRVString("Options - CN=Ann");
    std::copy(std::begin(id), std::end(id), entry.UniversalId);
    std::vector<CKRVString> candidates(c.candidates.begin(), c.candidates.end());
    // Called with the flag false and true: a written flag comes back the same from both.
    uint16_t score = 0x1234;
    bool fromFalse = false, fromTrue = true;
    const uint8_t* withId = c.withId ? id : nullptr;
    ASSERT_EQ(entry.MatchName(c.requested, candidates, withId, &score, &fromFalse), 0u);
    ASSERT_EQ(entry.MatchName(c.requested, candidates, withId, &score, &fromTrue), 0u);
    // An untouched pair is still false and true, so the two differ and the case counts as
    // unwritten. After a write of true both are true and the result is 1.
    const int written = fromFalse == fromTrue ? fromFalse : kUnwritten;
    EXPECT_EQ(score, c.score) << c.entryKind << " " << c.requested << " " << c.candidates.size();
    EXPECT_EQ(written, c.exact) << c.entryKind << " " << c.requested << " " << c.candidates.size();
  }
}

// The notes are chosen to collide: a form and a view share the name "Orders", two forms share
// "Twin", and one title is in parentheses. Kind, identical name list or id then has to decide.
TEST_F(NoteSets, FindByNameAliasParenthesesKindAndId) {
  const NOTEID orders = Add(NOTE_CLASS_FORM, {{"$TITLE", {"Orders | ord"}}});
  const NOTEID hidden = Add(NOTE_CLASS_FORM, {{"$TITLE", {"(Hidden)"}}, {"$Flags", {"U"}}});
  const NOTEID view = Add(NOTE_CLASS_VIEW, {{"$TITLE", {"Orders"}}});
  Add(NOTE_CLASS_FORM, {{"$TITLE", {"Twin"}}});
  // The first twin's id is not kept. Kind and name fit both forms equally, so the universal id
  // passed to the lookup has to pick this one.
  const NOTEID twin = Add(NOTE_CLASS_FORM, {{"$TITLE", {"Twin"}}});
  const auto set = Load(NOTESET_BY_SEARCH);
  ASSERT_TRUE(set);
  auto find = [&](const char* name, DesignElementKind kind, const uint8_t* id = nullptr) -> NOTEID {
    // Starts as a non-null pointer that must not be followed, so the check below also proves that
    // a failed lookup sets it to null.
    CKRVNoteSetNode* node = reinterpret_cast<CKRVNoteSetNode*>(1);
    const KRVSTATUS status = set->FindByName(name, kind, id, &node);
    EXPECT_EQ(status == 0, node != nullptr) << name;
    return status == 0 ? node->entry->NoteId : 0;
  };
  EXPECT_EQ(find("Orders", DESIGN_KIND_FORM), orders);
  EXPECT_EQ(find("ord", DESIGN_KIND_FORM), orders);
  // Parentheses are ignored on either side: "(Orders)" finds the plain title, and "Hidden" finds
  // the title "(Hidden)".
  EXPECT_EQ(find("(Orders)", DESIGN_KIND_FORM), orders);
  EXPECT_EQ(find("Hidden", DESIGN_KIND_SUBFORM), hidden);
  EXPECT_EQ(find("Hidden", DESIGN_KIND_FORM_SUBFORM), hidden);
  EXPECT_EQ(find("Orders", DESIGN_KIND_VIEW), view);
  EXPECT_EQ(find("Orders | ord", DESIGN_KIND_NONE), orders);  // the identical list beats the view
  EXPECT_EQ(find("Nothing", DESIGN_KIND_NONE), 0u);
  EXPECT_EQ(find("Orders", DESIGN_KIND_AGENT), 0u);
  EXPECT_EQ(find("Twin", DESIGN_KIND_FORM, set->FindById(twin)->entry->UniversalId), twin);

  CKRVNoteSetNode* node = nullptr;
  EXPECT_EQ(set->FindByName("Nothing", DESIGN_KIND_NONE, nullptr, &node), MSG_ENTRY_NOT_FOUND);
  // FindEntry takes kind and name from the reference and must reach the same entry as the lookup
  // by name above.
  const DesignReference reference(DESIGN_KIND_SUBFORM, "Hidden", nullptr);
  ASSERT_EQ(set->FindEntry(reference, &node), 0u);
  EXPECT_EQ(node->entry->NoteId, hidden);
}

// Builds a node without a database. The node owns its entry, so it is returned by move. The
// profile name is always set, which shows that labels of other kinds do not pick it up.
CKRVNoteSetNode Node(DesignElementKind kind, std::vector<const char*> names, bool conflict = false) {
  CKRVNoteSetNode node{std::make_unique<CKRVDIEntry>()};
  node.entry->Kind = kind;
  for (const char* name : names) node.entry->Names.emplace_back(name);
  node.entry->IsConflict = conflict;
  node.entry->ProfileName = CKRVString("Options - CN=Ann");
  return node;
}

TEST_F(NoteSets, LabelsWithKindNamesAliasesAndConflicts) {
  struct Case {
    DesignElementKind kind;
    std::vector<const char*> names;
    bool conflict;
    uint32_t flags;
    const char* label;
  };
  // A lone name also serves as the last alias. With its kind in front an XPage loses the
  // extension, while a Java file keeps its whole path. The database icon is labelled by its kind
  // alone, without name or conflict mark, and a profile document by its profile name instead of
  // "Options".
  const Case cases[] = {
      {DESIGN_KIND_FORM, {"Orders", "ord"}, false, 0, "Orders | ord"},
      {DESIGN_KIND_FORM, {"Orders", "ord"}, false, ENTRY_LABEL_WITH_KIND, "Form Orders | ord"},
      {DESIGN_KIND_FORM, {"Orders", "ord"}, false, ENTRY_LABEL_FIRST_NAME, "Orders"},
      {DESIGN_KIND_FORM, {"Orders", "x", "ord"}, false, ENTRY_LABEL_LAST_ALIAS, "ord"},
      {DESIGN_KIND_FORM, {"Orders"}, false, ENTRY_LABEL_LAST_ALIAS, "Orders"},
      {DESIGN_KIND_FORM, {"Orders"}, true, 0, "Orders (**Save Conflict**)"},
      {DESIGN_KIND_FORM, {"Orders"}, true, ENTRY_LABEL_NO_CONFLICT, "Orders"},
      {DESIGN_KIND_XPAGE, {"home.xsp"}, false, ENTRY_LABEL_WITH_KIND, "XPage home"},
      {DESIGN_KIND_JAVA_FILE, {"a/B.java"}, false, 0, "a/B.java"},
      {DESIGN_KIND_DATABASE_ICON, {"Icon"}, true, 0, "Database Icon"},
      {DESIGN_KIND_PROFILE_DOCUMENT, {"Options"}, false, ENTRY_LABEL_WITH_KIND, "Profile Document Options - CN=Ann"},
      {DESIGN_KIND_PROFILE_DOCUMENT, {"Options"}, false, 0, "Options - CN=Ann"},
  };
  for (const Case& c : cases) {
    CKRVString label;
    GetEntryKindLabel(Node(c.kind, c.names, c.conflict), c.flags, &label);
    EXPECT_STREQ(label, c.label);
  }
}

TEST_F(NoteSets, PrivateDesignNotesKeptOnlyForTheirCreator) {
  // The user name in force while a private note is saved makes that user its creator, so it is
  // switched before each of the two private notes.
  RivovTestSetUserName("CN=Ann/O=Acme");
  const NOTEID mine = Add(NOTE_CLASS_FORM | NOTE_CLASS_PRIVATE, {{"$TITLE", {"Mine"}}});
  RivovTestSetUserName("CN=Bob/O=Acme");
  const NOTEID yours = Add(NOTE_CLASS_FORM | NOTE_CLASS_PRIVATE, {{"$TITLE", {"Yours"}}});
  const NOTEID shared = Add(NOTE_CLASS_FORM, {{"$TITLE", {"Shared"}}});
  // The name comes back in lower case, so the first note counts as the user's own only if names
  // are compared without regard to case.
  RivovTestSetUserName("cn=ann/o=acme");
  // 0 loads through the index views and the other value by search. Both ways have to apply the
  // same rule.
  for (uint16_t how : {uint16_t{0}, uint16_t{NOTESET_BY_SEARCH}}) {
    const auto all = Load(how);
    const auto own = Load(how | NOTESET_OWN_PRIVATE);
    ASSERT_TRUE(all && own);
    EXPECT_TRUE(all->FindById(mine) && all->FindById(yours)) << how;
    EXPECT_TRUE(own->FindById(mine) && own->FindById(shared)) << how;
    EXPECT_FALSE(own->FindById(yours)) << how;
  }
  RivovTestSetUserName(nullptr);
}

TEST_F(NoteSets, ReferencedEntriesSelectedTransitively) {
  const NOTEID form = Add(NOTE_CLASS_FORM, {{"$TITLE", {"Orders"}}});
  const NOTEID sub = Add(NOTE_CLASS_FORM, {{"$TITLE", {"Sub"}}, {"$Flags", {"U"}}});
  const NOTEID inner = Add(NOTE_CLASS_FORM, {{"$TITLE", {"Inner"}}, {"$Flags", {"U"}}});
  const NOTEID other = Add(NOTE_CLASS_FORM, {{"$TITLE", {"Other"}}, {"$Flags", {"U"}}});
  using namespace composite_test;
  // The form names "Sub" and, in the next line, "Sub" names "Inner". The form itself never
  // mentions "Inner", so that one can only be reached by following the references of a newly
  // selected entry.
  AddComposite(form, "$Body", {Paragraph(), HotspotBegin(14, 0, "Sub"), HotspotEnd()});
  AddComposite(sub, "$Body", {Paragraph(), HotspotBegin(14, 0, "Inner"), HotspotEnd()});
  const auto set = Load(NOTESET_BY_SEARCH);
  ASSERT_TRUE(set);
  // Only the starting entry is marked by hand. The other marks checked below must come from
  // SelectReferencedEntries.
  set->FindById(form)->entry->SelectionBits = DIENTRY_SELECTED;
  EXPECT_EQ(set->SelectReferencedEntries(), 0u);
  for (NOTEID id : {form, sub, inner}) EXPECT_TRUE(set->FindById(id)->entry->SelectionBits & DIENTRY_SELECTED) << id;
  EXPECT_FALSE(set->FindById(other)->entry->SelectionBits & DIENTRY_SELECTED);
  EXPECT_EQ(set->FindById(form)->entry->OpenCount, 0);  // every note closed again

  // The caller owns the table and destroys it at the end. The count of 3 also shows that the
  // unreferenced subform stayed out.
  DHANDLE table = NULLHANDLE;
  ASSERT_EQ(set->BuildMarkedIdTable(&table), 0u);
  EXPECT_EQ(IdTableCount(table), 3u);
  for (NOTEID id : {form, sub, inner}) EXPECT_TRUE(IdTableContains(table, id)) << id;
  IdTableDestroy(table);
}

TEST_F(NoteSets, ScriptLibrariesFollowTheLibrariesTheyUse) {
  // Language services are shared by the whole process, so the current ones are kept and put back
  // at the end. Only the script finder is replaced in the copy.
  const LanguageServices saved = GetLanguageServices();
  LanguageServices services = saved;
  services.collectScriptReferences = FindUsedLibraries;
  InstallLanguageServices(services);
  struct Library {
    const char* name;
    const char* script;
  };
  // A needs B and B needs C, so C has to come first. "Self" uses itself and M1 and M2 use each
  // other, so no order can satisfy them. The sort must still finish and keep all three among the
  // libraries.
  const Library libraries[] = {{"A", "Use \"B\""}, {"B", "Use \"C\""},  {"C", ""},
                               {"Self", "Use \"Self\""}, {"M1", "Use \"M2\""}, {"M2", "Use \"M1\""}};
  // Once with the other elements before the libraries, once after them.
  for (bool librariesFirst : {false, true}) {
    // Each round works on an empty database of its own. The last handle stays in db_ and is closed
    // by TearDown.
    DbClose(db_);
    db_ = rivov::testkit::CreateDatabase(librariesFirst ? "first.nsf" : "after.nsf");
    auto addOthers = [&] {
      Add(NOTE_CLASS_FORM, {{"$TITLE", {"Form"}}});
      Add(NOTE_CLASS_FORM, {{"$TITLE", {"Actions"}}, {"$Flags", {"y"}}});
    };
    if (!librariesFirst) addOthers();
    for (const Library& library : libraries)
      Add(NOTE_CLASS_FILTER, {{"$TITLE", {library.name}}, {"$Flags", {"s"}}, {"$ScriptLib", {library.script}}});
    if (librariesFirst) addOthers();

    const auto set = Load(NOTESET_BY_SEARCH | NOTESET_ORDER_LIBRARIES);
    ASSERT_TRUE(set);
    std::vector<std::string> order;
    for (const CKRVNoteSetNode& node : set->GetEntries()) {
      const std::string name(node.entry->Names.empty() ? "" : node.entry->Names[0].GetText());
      if (name.rfind("($KRV", 0) != 0) order.push_back(name);
    }
    // A name that is missing gives the size of the list, 8 here, so it also fails the check for a
    // position below 6.
    auto at = [&](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    ASSERT_EQ(order.size(), 8u) << librariesFirst;
    for (const Library& library : libraries) EXPECT_LT(at(library.name), 6) << library.name;
    EXPECT_LT(at("C"), at("B"));
    EXPECT_LT(at("B"), at("A"));
    // The six libraries fill positions 0 to 5, then come the actions and last the form. This holds
    // in both rounds, although the form is always added before the actions.
    EXPECT_EQ(at("Actions"), 6);
    EXPECT_EQ(at("Form"), 7);
    // Sorting moves the nodes, so the lookup by id must lead to the place where a node now lies
    // and not to its former one.
    EXPECT_EQ(set->FindById(set->GetEntries().front().entry->NoteId), &set->GetEntries().front());
  }
  InstallLanguageServices(saved);
}

TEST_F(NoteSets, UnavailableDataViewIsReportedOnceAndDesignKept) {
  const NOTEID form = Add(NOTE_CLASS_FORM, {{"$TITLE", {"Orders"}}});
  const NOTEID data = Add(NOTE_CLASS_DOCUMENT, {{"$KRVTitle", {"Invoice"}}});
  // This load succeeds and finds the data document, so its absence later on can only come from the
  // damage done to the view.
  const auto set = Load(NOTESET_DATA_DOCUMENTS);
  ASSERT_TRUE(set && set->FindById(data));

  // The data view is damaged: its column layout cannot be read.
  NOTEID view = 0;
  ASSERT_EQ(FindDataView(db_, &view), 0u);
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(db_, view, 0, &note), NOERROR);
  ASSERT_EQ(ItemAppend(note, 0, "$ViewFormat", 11, TYPE_VIEW_FORMAT, "\xFF\xFF\xFF", 3), NOERROR);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);

  g_logged.clear();
  // The callback stays in place until the end of the test, so the second creation further down may
  // log as well. The number of lines is therefore checked before that.
  CKRVHostUIScope scope(LogLine);
  const KRVSTATUS status = set->Load();
  // The mask keeps the low 14 bits and the next check looks at bit 15 apart from them. A status
  // with nothing but bit 15 set would fail here.
  EXPECT_NE(status & 0x3FFF, 0u);
  EXPECT_TRUE(status & 0x8000);
  ASSERT_EQ(g_logged.size(), 1u);
  // The leading 3 is the level that LogLine puts before the text. Only the fixed pieces of the
  // message are compared, so the error text and the database path may vary.
  EXPECT_EQ(g_logged[0].rfind("3 Error: '", 0), 0u) << g_logged[0];
  EXPECT_NE(g_logged[0].find("' opening or reading view '($KRVData)' in database '"), std::string::npos)
      << g_logged[0];
  // The failure costs the set its data documents alone. The design entries from the same load are
  // still there.
  EXPECT_TRUE(set->FindById(form));
  EXPECT_FALSE(set->FindById(data));
  // Made anew, the set is not made: the failure is the load's answer.
  std::unique_ptr<CKRVNoteSet> again;
  EXPECT_EQ(CKRVNoteSet::Create(db_, NOTESET_DATA_DOCUMENTS, &again), status);
  EXPECT_FALSE(again);
}

TEST_F(NoteSets, ProfileDocumentsNamedByProfileAndUser) {
  // The digits give the length of the profile name: 007 covers the seven letters of "Options", and
  // the user follows after the next underscore. The entry joins the two as "Options - CN=Ann" but
  // keeps only "Options" in its names.
  Add(NOTE_CLASS_DOCUMENT, {{"$Name", {"$profile_007Options_CN=Ann"}}, {"Color", {"red"}}});
  const auto set = Load(NOTESET_PROFILES);
  ASSERT_TRUE(set);
  EXPECT_EQ(set->GetProfileCount(), 1);
  CKRVNoteSetNode* node = nullptr;
  ASSERT_EQ(set->FindByName("Options", DESIGN_KIND_PROFILE_DOCUMENT, nullptr, &node), 0u);
  EXPECT_STREQ(node->entry->ProfileName, "Options - CN=Ann");
  EXPECT_EQ(NamesOf(*node->entry), std::vector<std::string>{"Options"});
  // Read again from the note alone, the names come from "$Name".
  ASSERT_EQ(set->ReloadEntry(node), 0u);
  EXPECT_EQ(node->entry->Kind, DESIGN_KIND_PROFILE_DOCUMENT);
  EXPECT_STREQ(node->entry->ProfileName, "Options - CN=Ann");
  EXPECT_EQ(NamesOf(*node->entry), std::vector<std::string>{"Options"});
}

// A saved note joins the set under its id and is counted by its kind.
TEST_F(NoteSets, AddedNotesAreClassifiedAndFound) {
  // The set is loaded before the notes exist, so they can only get into it through AddNote.
  const auto set = Load(NOTESET_PROFILES);
  ASSERT_TRUE(set);
  const int32_t others = set->GetOtherCount();
  const struct {
    uint16_t noteClass;
    std::vector<TextItem> items;
    DesignElementKind kind;
  } notes[] = {
      {NOTE_CLASS_FORM, {{"$TITLE", {"Orders | ord"}}}, DESIGN_KIND_FORM},
      {NOTE_CLASS_DOCUMENT, {{"$Name", {"$profile_007Options_CN=Ann"}}}, DESIGN_KIND_PROFILE_DOCUMENT},
  };
  for (const auto& n : notes) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(db_, Add(n.noteClass, n.items), 0, &note), NOERROR);
    CKRVNoteSetNode* node = nullptr;
    ASSERT_EQ(set->AddNote(note, &node), 0u);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    EXPECT_EQ(node->entry->Kind, n.kind);
    // The lookup must return the very node that AddNote handed out, not an equal one.
    EXPECT_EQ(set->FindById(id), node);
  }
  // Two notes were added, but the profile document goes into the profile count, so the others grow
  // by one.
  EXPECT_EQ(set->GetOtherCount(), others + 1);
  EXPECT_EQ(set->GetProfileCount(), 1);
  CKRVNoteSetNode* found = nullptr;
  ASSERT_EQ(set->FindByName("ord", DESIGN_KIND_FORM, nullptr, &found), 0u);
  EXPECT_STREQ(found->entry->ProfileName, "");
}

// Class and refresh prohibition are saved on the note and followed by the entry; a reload
// from the note agrees.
TEST_F(NoteSets, ElementClassAndRefreshProhibition) {
  const NOTEID form = Add(NOTE_CLASS_FORM, {{"$TITLE", {"Orders"}}, {"$Flags", {"C"}}});
  const NOTEID about = Add(NOTE_CLASS_INFO, {{"$TITLE", {"About"}}, {"$Flags", {"R"}}, {"$Class", {"Base"}}});
  const auto set = Load(0);
  ASSERT_TRUE(set);
  CKRVNoteSetNode* node = set->FindById(form);
  ASSERT_EQ(set->SetElementClass(node, CKRVString("Sales")), 0u);
  EXPECT_TRUE(node->entry->InheritsDesign);
  // The steps run in order and each starts from what the one before left on the note. A form gains
  // "P" when refresh is prohibited, and a second prohibition adds no second "P". The info note
  // works the other way round: prohibiting removes its "R" and allowing brings it back.
  // Inheritance follows the prohibition although the class stays set.
  const struct {
    NOTEID id;
    bool prohibit;
    const char* flags;
    bool inherits;
  } steps[] = {
      {form, true, "CP", false}, {form, true, "CP", false}, {form, false, "C", true},
      {about, true, "", false},  {about, false, "R", true},
  };
  for (const auto& step : steps) {
    CKRVNoteSetNode* changed = set->FindById(step.id);
    ASSERT_EQ(set->SetNoRefresh(changed, step.prohibit), 0u);
    EXPECT_STREQ(changed->entry->Flags, step.flags) << step.id;
    EXPECT_EQ(changed->entry->RefreshProtected, step.prohibit) << step.id;
    EXPECT_EQ(changed->entry->InheritsDesign, step.inherits) << step.id;
    // Taken before the reload, so the comparison shows that the changed entry and the saved note
    // say the same.
    const std::string seen = Describe(*changed->entry);
    ASSERT_EQ(set->ReloadEntry(changed), 0u);
    EXPECT_EQ(Describe(*changed->entry), seen);
  }
  node = set->FindById(form);
  // An empty class removes the setting from the note, and the reload confirms it. Asking for the
  // same again is still a success.
  ASSERT_EQ(set->SetElementClass(node, CKRVString()), 0u);
  EXPECT_FALSE(node->entry->InheritsDesign);
  ASSERT_EQ(set->ReloadEntry(node), 0u);
  EXPECT_STREQ(node->entry->InheritFrom, "");
  EXPECT_EQ(set->SetElementClass(node, CKRVString()), 0u);  // nothing left to delete
}

TEST_F(NoteSets, IssueListsFromSummaries) {
  struct Case {
    std::vector<std::string> issues;  // none: no item
    const char* text;
  };
  // When no value holds a complete bracketed part, the first value is taken as it stands, so
  // "[open" comes back unchanged. As soon as one value has such a part, values without one are
  // dropped.
  const Case cases[] = {
      {{"[A-1] crash", "note", "[B-7] speed"}, "[A-1], [B-7]"},
      {{"note", "[B-7] speed"}, "[B-7]"},
      {{"[open", "x"}, "[open"},
      {{"only one"}, "only one"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    std::vector<TextItem> items = {{"Subject", {"x"}}};
    if (!c.issues.empty()) items.push_back({"$NOLVAIssueList", c.issues});
    const NOTEID id = Add(NOTE_CLASS_DOCUMENT, items);
    struct Found {
      NOTEID id;
      // This text remains if the search never reaches the wanted document, which sets that case
      // apart from an empty issue list.
      std::string text;
    } found{id, "unread"};
    auto read = [](void* context, const SEARCH_MATCH* match, const void* summary) -> STATUS {
      auto* wanted = static_cast<Found*>(context);
      // Documents from earlier cases stay in the database and are matched too, so all but the
      // wanted one are skipped. Returning NOERROR keeps the search going.
      if (match->ID != wanted->id) return NOERROR;
      // Filled beforehand to show that ReadIssueList overwrites its output even when the item is
      // absent, as in the last case, where an empty text is expected.
      CKRVString text("stale");
      ReadIssueList(summary, &text);
      wanted->text = text.GetText();
      return NOERROR;
    };
    // The callback is a plain function pointer, which a lambda can only become when it captures
    // nothing. The wanted id and the result therefore travel through the context pointer.
    ASSERT_EQ(DbSearch(db_, NULLHANDLE, nullptr, SEARCH_SUMMARY, NOTE_CLASS_DOCUMENT, nullptr, read, &found, nullptr),
              NOERROR);
    EXPECT_EQ(found.text, c.text);
  }
}

}  // namespace
