// Views over real notes: a sorted and categorised view read in order with categories
// and responses, navigation, find by name and key, statistics, updates, design-note
// find, the design collection, index views of the framework's kind, and lookups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <thread>
#include <tuple>
#include <vector>

#include "data_dir.h"
#include "fixture_notes.h"
#include "formula_test_support.h"
#include "rivov/collection.h"
#include "rivov/ods.h"
#include "rivov/rivov.h"
#include "rivov/view.h"
#include "view_format_builder.h"

using namespace formula_test;
using rivov::testkit::PlatformTest;

namespace {

using view_fixture::Column;
using view_fixture::kCategorized;
using view_fixture::kDescending;
using view_fixture::kSorted;
using view_fixture::Put16;

// A column whose value a formula computes.
Column Computed(const std::string& item, const std::string& formula) { return {item, 0, MustCompile(formula)}; }

// Keeps one open database in db_ for each test; the helpers save real notes into it or into
// another database passed as db. A test may close db_ and put a new handle in its place, since
// TearDown closes whatever db_ holds at the end.
class ViewTest : public PlatformTest {
 protected:
  void SetUp() override { db_ = rivov::testkit::CreateDatabase("apps/view.nsf"); }
  void TearDown() override { DbClose(db_); }

  // Saves a "Doc" note and returns its id. A nonzero parent makes it a response; the parent must
  // already be saved in the same database, because its identity is looked up there. EXPECT is used
  // since gtest's ASSERT macros can't stand in a function that returns a value.
  NOTEID AddDoc(DBHANDLE db, const std::vector<std::string>& categories, const std::string& subject,
                double number, NOTEID parent = 0) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db, &note), NOERROR);
    ItemSetText(note, "Form", "Doc", 3);
    ItemTextListCreate(note, "Category", categories.empty() ? "" : categories[0].data(),
                       static_cast<uint16_t>(categories.empty() ? 0 : categories[0].size()));
    for (size_t i = 1; i < categories.size(); ++i)
      ItemTextListAppend(note, "Category", categories[i].data(), static_cast<uint16_t>(categories[i].size()), 0);
    ItemSetText(note, "Subject", subject.data(), static_cast<uint16_t>(subject.size()));
    ItemSetNumber(note, "Number", number);
    if (parent != 0) {
      ORIGINATORID oid;
      EXPECT_EQ(NoteInfoById(db, parent, &oid, nullptr, nullptr), NOERROR);
      // The $REF value is a two-byte count, here 1 in its low byte, then the parent's UNID. That
      // UNID is the leading part of the ORIGINATORID, so only sizeof(UNID) bytes are copied.
      std::vector<uint8_t> ref(2 + sizeof(UNID));
      ref[0] = 1;
      std::memcpy(ref.data() + 2, &oid, sizeof(UNID));
      EXPECT_EQ(ItemAppend(note, ITEM_SUMMARY, "$REF", 4, TYPE_NOTEREF_LIST, ref.data(), static_cast<uint32_t>(ref.size())), NOERROR);
    }
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }

  // Saves a note whose class, selection formula and columns make it a view, and returns its id.
  // Without columns no $ViewFormat item is written, which is enough for tests that only look the
  // note up by title.
  NOTEID AddView(DBHANDLE db, const std::string& title, const std::string& selection,
                 const std::vector<Column>& columns, uint16_t note_class = NOTE_CLASS_VIEW,
                 const std::string& formula_class = "", uint16_t table_flags = 0) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db, &note), NOERROR);
    EXPECT_EQ(NoteHeaderSet(note, NOTE_FIELD_CLASS, &note_class), NOERROR);
    ItemSetText(note, "$TITLE", title.data(), static_cast<uint16_t>(title.size()));
    if (!formula_class.empty())
      ItemSetText(note, "$FormulaClass", formula_class.data(), static_cast<uint16_t>(formula_class.size()));
    const auto formula = MustCompile(selection);
    EXPECT_EQ(ItemAppend(note, 0, "$Formula", 8, TYPE_FORMULA, formula.data(), static_cast<uint32_t>(formula.size())), NOERROR);
    if (!columns.empty()) {
      const auto format = view_fixture::ViewFormat(columns, table_flags);
      EXPECT_EQ(ItemAppend(note, ITEM_SUMMARY, "$ViewFormat", 11, TYPE_VIEW_FORMAT, format.data(),
                           static_cast<uint32_t>(format.size())),
                NOERROR);
    }
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }

  DBHANDLE db_ = NULLHANDLE;
};

// One read entry with the mask id | indent | position | summary values.
struct Entry {
  NOTEID id;
  uint16_t level;
  COLLECTIONPOSITION position;
  std::vector<std::string> columns;  // each value as text
};

// Unpacks the buffer of one CollectionRead into entries and leaves position on the last entry
// returned. To continue, pass the same position with a skip of one; to start again, clear it
// first.
std::vector<Entry> Read(HCOLLECTION collection, COLLECTIONPOSITION* position, uint16_t skip_nav,
                        uint32_t skip, uint16_t return_nav, uint32_t count = COLLECTION_ALL,
                        uint16_t* signals = nullptr) {
  DHANDLE buffer = NULLHANDLE;
  uint32_t length = 0, returned = 0;
  // The mask decides which fields each entry has, and the offsets in the loop below follow from
  // it, so the two must change together.
  const uint32_t mask = READ_MASK_NOTEID | READ_MASK_INDENTLEVELS | READ_MASK_INDEXPOSITION | READ_MASK_SUMMARYVALUES;
  EXPECT_EQ(CollectionRead(collection, position, skip_nav, skip, return_nav, count, mask, &buffer, &length,
                           nullptr, &returned, signals),
            NOERROR);
  std::vector<Entry> entries;
  if (buffer == NULLHANDLE) return entries;
  const auto bytes = TakeBlock(buffer);
  EXPECT_EQ(bytes.size(), length);
  size_t at = 0;
  for (uint32_t i = 0; i < returned; ++i) {
    Entry entry{};
    std::memcpy(&entry.id, &bytes[at], 4);
    entry.level = Word(bytes, at + 4);
    std::memcpy(&entry.position, &bytes[at + 6], sizeof(COLLECTIONPOSITION));
    at += 6 + sizeof(COLLECTIONPOSITION);
    // The summary values open with their total size and their number, then one two-byte size per
    // value, then the values. With four columns the first value starts 4 + 2 * 4 = 12 bytes in.
    const uint16_t total = Word(bytes, at), count = Word(bytes, at + 2);
    size_t value = at + 4 + 2u * count;
    for (uint16_t c = 0; c < count; ++c) {
      const uint16_t size = Word(bytes, at + 4 + 2u * c);
      char text[256] = "";
      uint32_t text_length = 0;
      // A value too short for its two-byte type stays empty text but still gets its place in
      // columns, so indices keep matching the view's columns.
      if (size >= 2)
        ValueToText(Word(bytes, value), &bytes[value], size, "|", text, sizeof text, &text_length);
      entry.columns.emplace_back(text, text_length);
      value += size;
    }
    // The total counts from its own first byte, so adding it reaches the next entry. The check
    // after the loop shows that the entries fill the buffer exactly.
    at += total;
    entries.push_back(entry);
  }
  EXPECT_EQ(at, bytes.size());
  return entries;
}

TEST_F(ViewTest, SortedCategorisedViewWithResponsesReadsInOrder) {
  const NOTEID apple = AddDoc(db_, {"Red"}, "Apple", 1);
  const NOTEID pear = AddDoc(db_, {"Blue"}, "pear", 2);
  const NOTEID banana = AddDoc(db_, {"Red"}, "Banana", 3);
  const NOTEID reply = AddDoc(db_, {}, "Re: Banana", 9, banana);
  // Two categories put this one note under both Blue and Red, so it stands twice in the expected
  // rows.
  const NOTEID cherry = AddDoc(db_, {"Blue", "Red"}, "Cherry", 4);
  // 99 fails the selection's Number < 50, so this note may appear neither in the rows nor in the
  // document count.
  AddDoc(db_, {"Red"}, "Hidden", 99);
  const NOTEID view = AddView(db_, "By Category|cat", "SELECT Form = \"Doc\" & Number < 50",
                              {{"Category", kSorted | kCategorized, {}},
                               {"Subject", kSorted, {}},
                               Computed("Doubled", "Number * 2"),
                               {"Subject", view_fixture::kResponse, {}}});
  HCOLLECTION collection = 0;
  ASSERT_EQ(CollectionOpen(db_, db_, view, 0, NULLHANDLE, &collection, nullptr, nullptr, nullptr, nullptr), NOERROR);

  COLLECTIONPOSITION position{};
  const auto all = Read(collection, &position, NAVIGATE_NEXT, 0, NAVIGATE_NEXT);
  // Five notes give eight rows: two categories, Cherry twice and the other four notes once. The
  // reply sits one level below Banana and fills only the response column, which the other rows
  // leave empty.
  const struct {
    NOTEID id;
    uint16_t level;
    std::string category, subject, doubled, reply;
  } kExpected[] = {
      {NOTEID_CATEGORY, 0, "Blue", "", "", ""}, {cherry, 1, "Blue|Red", "Cherry", "8", ""},
      {pear, 1, "Blue", "pear", "4", ""},       {NOTEID_CATEGORY, 0, "Red", "", "", ""},
      {apple, 1, "Red", "Apple", "2", ""},      {banana, 1, "Red", "Banana", "6", ""},
      {reply, 2, "", "", "", "Re: Banana"},     {cherry, 1, "Blue|Red", "Cherry", "8", ""},
  };
  ASSERT_EQ(all.size(), std::size(kExpected));
  for (size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(all[i].id, kExpected[i].id);
    EXPECT_EQ(all[i].level, kExpected[i].level);
    ASSERT_EQ(all[i].columns.size(), 4u);
    EXPECT_EQ(all[i].columns[0], kExpected[i].category);
    EXPECT_EQ(all[i].columns[1], kExpected[i].subject);
    EXPECT_EQ(all[i].columns[2], kExpected[i].doubled);
    EXPECT_EQ(all[i].columns[3], kExpected[i].reply);
  }
  EXPECT_EQ(position.Level, 1);  // the last entry returned: Red's third child
  EXPECT_EQ(position.Tumbler[0], 2u);
  // The reply is numbered below Banana and takes no number at this level: Apple is 1, Banana 2,
  // Cherry 3.
  EXPECT_EQ(position.Tumbler[1], 3u);

  // The top level, then the children of the second category.
  position = {};
  // Peer steps from a cleared position stay on the top level, so only Blue and Red come back.
  const auto top = Read(collection, &position, NAVIGATE_NEXT_PEER, 0, NAVIGATE_NEXT_PEER);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[1].columns[0], "Red");
  position = top[1].position;
  // The one skipped step goes from Red down to its first child; the peer steps then collect Apple,
  // Banana and Cherry, passing over the reply below Banana.
  const auto children = Read(collection, &position, NAVIGATE_CHILD, 1, NAVIGATE_NEXT_PEER);
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[1].id, banana);

  // Counted reads continue with a skip of one and signal that more is left.
  position = {};
  uint16_t signals = 0;
  // Returns Blue, Cherry and pear and leaves position on pear. Without the skip of one, the next
  // read would return pear again; with it, the remaining 8 - 3 = 5 rows follow, starting at Red.
  auto first = Read(collection, &position, NAVIGATE_NEXT, 0, NAVIGATE_NEXT, 3, &signals);
  EXPECT_EQ(first.size(), 3u);
  EXPECT_EQ(signals, SIGNAL_MORE_TO_DO);
  auto rest = Read(collection, &position, NAVIGATE_NEXT, 1, NAVIGATE_NEXT, 0xFFFF, &signals);
  EXPECT_EQ(rest.size(), 5u);
  EXPECT_EQ(rest.front().id, NOTEID_CATEGORY);
  EXPECT_EQ(signals, 0);

  DHANDLE data = NULLHANDLE;
  ASSERT_EQ(CollectionDataGet(collection, &data), NOERROR);
  const auto statistics = TakeBlock(data);
  // The statistics open with a four-byte document count. Cherry counts once despite its two rows,
  // and categories don't count, which leaves five.
  uint32_t documents = 0;
  std::memcpy(&documents, statistics.data(), 4);
  EXPECT_EQ(documents, 5u);
  EXPECT_EQ(CollectionClose(collection), NOERROR);
  EXPECT_EQ(CollectionClose(collection), STATUS_COLLECTION_INVALID_HANDLE);
  // Apple's id names an ordinary document and 0x7777 names no note at all, so the two opens fail
  // with different statuses.
  EXPECT_EQ(CollectionOpen(db_, db_, apple, 0, NULLHANDLE, &collection, nullptr, nullptr, nullptr, nullptr),
            STATUS_COLLECTION_NOT_A_VIEW);
  EXPECT_EQ(CollectionOpen(db_, db_, 0x7777, 0, NULLHANDLE, &collection, nullptr, nullptr, nullptr, nullptr),
            STATUS_NOTE_NOT_FOUND);
}

// Covers two structures that could keep a build going forever: notes that are each other's
// response, and a column formula that reads its own view. The open has to return, with both notes
// still shown.
TEST_F(ViewTest, ResponseCyclesAndSelfLookupsStillEnd) {
  const NOTEID first = AddDoc(db_, {"a"}, "First", 1);
  const NOTEID second = AddDoc(db_, {"a"}, "Second", 2, first);
  // Make the first a response to the second: a cycle no parent closes.
  NOTEHANDLE note = NULLHANDLE;
  // The first note was saved before the second existed, so its $REF can only be added by opening
  // it again. The bytes are laid out as in AddDoc.
  ASSERT_EQ(NoteOpenById(db_, first, 0, &note), NOERROR);
  ORIGINATORID oid;
  ASSERT_EQ(NoteInfoById(db_, second, &oid, nullptr, nullptr), NOERROR);
  std::vector<uint8_t> ref(2 + sizeof(UNID));
  ref[0] = 1;
  std::memcpy(ref.data() + 2, &oid, sizeof(UNID));
  ASSERT_EQ(ItemAppend(note, ITEM_SUMMARY, "$REF", 4, TYPE_NOTEREF_LIST, ref.data(), static_cast<uint32_t>(ref.size())),
            NOERROR);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  // The view's own column looks into the view.
  const NOTEID view = AddView(db_, "Self", "SELECT @ALL",
                              {{"Subject", kSorted, {}}, Computed("Others", "@DbColumn(\"\"; \"\"; \"Self\"; 1)")});
  HCOLLECTION collection = 0;
  ASSERT_EQ(CollectionOpen(db_, db_, view, 0, NULLHANDLE, &collection, nullptr, nullptr, nullptr, nullptr), NOERROR);
  COLLECTIONPOSITION position{};
  const auto entries = Read(collection, &position, NAVIGATE_NEXT, 0, NAVIGATE_NEXT);
  ASSERT_EQ(entries.size(), 2u);
  // Either note may come out on top, so only the sum 0 + 1 is checked; two top-level entries would
  // give 0.
  EXPECT_EQ(entries[0].level + entries[1].level, 1);  // one below the other
  CollectionClose(collection);
}

TEST_F(ViewTest, FindByNameAndByKey) {
  AddDoc(db_, {"x"}, "Gamma", 3);
  const NOTEID alpha = AddDoc(db_, {"x"}, "alpha", 1);
  AddDoc(db_, {"x"}, "Alpha", 2);
  // Number, descending, orders the notes whose subjects are equal apart from case. The view
  // therefore reads Alpha 2, alpha 1, Gamma 3.
  const NOTEID view = AddView(db_, "BySubject", "SELECT @ALL",
                              {{"Subject", kSorted, {}}, {"Number", kSorted | kDescending, {}}});
  HCOLLECTION collection = 0;
  ASSERT_EQ(CollectionOpen(db_, db_, view, 0, NULLHANDLE, &collection, nullptr, nullptr, nullptr, nullptr), NOERROR);
  COLLECTIONPOSITION position{};
  uint32_t matches = 0;
  // The search ignores case and puts position on the first match. Matches lie side by side in a
  // sorted view, so reading that many entries with a skip of zero returns exactly them.
  ASSERT_EQ(CollectionFindByName(collection, "ALPHA", 0, &position, &matches), NOERROR);
  EXPECT_EQ(matches, 2u);
  // The found entry and the one after it: descending numbers within equal subjects.
  const auto found = Read(collection, &position, NAVIGATE_NEXT, 0, NAVIGATE_NEXT, matches);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].columns[1], "2");
  EXPECT_EQ(found[1].id, alpha);
  // A miss also sets the count to zero, so the 2 from the earlier search doesn't linger.
  EXPECT_EQ(CollectionFindByName(collection, "delta", 0, &position, &matches), STATUS_NOT_FOUND);
  EXPECT_EQ(matches, 0u);

  // Key record: u16 total, u16 count, {0, length + 2} per key, then 1280 and the bytes.
  const std::string key = "gamma";
  // Eight bytes hold the two head words and the single key's two words. For "gamma" the key's
  // length is 5 + 2 = 7, since it includes the bytes 00 05, which are 1280 in little-endian order.
  // The total written at the end is 8 + 2 + 5 = 15.
  std::vector<uint8_t> record(8);
  Put16(&record, 2, 1);
  Put16(&record, 6, static_cast<uint16_t>(key.size() + 2));
  record.insert(record.end(), {0x00, 0x05});
  record.insert(record.end(), key.begin(), key.end());
  Put16(&record, 0, static_cast<uint16_t>(record.size()));
  ASSERT_EQ(CollectionFindByKey(collection, record.data(), 0, &position, &matches), NOERROR);
  EXPECT_EQ(matches, 1u);
  EXPECT_EQ(position.Tumbler[0], 3u);
  Put16(&record, 0, 4000);  // longer than its keys say: still read within its length
  // A key of 5000 bytes can't fit in a record of 4000, so the record is refused.
  Put16(&record, 6, 5000);
  EXPECT_EQ(CollectionFindByKey(collection, record.data(), 0, &position, &matches), STATUS_COLLECTION_KEY_INVALID);
  CollectionClose(collection);
}

// Runs of equal keys of many lengths, at the start, inside and at the end of the view:
// a lookup finds each run's first entry and counts it whole.
TEST_F(ViewTest, FindByNameCountsRunsOfEveryLength) {
  // Aaa and Zzz are the first and last subjects in sort order, so their runs touch the two ends of
  // the index. The run lengths lie on or next to powers of two.
  const struct {
    const char* subject;
    uint32_t run;
  } runs[] = {{"Aaa", 8},  {"Run01", 1}, {"Run02", 2}, {"Run03", 3}, {"Run04", 4},
              {"Run07", 7}, {"Run09", 9}, {"Run17", 17}, {"Zzz", 9}};
  // The highest number of a run is added first, so number 1 leads the run only because the Number
  // column sorts it. That is how the check below recognises the first entry.
  for (const auto& run : runs)
    for (uint32_t i = run.run; i > 0; --i) AddDoc(db_, {"x"}, run.subject, static_cast<int>(i));
  const NOTEID view = AddView(db_, "Runs", "SELECT @ALL", {{"Subject", kSorted, {}}, {"Number", kSorted, {}}});
  HCOLLECTION collection = 0;
  ASSERT_EQ(CollectionOpen(db_, db_, view, 0, NULLHANDLE, &collection, nullptr, nullptr, nullptr, nullptr), NOERROR);
  for (const auto& run : runs) {
    SCOPED_TRACE(run.subject);
    std::string asked = run.subject;
    std::transform(asked.begin(), asked.end(), asked.begin(), [](unsigned char c) { return std::toupper(c); });
    COLLECTIONPOSITION position{};
    uint32_t matches = 0;
    ASSERT_EQ(CollectionFindByName(collection, asked.c_str(), 0, &position, &matches), NOERROR);
    EXPECT_EQ(matches, run.run);
    const auto found = Read(collection, &position, NAVIGATE_NEXT, 0, NAVIGATE_NEXT, matches);
    ASSERT_EQ(found.size(), matches);
    EXPECT_EQ(found.front().columns[0], run.subject);
    EXPECT_EQ(found.front().columns[1], "1");  // the run's first entry
    EXPECT_EQ(found.back().columns[0], run.subject);
  }
  // Run05 would sort between Run04 and Run07, so this is a miss inside the view rather than past
  // its end. It also passes null for the position and the count.
  EXPECT_EQ(CollectionFindByName(collection, "Run05", 0, nullptr, nullptr), STATUS_NOT_FOUND);
  CollectionClose(collection);
}

TEST_F(ViewTest, UpdateSeesChangedNotesAndRebuildFlag) {
  AddDoc(db_, {"a"}, "One", 1);
  const NOTEID view = AddView(db_, "All", "SELECT @ALL", {{"Subject", kSorted, {}}});
  HCOLLECTION collection = 0;
  ASSERT_EQ(CollectionOpen(db_, db_, view, 0, NULLHANDLE, &collection, nullptr, nullptr, nullptr, nullptr), NOERROR);
  COLLECTIONPOSITION position{};
  EXPECT_EQ(Read(collection, &position, NAVIGATE_NEXT, 0, NAVIGATE_NEXT).size(), 1u);
  const NOTEID added = AddDoc(db_, {"a"}, "Two", 2);
  // The last read left position on the entry it returned, so it is cleared before reading from the
  // top again.
  position = {};
  EXPECT_EQ(Read(collection, &position, NAVIGATE_NEXT, 0, NAVIGATE_NEXT).size(), 1u);  // not yet updated
  // An open collection takes in later changes through this call; the read above shows that reading
  // alone doesn't do it.
  ASSERT_EQ(CollectionUpdate(collection), NOERROR);
  position = {};
  const auto entries = Read(collection, &position, NAVIGATE_NEXT, 0, NAVIGATE_NEXT);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].id, added);
  ASSERT_EQ(NoteDelete(db_, added, 0), NOERROR);
  HCOLLECTION reopened = 0;
  // This is a second handle on the view while the first is still open. The rebuild makes the index
  // anew, so the deleted note is gone and only "One" is left.
  ASSERT_EQ(CollectionOpen(db_, db_, view, OPEN_REBUILD_INDEX, NULLHANDLE, &reopened, nullptr, nullptr, nullptr, nullptr),
            NOERROR);
  position = {};
  EXPECT_EQ(Read(reopened, &position, NAVIGATE_NEXT, 0, NAVIGATE_NEXT).size(), 1u);
  CollectionClose(reopened);
  CollectionClose(collection);
}

TEST_F(ViewTest, DesignNoteFindAndTheDesignCollection) {
  // The title holds a name and an alias, divided by the bar; the finds below reach the note by
  // either, whatever the case.
  const NOTEID view = AddView(db_, "By Category|cat", "SELECT @ALL", {});
  const NOTEID hidden = AddView(db_, "($Hidden)", "SELECT @ALL", {});
  rivov::testkit::AddDesignNote(db_, NOTE_CLASS_FORM, "Memo");
  NOTEID found = 0;
  EXPECT_EQ(DesignNoteFind(db_, "by category", NOTE_CLASS_VIEW, &found), NOERROR);
  EXPECT_EQ(found, view);
  EXPECT_EQ(DesignNoteFind(db_, "CAT", NOTE_CLASS_VIEW, &found), NOERROR);
  EXPECT_EQ(found, view);
  EXPECT_EQ(DesignNoteFind(db_, "Memo", NOTE_CLASS_VIEW, &found), STATUS_NOT_FOUND);
  // The plain find doesn't match "$Hidden" to "($Hidden)". DesignNoteFindExt disregards the
  // parentheses on both sides: it finds this note, and also the alias cat when asked for "(cat)".
  EXPECT_EQ(DesignNoteFind(db_, "$Hidden", NOTE_CLASS_VIEW, &found), STATUS_NOT_FOUND);
  EXPECT_EQ(DesignNoteFindExt(db_, "$Hidden", NOTE_CLASS_VIEW, &found), NOERROR);
  EXPECT_EQ(found, hidden);
  EXPECT_EQ(DesignNoteFindExt(db_, "(cat)", NOTE_CLASS_VIEW, &found), NOERROR);

  HCOLLECTION collection = 0;
  ASSERT_EQ(CollectionOpen(db_, db_, NOTEID_DESIGN_COLLECTION, 0, NULLHANDLE, &collection, nullptr, nullptr, nullptr,
                           nullptr),
            NOERROR);
  COLLECTIONPOSITION position{};
  DHANDLE buffer = NULLHANDLE;
  uint32_t returned = 0;
  // Read can't be used here, since this mask returns the note class and a summary with item names
  // instead of positions and bare values.
  ASSERT_EQ(CollectionRead(collection, &position, NAVIGATE_NEXT, 0, NAVIGATE_NEXT, COLLECTION_ALL,
                           READ_MASK_NOTEID | READ_MASK_NOTECLASS | READ_MASK_SUMMARY, &buffer, nullptr, nullptr,
                           &returned, nullptr),
            NOERROR);
  ASSERT_EQ(returned, 3u);
  const auto bytes = TakeBlock(buffer);
  std::vector<std::string> titles;
  size_t at = 0;
  for (uint32_t i = 0; i < returned; ++i) {
    char title[64] = "";
    // The four-byte id and two-byte class come before the summary. The summary's first word is its
    // own size, so an entry takes 6 plus that word.
    SummaryValueGetText(&bytes[at + 6], "$TITLE", title, sizeof title);
    titles.push_back(title);
    at += 6 + Word(bytes, at + 6);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"By Category|cat", "($Hidden)", "Memo"}));
  CollectionClose(collection);
}

TEST_F(ViewTest, IndexViewWithSummaryListAndMergedColumn) {
  // The framework's design index: class 0x0020, "SELECT @ALL" over the design classes,
  // summary items and "@Modified" merged as a column.
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteCreate(db_, &note), NOERROR);
  uint16_t design_class = NOTE_CLASS_DESIGN;
  NoteHeaderSet(note, NOTE_FIELD_CLASS, &design_class);
  ItemSetText(note, "$TITLE", "($KRVDesign)", 12);
  // Decimal 3998 is 0x0F9E, the set of note classes this view takes in.
  ItemSetText(note, "$FormulaClass", "3998", 4);
  DHANDLE selection = NULLHANDLE, column = NULLHANDLE;
  ASSERT_EQ(FormulaCompile("@@SELECT@@ @@102@@", 18, nullptr, 0, &selection, nullptr, nullptr, nullptr, nullptr), NOERROR);
  FormulaSummaryItemAdd(selection, "$TITLE", 6);
  ASSERT_EQ(FormulaCompile("@Modified", 9, "$KRVLastModified", 16, &column, nullptr, nullptr, nullptr, nullptr), NOERROR);
  FormulaSummaryItemAdd(selection, "$KRVLastModified", 16);
  // Puts the column formula into selection, which then holds everything the view needs; column is
  // left only to be freed.
  ASSERT_EQ(FormulaMerge(column, selection), NOERROR);
  uint16_t size = 0;
  // The size has to be taken after the merge, or it would not cover the merged formula that
  // ItemAppend stores.
  FormulaSizeGet(selection, &size);
  // The address from MemLock holds only while the block is locked, so the unlock and the free wait
  // until the append is done.
  ASSERT_EQ(ItemAppend(note, 0, "$Formula", 8, TYPE_FORMULA, MemLock(selection), size), NOERROR);
  MemUnlock(selection);
  MemFree(selection);
  MemFree(column);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NOTEID view = 0;
  NoteHeaderGet(note, NOTE_FIELD_ID, &view);
  NoteClose(note);
  rivov::testkit::AddDesignNote(db_, NOTE_CLASS_FORM, "Memo");
  AddDoc(db_, {"x"}, "Not design", 1);

  HCOLLECTION collection = 0;
  ASSERT_EQ(CollectionOpen(db_, db_, view, 0, NULLHANDLE, &collection, nullptr, nullptr, nullptr, nullptr), NOERROR);
  COLLECTIONPOSITION position{};
  DHANDLE buffer = NULLHANDLE;
  uint32_t returned = 0;
  ASSERT_EQ(CollectionRead(collection, &position, NAVIGATE_NEXT, 0, NAVIGATE_NEXT, COLLECTION_ALL,
                           READ_MASK_NOTEID | READ_MASK_SUMMARY, &buffer, nullptr, nullptr, &returned, nullptr),
            NOERROR);
  ASSERT_EQ(returned, 1u);  // the form: class 0x0020 and documents are outside 0x0F9E
  const auto bytes = TakeBlock(buffer);
  char title[64] = "", modified[64] = "";
  // With no note class in the mask, the summary follows the four-byte id directly, hence offset 4
  // and not 6.
  EXPECT_GT(SummaryValueGetText(&bytes[4], "$TITLE", title, sizeof title), 0);
  EXPECT_STREQ(title, "Memo");
  EXPECT_GT(SummaryValueGetText(&bytes[4], "$KRVLastModified", modified, sizeof modified), 0);
  EXPECT_NE(std::string(modified), "");
  CollectionClose(collection);
}

TEST_F(ViewTest, DbLookupAndDbColumnReadAnotherDatabasesView) {
  DBHANDLE prices = rivov::testkit::CreateDatabase("shop/prices.nsf");
  AddDoc(prices, {"fruit"}, "Pear", 2.5);
  AddDoc(prices, {"fruit"}, "Apple", 1.25);
  AddDoc(prices, {"veg"}, "Leek", 3);
  AddView(prices, "Prices", "SELECT @ALL", {{"Subject", kSorted, {}}, {"Number", 0, {}}});
  // Closed before any formula runs, so the lookups have to open this database by its path
  // themselves.
  DbClose(prices);
  const NOTEID here = AddDoc(db_, {"x"}, "Apple", 0);
  AddView(db_, "Local", "SELECT @ALL", {{"Subject", kSorted, {}}, {"Category", 0, {}}});

  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(db_, here, 0, &note), NOERROR);
  // The cases name a column by number or by item, and "pear" finds "Pear". @DbColumn lists values
  // in view order, so Apple comes first although Pear was added first. The last case checks that a
  // looked-up number stays a number and doesn't turn into text.
  const struct {
    const char* formula;
    const char* expected;
  } kCases[] = {
      {"@DbLookup(\"\"; \"\" : \"shop/prices.nsf\"; \"Prices\"; \"pear\"; 2)", "2.5"},
      {"@DbLookup(\"\"; \"\" : \"shop/prices.nsf\"; \"Prices\"; Subject; \"Number\")", "1.25"},
      {"@DbColumn(\"\"; \"\" : \"shop/prices.nsf\"; \"Prices\"; 1)", "Apple;Leek;Pear"},
      {"@DbColumn(\"Rivov\"; \"\"; \"Local\"; 2)", "x"},
      {"@If(@IsNumber(@DbLookup(\"\"; \"\" : \"shop/prices.nsf\"; \"Prices\"; \"Leek\"; 2)); \"ok\"; \"no\")", "ok"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.formula);
    const auto formula = MustCompile(c.formula);
    HCOMPUTE context = 0;
    ASSERT_EQ(ComputeStart(0, formula.data(), static_cast<uint16_t>(formula.size()), &context), NOERROR);
    DHANDLE result = NULLHANDLE;
    uint32_t length = 0;
    ASSERT_EQ(ComputeEvaluate(context, note, &result, &length, nullptr), NOERROR);
    const auto bytes = TakeBlock(result);
    char text[256];
    uint32_t text_length = 0;
    ValueToText(Word(bytes, 0), bytes.data(), length, ";", text, sizeof text, &text_length);
    EXPECT_EQ(std::string(text, text_length), c.expected);
    ComputeStop(context);
  }
  // A key that no document has, a view or database that does not exist.
  const char* kFailing[] = {
      "@DbLookup(\"\"; \"\" : \"shop/prices.nsf\"; \"Prices\"; \"kiwi\"; 2)",
      "@DbColumn(\"\"; \"\" : \"shop/prices.nsf\"; \"Nope\"; 1)",
      "@DbColumn(\"\"; \"\" : \"shop/none.nsf\"; \"Prices\"; 1)",
  };
  for (const char* text : kFailing) {
    SCOPED_TRACE(text);
    const auto formula = MustCompile(text);
    HCOMPUTE context = 0;
    ASSERT_EQ(ComputeStart(0, formula.data(), static_cast<uint16_t>(formula.size()), &context), NOERROR);
    // Only the status matters here, so no result is asked for and there is no block to free.
    EXPECT_NE(ComputeEvaluate(context, note, nullptr, nullptr, nullptr), NOERROR);
    ComputeStop(context);
  }
  NoteClose(note);
}

}  // namespace

namespace {

// Entries of a view (note, level, position, column texts) as its cached index shows them,
// and as a whole rebuild does; then the top-level entries walked peer by peer.
using ViewRow = std::tuple<NOTEID, uint16_t, std::vector<uint32_t>, std::vector<std::string>>;
// Puts both passes into one vector so that a single comparison covers them. Rows of the peer pass
// have an empty tumbler, by which a caller can tell them apart.
std::vector<ViewRow> ReadView(DBHANDLE db, NOTEID view, uint32_t open_flags) {
  HCOLLECTION collection = 0;
  EXPECT_EQ(CollectionOpen(db, db, view, open_flags, NULLHANDLE, &collection, nullptr, nullptr, nullptr, nullptr),
            NOERROR);
  COLLECTIONPOSITION position{};
  std::vector<ViewRow> order;
  for (const Entry& entry : Read(collection, &position, NAVIGATE_NEXT, 0, NAVIGATE_NEXT)) {
    // The numbers down to the entry's own level identify it, so a level 1 entry copies two; the
    // rest of the array stays out of the comparison.
    const uint32_t* tumbler = entry.position.Tumbler;
    order.emplace_back(entry.id, entry.level, std::vector<uint32_t>(tumbler, tumbler + entry.level + 1), entry.columns);
  }
  position = COLLECTIONPOSITION{};
  for (const Entry& entry : Read(collection, &position, NAVIGATE_NEXT_PEER, 0, NAVIGATE_NEXT_PEER))
    order.emplace_back(entry.id, entry.level, std::vector<uint32_t>{}, std::vector<std::string>{});
  CollectionClose(collection);
  return order;
}

// Past the first thousand texts of a column that seldom repeat, their keys are made
// afresh each time; equal texts (case aside) still sort together, by note id.
TEST_F(ViewTest, TextsThatSeldomRepeatSortAsThoseThatDo) {
  constexpr int kSubjects = 1100;
  struct Expected {
    std::string category, subject;
    NOTEID id;
  };
  std::vector<Expected> expected;
  // Saves the subject as spelled but keeps a lower-case copy in expected, so that a plain string
  // sort gives the order of the view, which ignores case.
  const auto add = [&](int category, const std::string& subject) {
    const std::string name = "c" + std::to_string(category);
    expected.push_back({name, subject, AddDoc(db_, {name}, subject, 0)});
    for (char& c : expected.back().subject) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  char subject[16];
  for (int i = 0; i < kSubjects; ++i) {
    // 7 and 1100 share no factor, so n takes each value from 0 to 1099 once, in scattered order:
    // 0, 7, 14 and so on up to 1099, then 6. Padding to four digits makes text order equal number
    // order.
    const int n = (i * 7) % kSubjects;
    std::snprintf(subject, sizeof subject, i % 2 ? "Item %04d" : "ITEM %04d", n);
    add(n % 5, subject);
  }
  // 5 % 5 and 500 % 5 are both 0, the category that "Item 0005" and "ITEM 0500" already have. The
  // equal texts thus meet in one category, where the note id decides their order.
  add(5 % 5, "item 0005");  // equal to an earlier subject but for its case
  add(500 % 5, "iTeM 0500");
  const NOTEID view = AddView(db_, "By category", "SELECT Form = \"Doc\"",
                              {{"Category", kSorted | kCategorized, {}}, {"Subject", kSorted, {}}});
  std::stable_sort(expected.begin(), expected.end(), [](const Expected& a, const Expected& b) {
    return std::tie(a.category, a.subject, a.id) < std::tie(b.category, b.subject, b.id);
  });
  std::vector<NOTEID> want, got;
  for (const Expected& e : expected) want.push_back(e.id);
  // Keeps only the documents of the first pass: category rows carry NOTEID_CATEGORY in their id,
  // and peer rows have an empty tumbler.
  for (const auto& [id, level, tumbler, columns] : ReadView(db_, view, OPEN_REBUILD_INDEX))
    if (!(id & NOTEID_CATEGORY) && !tumbler.empty()) got.push_back(id);
  EXPECT_EQ(got, want);
}

TEST_F(ViewTest, ChangedDataKeepsEveryViewAsARebuildWouldShowIt) {
  struct Case {
    const char* name;
    std::vector<Column> columns;
  };
  const Case cases[] = {
      {"plain, newest number first",
       {{"Subject", kSorted, {}}, {"Number", kSorted | kDescending, {}}, {"Remark", 0, {}}}},
      {"categorised", {{"Category", kSorted | kCategorized, {}}, {"Subject", kSorted, {}}, {"Remark", 0, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NOTEID first = AddDoc(db_, {"a"}, "Beta", 1);
    const NOTEID second = AddDoc(db_, {"b"}, "beta", 2);
    AddDoc(db_, {"a"}, "Delta", 3);
    const NOTEID view = AddView(db_, c.name, "SELECT Form = \"Doc\"", c.columns);
    HCOLLECTION held = 0;  // a reader holding the index while it changes
    ASSERT_EQ(CollectionOpen(db_, db_, view, 0, NULLHANDLE, &held, nullptr, nullptr, nullptr, nullptr), NOERROR);
    // Returns nothing, so ASSERT may be used inside; a failed one leaves only this lambda, not the
    // test.
    const auto set_text = [&](NOTEID id, const char* item, const std::string& value) {
      NOTEHANDLE note = NULLHANDLE;
      ASSERT_EQ(NoteOpenById(db_, id, 0, &note), NOERROR);
      ItemSetText(note, item, value.data(), static_cast<uint16_t>(value.size()));
      ASSERT_EQ(NoteSave(note, 0), NOERROR);
      NoteClose(note);
    };
    NOTEID hidden = 0;  // a parent outside the view
    NOTEID reply = 0;
    // The changes run in order on one database and build on each other: second is gone after the
    // fourth, and hidden has an id from the seventh on. After the last, the reply is still
    // selected while its parent no longer is.
    const std::vector<std::function<void()>> changes = {
        [&] { AddDoc(db_, {"c"}, "Alpha", 4); },
        [&] { AddDoc(db_, {"a"}, "beta", 9); },  // equal subject: sorted by number
        [&] { set_text(first, "Subject", "Zeta"); },
        [&] { ASSERT_EQ(NoteDelete(db_, second, 0), NOERROR); },
        [&] {  // several at once: new notes at both ends, one moved between them
          AddDoc(db_, {"e"}, "Aardvark", 10);
          AddDoc(db_, {"e"}, "Zulu", 11);
          set_text(first, "Subject", "Gamma");
        },
        [&] {  // changed again just after a read took it in: the next update finds it again
          set_text(first, "Subject", "Able");
          ReadView(db_, view, 0);
          set_text(first, "Subject", "Omega");
        },
        [&] {
          hidden = AddDoc(db_, {"d"}, "Hidden", 6);
          set_text(hidden, "Form", "Other");
        },
        [&] {
          AddDoc(db_, {"d"}, "Orphan", 7, hidden);  // shows at the top while its parent is out
          // The wait sets the orphan's save clearly before the parent's next one. The following
          // change then touches the parent alone, and the orphan has to move although it wasn't
          // modified itself.
          std::this_thread::sleep_for(std::chrono::milliseconds(30));
          set_text(hidden, "Subject", "Still hidden");  // the orphan is then out of the next search's reach
        },
        [&] { set_text(hidden, "Form", "Doc"); },  // the orphan then nests below it
        [&] { reply = AddDoc(db_, {"a"}, "Reply", 5, first); },  // a response nests below its parent
        [&] { set_text(reply, "Remark", "edited"); },  // values change where the entries are
        [&] {
          set_text(first, "Remark", "edited");
          set_text(reply, "Remark", "again");
        },
        [&] { set_text(first, "Form", "Other"); },  // no longer selected
    };
    for (size_t step = 0; step < changes.size(); ++step) {
      SCOPED_TRACE(step);
      changes[step]();
      // This read must come before the rebuild below, which would replace the index and hide
      // whatever the update had got wrong.
      const auto cached = ReadView(db_, view, 0);
      EXPECT_EQ(cached, ReadView(db_, view, OPEN_REBUILD_INDEX));
      EXPECT_EQ(ReadView(db_, view, 0), cached);  // an unchanged database reads the same
    }
    COLLECTIONPOSITION position{};
    // No update was called on held, so it still shows the view as first opened: three notes, plus
    // the categories a and b in the second case, which makes five.
    EXPECT_EQ(Read(held, &position, NAVIGATE_NEXT, 0, NAVIGATE_NEXT).size(), c.columns[0].flags & kCategorized ? 5u : 3u);
    CollectionClose(held);
    DbClose(db_);
    // The selection takes in every "Doc" note, so the next case needs an empty database. The
    // pointer difference is the case's index, giving view0.nsf and view1.nsf; the last one stays
    // open for TearDown.
    db_ = rivov::testkit::CreateDatabase(std::string("apps/view") + std::to_string(&c - cases) + ".nsf");
  }
}

}  // namespace
