// Note sets on real databases: entries read from the index views, by search and from the
// notes alike; scoring and finding by name; labels; private notes; the references between
// entries and the order of script libraries.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CompositeRecordBuilder.h"
#include "data_dir.h"
#include "design/notesets/NoteSet.h"
#include "design/references/DesignReference.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

namespace {

// One text item of a fixture note: a text with one value, a text list with several.
struct TextItem {
  const char* name;
  std::vector<std::string> values;
};

std::vector<std::string> NamesOf(const CKRVDIEntry& entry) {
  return std::vector<std::string>(entry.Names.begin(), entry.Names.end());
}

std::string TimeText(const TIMEDATE& time) {
  return std::to_string(time.Innards[0]) + ":" + std::to_string(time.Innards[1]);
}

// The fields of an entry that every way of loading it fills, as one comparable line.
std::string Describe(const CKRVDIEntry& entry) {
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

class NoteSets : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    db_ = rivov::testkit::CreateDatabase("sets.nsf");
    ASSERT_NE(db_, NULLHANDLE);
    ASSERT_EQ(TimeValueConvert(2460000, 4200, &time_), NOERROR);
  }
  void TearDown() override {
    if (db_) DbClose(db_);
  }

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
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }

  std::unique_ptr<CKRVNoteSet> Load(uint16_t flags, KRVSTATUS expected = 0) {
    std::unique_ptr<CKRVNoteSet> set;
    EXPECT_EQ(CKRVNoteSet::Create(db_, flags, &set), expected);
    return set;
  }

  // Each entry's line by note id, leaving out the index views themselves.
  static std::map<NOTEID, std::string> Lines(const CKRVNoteSet& set) {
    std::map<NOTEID, std::string> lines;
    for (const CKRVNoteSetNode& node : set.GetEntries()) {
      if (!node.entry->Names.empty() && std::string(node.entry->Names[0]).rfind("($KRV", 0) == 0) continue;
      lines[node.entry->NoteId] = Describe(*node.entry);
    }
    return lines;
  }

  DBHANDLE db_ = NULLHANDLE;
  TIMEDATE time_{};
};

TEST_F(NoteSets, EntriesFromTheViewBySearchAndFromTheNoteAgree) {
  const NOTEID form = Add(NOTE_CLASS_FORM, {{"$TITLE", {"Orders | ord"}}, {"$Class", {"Sales Template"}}});
  const NOTEID page = Add(NOTE_CLASS_FORM, {{"$TITLE", {"Home"}}, {"$Flags", {"W", "U"}}});
  const NOTEID agent = Add(NOTE_CLASS_FILTER,
                           {{"$TITLE", {"Nightly"}}, {"$Flags", {"fP"}}, {"$Class", {"Base"}},
                            {"$NOLVAOwner", {"CN=Ann"}}, {"$NOLVACheckOutComment", {"fixing"}},
                            {"$NOLVAIssueList", {"[A-1] crash", "note", "[B-7] speed"}}, {"$LANGUAGE", {"de"}}},
                           {"$NOLVATime", "$NOLVACheckOutTime"});
  const NOTEID view = Add(NOTE_CLASS_VIEW, {{"$TITLE", {"All", "Every"}}}, {"$NOLVATime", "$NOLVACheckOutTime"});
  const NOTEID data = Add(NOTE_CLASS_DOCUMENT, {{"$TITLE", {"Wrong"}}, {"$KRVTitle", {"Invoice | inv"}}});
  const NOTEID about = Add(NOTE_CLASS_INFO, {{"$TITLE", {"About"}}, {"$Flags", {"R"}}});

  const auto fromView = Load(NOTESET_DATA_DOCUMENTS);
  const auto bySearch = Load(NOTESET_DATA_DOCUMENTS | NOTESET_BY_SEARCH);
  ASSERT_TRUE(fromView && bySearch);
  const auto lines = Lines(*fromView);
  EXPECT_EQ(lines, Lines(*bySearch));
  EXPECT_EQ(fromView->GetDocumentCount(), 1);
  EXPECT_EQ(fromView->GetOtherCount(), fromView->GetCount() - 1);

  auto entryOf = [&](NOTEID id) -> CKRVDIEntry& { return *fromView->FindById(id)->entry; };
  EXPECT_EQ(NamesOf(entryOf(form)), (std::vector<std::string>{"Orders", "ord"}));
  EXPECT_TRUE(entryOf(form).InheritsDesign);
  EXPECT_EQ(entryOf(page).Kind, DESIGN_KIND_PAGE);  // the first entry of the flags alone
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

  // Read again from the notes, every entry is the same (the note's kind comes from all of
  // its flags, so the page with a list of them is left out).
  for (CKRVNoteSetNode& node : fromView->GetEntries()) {
    const NOTEID id = node.entry->NoteId;
    if (!lines.count(id) || id == page) continue;
    ASSERT_EQ(fromView->ReloadEntry(&node), 0u);
    EXPECT_EQ(Describe(*node.entry), lines.at(id));
  }
}

TEST(DIEntryScores, KindsNamesAndIdsScore) {
  const uint8_t id[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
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
    entry.ProfileName = CKRVString("Options - CN=Ann");
    std::copy(std::begin(id), std::end(id), entry.UniversalId);
    std::vector<CKRVString> candidates(c.candidates.begin(), c.candidates.end());
    // Called with the flag false and true: a written flag comes back the same from both.
    uint16_t score = 0x1234;
    bool fromFalse = false, fromTrue = true;
    const uint8_t* withId = c.withId ? id : nullptr;
    ASSERT_EQ(entry.MatchName(c.requested, candidates, withId, &score, &fromFalse), 0u);
    ASSERT_EQ(entry.MatchName(c.requested, candidates, withId, &score, &fromTrue), 0u);
    const int written = fromFalse == fromTrue ? fromFalse : kUnwritten;
    EXPECT_EQ(score, c.score) << c.entryKind << " " << c.requested << " " << c.candidates.size();
    EXPECT_EQ(written, c.exact) << c.entryKind << " " << c.requested << " " << c.candidates.size();
  }
}

TEST_F(NoteSets, FindByNameAliasParenthesesKindAndId) {
  const NOTEID orders = Add(NOTE_CLASS_FORM, {{"$TITLE", {"Orders | ord"}}});
  const NOTEID hidden = Add(NOTE_CLASS_FORM, {{"$TITLE", {"(Hidden)"}}, {"$Flags", {"U"}}});
  const NOTEID view = Add(NOTE_CLASS_VIEW, {{"$TITLE", {"Orders"}}});
  Add(NOTE_CLASS_FORM, {{"$TITLE", {"Twin"}}});
  const NOTEID twin = Add(NOTE_CLASS_FORM, {{"$TITLE", {"Twin"}}});
  const auto set = Load(NOTESET_BY_SEARCH);
  ASSERT_TRUE(set);
  auto find = [&](const char* name, DesignElementKind kind, const uint8_t* id = nullptr) -> NOTEID {
    CKRVNoteSetNode* node = reinterpret_cast<CKRVNoteSetNode*>(1);
    const KRVSTATUS status = set->FindByName(name, kind, id, &node);
    EXPECT_EQ(status == 0, node != nullptr) << name;
    return status == 0 ? node->entry->NoteId : 0;
  };
  EXPECT_EQ(find("Orders", DESIGN_KIND_FORM), orders);
  EXPECT_EQ(find("ord", DESIGN_KIND_FORM), orders);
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
  const DesignReference reference(DESIGN_KIND_SUBFORM, "Hidden", nullptr);
  ASSERT_EQ(set->FindEntry(reference, &node), 0u);
  EXPECT_EQ(node->entry->NoteId, hidden);
}

}  // namespace
