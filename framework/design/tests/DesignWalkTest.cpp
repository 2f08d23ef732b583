// The hidden index views and the walks over design notes, on real databases: views made on
// first use and renewed when stale, walked through the platform's collections or, without
// them, by search; and the item-name lists of the data-note rewrite.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data_dir.h"
#include "design/indexviews/IndexViews.h"
#include "design/walks/DesignWalk.h"
#include "design/walks/ItemNameLists.h"
#include "design/walks/KeptSearch.h"
#include "design/walks/ProfileEnum.h"
#include "design/walks/SourceControlItems.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

namespace {

// Runs each test on a new design.nsf held in db_. The tests call the find and walk functions and
// then check the outcome by another route: Titled searches the database directly and ItemText
// reads an item of a note, so a hidden view that was made, renewed or left out is seen without
// asking the code under test. A test may close the database itself, provided it then clears db_.
class DesignWalk : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    db_ = rivov::testkit::CreateDatabase("design.nsf");
    // A fatal failure here makes gtest skip the test body, so no test runs on a null handle.
    // TearDown is still called, which is why it checks db_ first.
    ASSERT_NE(db_, NULLHANDLE);
  }
  void TearDown() override {
    if (db_) DbClose(db_);
  }

  // The ids of every note titled `title`.
  std::vector<NOTEID> Titled(const char* title) {
    struct Search {
      const char* title;
      std::vector<NOTEID> ids;
    } search{title, {}};
    // The lambda captures nothing so that it converts to a plain callback pointer; the wanted
    // title and the list of ids travel through the context instead.
    auto collect = [](void* context, const SEARCH_MATCH* match, const void* summary) -> STATUS {
      auto* found = static_cast<Search*>(context);
      char text[256] = {};
      // The title must match whole and in its exact case. A note without a summary or a $TITLE is
      // passed over and the search goes on.
      if (summary && SummaryValueGetText(summary, "$TITLE", text, sizeof text) && !std::strcmp(text, found->title))
        found->ids.push_back(match->ID);
      return NOERROR;
    };
    EXPECT_EQ(DbSearch(db_, NULLHANDLE, nullptr, SEARCH_SUMMARY, NOTE_CLASS_DESIGN, nullptr, collect, &search, nullptr),
              NOERROR);
    return search.ids;
  }

  // The buffer starts zeroed, so a read that writes nothing into it gives an empty string.
  std::string ItemText(NOTEID id, const char* item) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(db_, id, 0, &note), NOERROR);
    char text[256] = {};
    ItemGetText(note, item, text, sizeof text);
    NoteClose(note);
    return text;
  }

  // Plants a design note with the title and version item of an index view, standing in for one
  // that was already in the database. The version is added in a second open and save, because
  // AddDesignNote gives back just the id of the note.
  NOTEID AddView(const char* title, const char* version) {
    const NOTEID id = rivov::testkit::AddDesignNote(db_, NOTE_CLASS_DESIGN, title);
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(db_, id, 0, &note), NOERROR);
    EXPECT_EQ(ItemSetText(note, "$KRVDesign_Version", version, static_cast<uint16_t>(strlen(version))), NOERROR);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
    return id;
  }

  DBHANDLE db_ = NULLHANDLE;
};

// What an entry callback saw: note ids and classes, and the titles of the summaries.
struct SeenEntries {
  std::vector<NOTEID> ids;
  std::set<std::string> titles;
  std::vector<uint32_t> sequences;  // with DESIGN_ENTRY_SEQUENCE
  // Number of the entry at which SeeEntry ends the walk. Zero lets it run to the end, since ids
  // already holds at least one id when the two are compared.
  size_t stopAt = 0;
};

// Decodes one packed entry: the note id in the first 4 bytes, 18 bytes that are skipped, then the
// summary at 4 + 16 + 2 = 22. With DESIGN_ENTRY_SEQUENCE a 4-byte number sits at 22 and the
// summary moves to 26. View walks, searches and replays of a kept search are all read through this
// callback, so they have to agree on the layout.
KRVSTATUS SeeEntry(DBHANDLE, uint32_t flags, const void* entry, void* userData) {
  auto* seen = static_cast<SeenEntries*>(userData);
  const auto* bytes = static_cast<const uint8_t*>(entry);
  // The offsets below are fixed, so an entry has to come with all four low flag bits set.
  EXPECT_EQ(flags & 0x0F, 0x0Fu);
  NOTEID id = 0;
  std::memcpy(&id, bytes, sizeof id);
  seen->ids.push_back(id);
  size_t summary = 4 + 16 + 2;
  if (flags & DESIGN_ENTRY_SEQUENCE) {
    uint32_t sequence = 0;
    // Offset 22 is not a multiple of 4, so the number is copied out instead of being read through
    // a uint32_t pointer.
    std::memcpy(&sequence, bytes + summary, sizeof sequence);
    seen->sequences.push_back(sequence);
    summary += sizeof sequence;
  }
  char title[256] = {};
  if (SummaryValueGetText(bytes + summary, "$TITLE", title, sizeof title)) seen->titles.insert(title);
  // A nonzero answer that the tests recognise when the walk hands it back; zero asks for the next
  // entry.
  return seen->ids.size() == seen->stopAt ? 4711 : 0;
}

}  // namespace

TEST_F(DesignWalk, DesignViewIsMadeOnFirstUseAndFoundAfter) {
  NOTEID id = 0;
  // With FIND_VIEW_NO_CREATE a missing view is reported as not found, and the search after it
  // shows that no note was left behind.
  EXPECT_EQ(FindDesignView(db_, &id, FIND_VIEW_NO_CREATE), STATUS_NOT_FOUND);
  EXPECT_TRUE(Titled("($KRVDesign)").empty());
  ASSERT_EQ(FindDesignView(db_, &id, 0), 0u);
  EXPECT_NE(id, 0u);
  NOTEID again = 0;
  ASSERT_EQ(FindDesignView(db_, &again, 0), 0u);
  EXPECT_EQ(again, id);
  // Comparing the whole list, not just looking for the id, also proves that the second call added
  // no second view.
  EXPECT_EQ(Titled("($KRVDesign)"), std::vector<NOTEID>{id});
  EXPECT_EQ(ItemText(id, "$KRVDesign_Version"), "4");
  EXPECT_EQ(ItemText(id, "$FormulaClass"), "3998");
}

TEST_F(DesignWalk, StaleViewsAreRenewedCurrentOnesKept) {
  // One version behind the "4" that a newly made design view carries, so the lookup has to replace
  // this note.
  const NOTEID stale = AddView("($KRVDesign)", "3");
  NOTEID id = 0;
  ASSERT_EQ(FindDesignView(db_, &id, 0), 0u);
  EXPECT_NE(id, stale);
  // A single id under the title means that the stale note is gone, not merely passed over for a
  // newer one.
  EXPECT_EQ(Titled("($KRVDesign)"), std::vector<NOTEID>{id});
  EXPECT_EQ(ItemText(id, "$KRVDesign_Version"), "4");

  // The data view has a version of its own: "2" is current here, although the design view is
  // already at "4". The planted note must therefore come back with its id unchanged.
  const NOTEID data = AddView("($KRVData)", "2");
  NOTEID found = 0;
  ASSERT_EQ(FindDataView(db_, &found), 0u);
  EXPECT_EQ(found, data);

  // The delete callback gets the address of a database handle as its context, so the handle is put
  // in a local variable whose address can be passed. One search with it removes both index views.
  DBHANDLE database = db_;
  ASSERT_EQ(DbSearch(db_, NULLHANDLE, nullptr, SEARCH_SUMMARY, NOTE_CLASS_DESIGN, nullptr, DeleteIndexViewCallback,
                     &database, nullptr),
            NOERROR);
  EXPECT_TRUE(Titled("($KRVDesign)").empty());
  EXPECT_TRUE(Titled("($KRVData)").empty());
}

TEST_F(DesignWalk, DesignNotesWalkedThroughTheViewAndCounted) {
  const auto design = rivov::testkit::AddDesignOfEveryClass(db_);
  rivov::testkit::AddDocumentWithEveryType(db_);
  SeenEntries seen;
  ASSERT_EQ(WalkDesignRivov(db_, SeeEntry, &seen, 0), 0u);
  // Asks that each planted design note is met and leaves room for further ids in the walk.
  for (NOTEID id : design) EXPECT_NE(std::find(seen.ids.begin(), seen.ids.end(), id), seen.ids.end()) << id;
  EXPECT_TRUE(seen.titles.count("All Documents"));

  NOTEID view = 0;
  ASSERT_EQ(FindDesignView(db_, &view, 0), 0u);
  uint32_t count = 0;
  SeenEntries none;
  // With WALK_COUNT_ONLY the user data is a plain uint32_t that receives the number of entries.
  // SeeEntry would take it for a SeenEntries, so this call relies on the callback not being run.
  // The count must equal the number of entries the full walk delivered.
  ASSERT_EQ(WalkViewEntries(db_, view, nullptr, NAVIGATE_NEXT, WALK_COUNT_ONLY, WALK_ALL_ENTRIES, SeeEntry, &count),
            0u);
  EXPECT_EQ(count, seen.ids.size());

  // A callback's answer ends the walk and is its answer.
  SeenEntries stopped;
  stopped.stopAt = 2;
  EXPECT_EQ(WalkDesignRivov(db_, SeeEntry, &stopped, 0), 4711u);
  EXPECT_EQ(stopped.ids.size(), 2u);
}

TEST_F(DesignWalk, SearchFallbackSkipsHiddenNotesAndCreatesNoView) {
  const NOTEID shown = rivov::testkit::AddDesignNote(db_, NOTE_CLASS_FORM, "Shown");
  // The fourth argument sets the flag that hides a note. The form is left out of the search
  // because of it, while the icon below carries the same flag and is still reported.
  const NOTEID hidden = rivov::testkit::AddDesignNote(db_, NOTE_CLASS_FORM, "Hidden", "X");
  const NOTEID icon = rivov::testkit::AddDesignNote(db_, NOTE_CLASS_ICON, "Icon", "X");
  SeenEntries seen;
  // The database has no index view yet and NO_CREATE forbids making one, so the walk has to take
  // the search route. The empty title list afterwards confirms that it added nothing.
  ASSERT_EQ(WalkDesignRivov(db_, SeeEntry, &seen, WALK_DESIGN_SEARCH_FALLBACK | WALK_DESIGN_NO_CREATE), 0u);
  EXPECT_TRUE(Titled("($KRVDesign)").empty());
  const std::set<NOTEID> ids(seen.ids.begin(), seen.ids.end());
  EXPECT_TRUE(ids.count(shown));
  EXPECT_FALSE(ids.count(hidden));
  EXPECT_TRUE(ids.count(icon));
  EXPECT_TRUE(seen.titles.count("Shown"));

  SeenEntries stopped;
  stopped.stopAt = 2;
  // The search itself keeps the same rule as the walk through the view: the callback's 4711 comes
  // back as it is, and no entry follows the one that stopped it.
  EXPECT_EQ(SearchDesignRivov(db_, SeeEntry, &stopped, 0), 4711u);
  EXPECT_EQ(stopped.ids.size(), 2u);
}

// Asked for, each entry holds the note's sequence number before the summary.
TEST_F(DesignWalk, SearchEntriesCarryTheSequenceNumberWhenAsked) {
  const NOTEID saved = rivov::testkit::AddDesignNote(db_, NOTE_CLASS_FORM, "Saved");
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(db_, saved, 0, &note), NOERROR);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);  // a second save raises the sequence number
  NoteClose(note);
  rivov::testkit::AddDesignNote(db_, NOTE_CLASS_VIEW, "Once");
  SeenEntries seen;
  ASSERT_EQ(SearchDesignRivov(db_, SeeEntry, &seen, WALK_DESIGN_WITH_SEQUENCE), 0u);
  // The loop below indexes both lists together, so their lengths have to be equal first.
  ASSERT_EQ(seen.sequences.size(), seen.ids.size());
  for (size_t i = 0; i < seen.ids.size(); ++i) {
    ORIGINATORID oid{};
    // The expected number is read from the note itself, which ties each entry to its own note and
    // not to a fixed value.
    ASSERT_EQ(NoteInfoById(db_, seen.ids[i], &oid, nullptr, nullptr), NOERROR);
    EXPECT_EQ(seen.sequences[i], oid.Sequence);
  }
  // The titles come out right only if the summary really starts 4 bytes later, after the sequence
  // number. The plain search below checks the other layout, with the summary straight after the
  // fixed part.
  EXPECT_EQ(seen.titles, (std::set<std::string>{"Saved", "Once"}));
  SeenEntries plain;
  ASSERT_EQ(SearchDesignRivov(db_, SeeEntry, &plain, 0), 0u);
  EXPECT_TRUE(plain.sequences.empty());
  EXPECT_EQ(plain.titles, seen.titles);
}

// A kept search hands each reader what a search of its own would have, and a search it
// does not hold (another class, another database) is made afresh.
TEST_F(DesignWalk, AKeptSearchStandsInForTheSearchesItHolds) {
  // The notes cover the cases where filtering matters: a visible form, a hidden one, a private
  // view and an ACL note.
  rivov::testkit::AddDesignNote(db_, NOTE_CLASS_FORM, "Shown");
  rivov::testkit::AddDesignNote(db_, NOTE_CLASS_FORM, "Hidden", "X");
  rivov::testkit::AddDesignNote(db_, NOTE_CLASS_VIEW | NOTE_CLASS_PRIVATE, "Mine");
  rivov::testkit::AddDesignNote(db_, NOTE_CLASS_ACL, "Access");
  std::unique_ptr<CKRVKeptSearch> kept;
  ASSERT_EQ(CKRVKeptSearch::Create(db_, KEPT_SEARCH_DESIGN_CLASSES, &kept), 0u);
  // The replay takes the same flags as a search, so one kept search has to serve readers with
  // different filters and entry layouts. The braces make all three values uint32_t, as the list
  // needs a single type.
  for (uint32_t flags : {0u, uint32_t{WALK_DESIGN_WITH_SEQUENCE}, uint32_t{WALK_DESIGN_NO_PRIVATE}}) {
    SeenEntries searched, replayed;
    ASSERT_EQ(SearchDesignRivov(db_, SeeEntry, &searched, flags), 0u);
    ASSERT_EQ(SearchDesignRivov(db_, SeeEntry, &replayed, flags, kept.get()), 0u);
    // Comparing the ids as vectors also requires the replay to keep the order of the search.
    EXPECT_EQ(replayed.ids, searched.ids) << flags;
    EXPECT_EQ(replayed.titles, searched.titles) << flags;
    EXPECT_EQ(replayed.sequences, searched.sequences) << flags;
  }
  SeenEntries stopped;
  stopped.stopAt = 1;
  EXPECT_EQ(SearchDesignRivov(db_, SeeEntry, &stopped, 0, kept.get()), 4711u);

  // Documents are not kept: a search of them is made, and finds one added since.
  rivov::testkit::AddDesignNote(db_, NOTE_CLASS_DOCUMENT, "Letter");
  auto count = [](void* counted, const SEARCH_MATCH*, const void*) -> STATUS {
    ++*static_cast<int*>(counted);
    return NOERROR;
  };
  int documents = 0, design = 0;
  EXPECT_EQ(SearchSummaries(kept.get(), db_, NOTE_CLASS_DOCUMENT, count, &documents), NOERROR);
  EXPECT_EQ(documents, 1);
  EXPECT_EQ(SearchSummaries(kept.get(), db_, KEPT_SEARCH_DESIGN_CLASSES, count, &design), NOERROR);
  // For the classes it was made with, the kept search passes on every match it holds, without the
  // filters of SearchDesignRivov.
  EXPECT_EQ(static_cast<size_t>(design), kept->GetCount());
  const DBHANDLE other = rivov::testkit::CreateDatabase("other.nsf");
  int others = 0;
  EXPECT_EQ(SearchSummaries(kept.get(), other, KEPT_SEARCH_DESIGN_CLASSES, count, &others), NOERROR);
  // The kept matches belong to design.nsf. Replaying them for the other handle would give exactly
  // GetCount matches, so a smaller number shows that other.nsf itself was searched.
  EXPECT_LT(static_cast<size_t>(others), kept->GetCount());
  DbClose(other);
}

TEST_F(DesignWalk, AFailingSearchAnswersItsStatus) {
  const DBHANDLE closed = db_;
  DbClose(db_);
  // Cleared so that TearDown does not close the handle a second time; the copy in closed is what
  // the calls below use.
  db_ = NULLHANDLE;
  SeenEntries seen;
  const KRVSTATUS searched = SearchDesignRivov(closed, SeeEntry, &seen, 0);
  EXPECT_NE(searched, 0u);
  EXPECT_NE(ERR(searched), STATUS_STOPPED);
  EXPECT_TRUE(seen.ids.empty());
  NOTEID id = 0;
  // Looking up the view and walking with the search fallback must both give the status of the
  // plain search, so a database that cannot be read is not taken for one that merely lacks the
  // view.
  EXPECT_EQ(FindDesignView(closed, &id, 0), searched);
  EXPECT_EQ(WalkDesignRivov(closed, SeeEntry, &seen, WALK_DESIGN_SEARCH_FALLBACK), searched);
}

TEST_F(DesignWalk, ScriptObjectNamesAndSourceControlItems) {
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteCreate(db_, &note), NOERROR);
  // Every item gets the same two bytes whatever its type, as the functions tested here go by names
  // and types. The ASSERT leaves just the lambda when it fails, not the test.
  auto append = [&](const char* name, uint16_t type) {
    ASSERT_EQ(ItemAppend(note, 0, name, static_cast<uint16_t>(strlen(name)), type, "ab", 2), NOERROR);
  };
  append("$Body", TYPE_COMPOSITE);
  append("$BODY2", TYPE_TEXT);
  append("$body", TYPE_TEXT);  // one more item of the name "$Body" (names ignore case)
  append("$ScriptLib_O", TYPE_LSOBJECT);
  append("Code", TYPE_LSOBJECT);
  append("$NOLVAOwner", TYPE_TEXT);
  append("$NOLVA_SCC_FILENAME", TYPE_TEXT);
  append("$NOLVA_SCC_FILENAME", TYPE_TEXT);
  append("$NOLV", TYPE_TEXT);

  ItemNameList names;
  ScriptObjectNames context{note, &names};
  ASSERT_EQ(ItemScan(note, CollectScriptObjectItemNames, &context), NOERROR);
  std::vector<std::string> collected;
  for (const auto& name : names) collected.emplace_back(name.GetText());
  // Script objects are collected whatever their name, and "$Body" is collected although its type
  // is composite. "$BODY2" is neither, and "$body" would repeat a name already in the list. The
  // order is that of the items in the note.
  EXPECT_EQ(collected, (std::vector<std::string>{"$Body", "$ScriptLib_O", "Code"}));

  // Sorting ignores case and keeps equal names in order, so the first spelling stays.
  ItemNameList sorted{CKRVString("Gamma"), CKRVString("alpha"), CKRVString("beta"),
                      CKRVString("ALPHA"), CKRVString("gamma"), CKRVString("Alpha")};
  // Duplicates are dropped only between neighbours, so the sort has to come first. It gives alpha,
  // ALPHA, Alpha, beta, Gamma, gamma, and the first of each group stays.
  SortListNoCase(&sorted);
  RemoveAdjacentDuplicatesNoCase(&sorted);
  collected.clear();
  for (const auto& name : sorted) collected.emplace_back(name.GetText());
  EXPECT_EQ(collected, (std::vector<std::string>{"alpha", "beta", "Gamma"}));

  ASSERT_EQ(RemoveSourceControlItems(note), 0u);
  std::vector<std::string> left;
  for (const auto& item : rivov::testkit::DumpItems(note)) left.push_back(item.name);
  // Names that begin with "$NOLVA" are removed, including both items of the repeated name. "$NOLV"
  // is one letter short of that and stays.
  EXPECT_EQ(left, (std::vector<std::string>{"$Body", "$BODY2", "$body", "$ScriptLib_O", "Code", "$NOLV"}));
  NoteClose(note);
}

TEST(ProfileEnum, NamesReachTheCallbackAsStrings) {
  struct Seen {
    std::string profile, user;
    NOTEID id = 0;
  } seen;
  auto callback = [](DBHANDLE, const CKRVString& profile, const CKRVString& user, NOTEID id,
                     void* userData) -> KRVSTATUS {
    auto* into = static_cast<Seen*>(userData);
    into->profile = profile.GetText();
    into->user = user.GetText();
    into->id = id;
    // The high bit is set on purpose: the adapter has to strip it, so 0x9267 from the callback
    // becomes 0x1267, which is 4711.
    return 0x8000 | 4711;
  };
  ProfileEnumContext context{callback, &seen};
  // The names come with lengths and need not end there. Of "Settingsxx" just the first 8 bytes
  // belong to the profile name, so a callback that saw the "xx" would show that the length was
  // ignored.
  EXPECT_EQ(ProfileEnumAdapter(NULLHANDLE, &context, "Settingsxx", 8, "Jo", 2, 0x20A), 4711);
  EXPECT_EQ(seen.profile, "Settings");
  EXPECT_EQ(seen.user, "Jo");
  EXPECT_EQ(seen.id, 0x20Au);
}

// A start name cuts the walk to the entries it matches unless the walk goes past them.
TEST_F(DesignWalk, StartNameLimitsTheWalkToItsMatches) {
  for (const char* subject : {"a", "b", "b", "b", "c", "d", "e"}) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteCreate(db_, &note), NOERROR);
    ItemSetText(note, "Subject", subject, 1);
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
  }
  const NOTEID viewId = rivov::testkit::AddSortedView(db_, "BySubject", "Subject");

  auto count = [](DBHANDLE, uint32_t, const void*, void* userData) -> KRVSTATUS {
    ++*static_cast<int*>(userData);
    return 0;
  };
  int entries = 0;
  // At most 5 entries are allowed, but the walk ends after the three "b" entries because the next
  // one no longer matches the start name.
  ASSERT_EQ(WalkViewEntries(db_, viewId, "b", NAVIGATE_NEXT, ENTRY_NOTEID, 5, count, &entries), 0u);
  EXPECT_EQ(entries, 3);
  // The callback adds to the counter, so it has to start again from zero.
  entries = 0;
  // Past the matches the limit decides: b, b, b, c, d make 5, and "e" is not reached.
  ASSERT_EQ(WalkViewEntries(db_, viewId, "b", NAVIGATE_NEXT, ENTRY_NOTEID | WALK_PAST_MATCHES, 5, count, &entries), 0u);
  EXPECT_EQ(entries, 5);
  // A start name that matches no entry is an error, not an empty walk.
  EXPECT_EQ(WalkViewEntries(db_, viewId, "z", NAVIGATE_NEXT, ENTRY_NOTEID, 5, count, &entries), STATUS_NOT_FOUND);
}
