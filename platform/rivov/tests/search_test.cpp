// DbSearch in both modes and the summary buffers it hands out.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

using namespace rivov::testkit;

namespace {

// Runs DbSearch over the notes of a database and over the files of the data directory, then reads
// summary buffers through the SummaryValue functions. Most searches hand Collect a vector of Seen
// as their context, so the tests check ids, flags and texts after the search has returned. Results
// are compared by position, which makes the order of matches part of what is tested: notes as they
// were created, files by path. The last two tests need no database: they lay out summary bytes by
// hand, including lengths that do not fit.
class SearchTest : public PlatformTest {};

// One match as Collect copied it; a text stays "" when the search gave no summary or the summary
// has no such value.
struct Seen {
  NOTEID id;
  uint8_t flags;
  std::string title;
  std::string type;
  std::string path;
};

// Copies what the tests need into strings of its own, so nothing points into the summary
// afterwards. Returning NOERROR lets the search go on to the next match.
STATUS Collect(void* context, const SEARCH_MATCH* match, const void* summary) {
  Seen seen{match->ID, match->MatchFlags, "", "", ""};
  char text[256];
  if (summary) {
    if (SummaryValueGetText(summary, "$TITLE", text, sizeof text)) seen.title = text;
    if (SummaryValueGetText(summary, "$type", text, sizeof text)) seen.type = text;
    if (SummaryValueGetText(summary, "$Path", text, sizeof text)) seen.path = text;
  }
  static_cast<std::vector<Seen>*>(context)->push_back(seen);
  return NOERROR;
}

TEST_F(SearchTest, NotesOfAClassWithSummariesAndStubs) {
  DBHANDLE db = CreateDatabase("search.nsf");
  NOTEID form = AddDesignNote(db, NOTE_CLASS_FORM, "Form A");
  NOTEID view = AddDesignNote(db, NOTE_CLASS_VIEW, "View B");
  AddDesignNote(db, NOTE_CLASS_DOCUMENT, "Doc");
  NOTEID stub = AddDeletionStub(db);

  std::vector<Seen> seen;
  TIMEDATE until;
  // The two classes are joined as bits of one mask, so the document and the stub stay out of the
  // result. The time written to until is the starting point of the third search.
  ASSERT_EQ(DbSearch(db, NULLHANDLE, nullptr, SEARCH_SUMMARY, NOTE_CLASS_FORM | NOTE_CLASS_VIEW, nullptr, Collect,
                     &seen, &until),
            NOERROR);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].id, form);
  EXPECT_EQ(seen[0].title, "Form A");
  EXPECT_EQ(seen[0].flags, SEARCH_MATCH_SELECTED);
  EXPECT_EQ(seen[1].id, view);

  seen.clear();
  ASSERT_EQ(DbSearch(db, NULLHANDLE, nullptr, SEARCH_ALL_STUBS, NOTE_CLASS_DOCUMENT, nullptr, Collect, &seen, nullptr),
            NOERROR);
  ASSERT_EQ(seen.size(), 2u);
  // A stub is told apart by the deleted flag in its id, and it comes without the selected flag
  // even though it is handed out.
  EXPECT_EQ(seen[1].id, stub | NOTEID_DELETED_FLAG);
  EXPECT_EQ(seen[1].flags, 0);

  // Changed since the first search: only what was saved after it.
  AddDesignNote(db, NOTE_CLASS_FORM, "Form C");
  seen.clear();
  ASSERT_EQ(DbSearch(db, NULLHANDLE, nullptr, SEARCH_SUMMARY, NOTE_CLASS_ALL, &until, Collect, &seen, nullptr), NOERROR);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].title, "Form C");

  // A callback's answer ends the search and comes back.
  EXPECT_EQ(DbSearch(db, NULLHANDLE, nullptr, 0, NOTE_CLASS_ALL, nullptr,
                     [](void*, const SEARCH_MATCH*, const void*) -> STATUS { return STATUS_STOPPED; }, nullptr, nullptr),
            STATUS_STOPPED);
  DbClose(db);
}

// Notes are read ahead of the callbacks; a callback's write is still seen by the notes
// after it: a note it deletes is not handed out.
TEST_F(SearchTest, ACallbackDeletingALaterNoteIsSeen) {
  DBHANDLE db = CreateDatabase("ahead.nsf");
  std::vector<NOTEID> forms;
  for (int k = 0; k < 40; ++k) forms.push_back(AddDesignNote(db, NOTE_CLASS_FORM, "Form " + std::to_string(k)));
  // The callback has no captures, so the handle it deletes through and the list of ids travel in
  // the context. The list is copied here and must be complete by now.
  struct Walk {
    DBHANDLE db;
    std::vector<NOTEID> forms;
    std::vector<NOTEID> seen;
  } walk{db, forms, {}};
  // The status of NoteDelete becomes the callback's answer, so a delete that fails ends the search
  // and fails the test.
  auto deleting = [](void* context, const SEARCH_MATCH* match, const void*) -> STATUS {
    auto* walk = static_cast<Walk*>(context);
    walk->seen.push_back(match->ID);
    // Each note seen deletes the one two after it, in the same chunk or the next.
    for (size_t k = 0; k + 2 < walk->forms.size(); ++k)
      if (walk->forms[k] == match->ID) return NoteDelete(walk->db, walk->forms[k + 2], 0);
    return NOERROR;
  };
  ASSERT_EQ(DbSearch(db, NULLHANDLE, nullptr, SEARCH_SUMMARY, NOTE_CLASS_FORM, nullptr, deleting, &walk, nullptr),
            NOERROR);
  std::vector<NOTEID> expected;
  // Form 0 deletes form 2 and form 1 deletes form 3; neither of those is visited, so forms 4 and 5
  // survive and the pattern repeats every four. Of 40 forms, 20 are seen, the last being 36 and
  // 37.
  for (size_t k = 0; k < forms.size(); k += 4) {
    expected.push_back(forms[k]);
    if (k + 1 < forms.size()) expected.push_back(forms[k + 1]);
  }
  EXPECT_EQ(walk.seen, expected);
  DbClose(db);
}

TEST_F(SearchTest, FilesByClassAndRecursion) {
  // Only the files matter here, so each handle is closed at once.
  DbClose(CreateDatabase("main.nsf", "Main\n\n\n"));
  DbClose(CreateDatabase("logs.ntf", "Logs\n\nKRVLogs\n"));
  DbClose(CreateDatabase("korvane/undolog.nsf", "Undo"));
  std::ofstream(data_dir_.File("notes.txt")) << "not listed";
  DBHANDLE root = NULLHANDLE;
  // An empty path opens the data directory itself, and a search on that handle goes through files.
  ASSERT_EQ(DbOpenByPath("", &root), NOERROR);

  struct Case {
    uint16_t file_class;
    std::vector<std::string> paths;
  };
  // Without the recurse bit only entries directly in the directory come back. With it, files below
  // are listed by relative path, while the directory korvane itself appears only when its class is
  // asked for.
  const Case cases[] = {
      {FILE_CLASS_DATABASES, {"main.nsf"}},
      {FILE_CLASS_TEMPLATES_ALT, {"logs.ntf"}},
      {FILE_CLASS_DIRECTORIES, {"korvane"}},
      {FILE_CLASS_DATABASES | FILE_CLASS_RECURSE, {"korvane/undolog.nsf", "main.nsf"}},
      {FILE_CLASS_ANY_DATABASE | FILE_CLASS_RECURSE, {"korvane/undolog.nsf", "logs.ntf", "main.nsf"}},
  };
  for (const Case& c : cases) {
    std::vector<Seen> seen;
    ASSERT_EQ(DbSearch(root, NULLHANDLE, nullptr, SEARCH_SUMMARY | SEARCH_FILETYPE, c.file_class, nullptr, Collect,
                       &seen, nullptr),
              NOERROR);
    std::vector<std::string> paths;
    for (const Seen& s : seen) paths.push_back(s.path);
    EXPECT_EQ(paths, c.paths) << std::hex << c.file_class;
  }
  std::vector<Seen> seen;
  ASSERT_EQ(DbSearch(root, NULLHANDLE, nullptr, 6, FILE_CLASS_ANY_DATABASE, nullptr, Collect, &seen, nullptr), NOERROR);
  ASSERT_EQ(seen.size(), 2u);
  // The $TITLE of a file entry is its file name, not the "Logs" the template was created with.
  EXPECT_EQ(seen[0].title, "logs.ntf");
  EXPECT_EQ(seen[0].type, FILE_TYPE_TEMPLATE);
  EXPECT_EQ(seen[1].type, FILE_TYPE_NOTEFILE);
  DbClose(root);
}

TEST_F(SearchTest, SummaryReadersRejectDamagedBuffers) {
  // total 14, one item: name "A" (1), value type 1280 + "xyz" (5)
  uint8_t good[] = {14, 0, 1, 0, 1, 0, 5, 0, 'A', 0x00, 0x05, 'x', 'y', 'z'};
  uint16_t type = 0, length = 0;
  const void* value = nullptr;
  // Looking up "a" finds "A", so case does not count. The length is 3 because the two bytes of the
  // type word are taken off the stored 5.
  ASSERT_TRUE(SummaryValueLocate(good, "a", &type, &value, &length));
  EXPECT_EQ(type, TYPE_TEXT);
  EXPECT_EQ(length, 3);
  char text[16];
  EXPECT_TRUE(SummaryValueGetText(good, "A", text, sizeof text));
  EXPECT_STREQ(text, "xyz");
  EXPECT_FALSE(SummaryValueGetText(good, "B", text, sizeof text));
  // A failed look-up empties the buffer, so the "xyz" of the call before does not linger.
  EXPECT_STREQ(text, "");

  uint8_t overlong[sizeof good];
  std::memcpy(overlong, good, sizeof good);
  overlong[6] = 200;  // value length past the total
  EXPECT_FALSE(SummaryValueLocate(overlong, "A", &type, &value, &length));
  // The count reads 0x7FFF, or 32767 entries, whose lengths alone would take 131068 bytes against
  // a total of 8.
  uint8_t many[] = {8, 0, 0xFF, 0x7F, 1, 0, 1, 0};  // more lengths than bytes
  EXPECT_FALSE(SummaryValueLocate(many, "A", &type, &value, &length));
}

// Several names in one pass find what one look-up each would: the first entry of a name
// decides, a value without its type word is none, and nothing is found past an entry that
// does not fit.
TEST_F(SearchTest, SummaryLookUpsTogetherFindWhatEachWould) {
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> entries = {
      {"A", {0x00, 0x05, 'x', 'y'}}, {"B", {0x00, 0x03, 'n'}}, {"S", {0x07}},
      {"S", {0x00, 0x05, 's'}},      {"A", {0x00, 0x05, 'q'}}, {"Z", std::vector<uint8_t>(200)}};
  // Four bytes of header and four per entry make 28; names and values are appended behind them.
  std::vector<uint8_t> summary(4 + 4 * entries.size());
  // Writes a word low byte first. It holds the vector by reference and indexes it anew, so it
  // still works after the inserts have moved the bytes.
  auto put = [&summary](size_t at, size_t word) {
    summary[at] = static_cast<uint8_t>(word);
    summary[at + 1] = static_cast<uint8_t>(word >> 8);
  };
  put(2, entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    put(4 + 4 * i, entries[i].first.size());
    put(6 + 4 * i, entries[i].second.size());
    summary.insert(summary.end(), entries[i].first.begin(), entries[i].first.end());
    if (i + 1 < entries.size()) summary.insert(summary.end(), entries[i].second.begin(), entries[i].second.end());
  }
  // The total can be set only now that everything is appended: 28 + 6 bytes of names + 14 of
  // values = 48. Z still claims 200 bytes.
  put(0, summary.size());  // the last value lies past the end

  // More look-ups than one pass decides: the names again and again.
  const char* const names[] = {"a", "B", "s", "Z", "Missing", "AB"};
  std::vector<SUMMARY_LOOKUP> lookups;
  // Outputs start as 99 and a stray pointer, so a field the call leaves untouched shows up as a
  // mismatch.
  for (int round = 0; round < 12; ++round)
    for (const char* name : names)
      lookups.push_back({name, static_cast<uint16_t>(std::strlen(name)), 99, &lookups, 99});
  lookups.push_back({nullptr, 0, 99, &lookups, 99});
  // Only "a" and "B" are found, 2 in each of 12 rounds. The first S is too short for a type word
  // and hides the second, Z does not fit, and the null name counts as not found.
  EXPECT_EQ(SummaryValuesLocate(summary.data(), lookups.data(), static_cast<uint16_t>(lookups.size())), 24);
  for (const SUMMARY_LOOKUP& lookup : lookups) {
    uint16_t type = 0, length = 0;
    const void* value = nullptr;
    const bool each = lookup.name && SummaryValueLocate(summary.data(), lookup.name, &type, &value, &length);
    SCOPED_TRACE(lookup.name ? lookup.name : "(none)");
    EXPECT_EQ(lookup.value, each ? value : nullptr);
    EXPECT_EQ(lookup.type, type);
    EXPECT_EQ(lookup.value_length, length);
  }
  EXPECT_EQ(std::string(static_cast<const char*>(lookups[0].value), lookups[0].value_length), "xy");
  // Without a summary nothing is found, and the value left by the pass above is cleared.
  EXPECT_EQ(SummaryValuesLocate(nullptr, lookups.data(), 1), 0);
  EXPECT_EQ(lookups[0].value, nullptr);
}

}  // namespace
