// Damaged item rows: a database written before rows had sums whose pages are sound but
// whose stored item values are not (a value read as another type, cut short, bytes
// changed), as another program or a broken copy could leave it. Opening the note, the
// typed item calls, a search with a selection formula and the search's summaries answer
// statuses or values inside the bytes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "damage_mutator.h"
#include "data_dir.h"
#include "files_before_checks.h"
#include "fixture_notes.h"
#include "formula_test_support.h"
#include "rivov/rivov.h"

namespace {

using damage::Bytes;
using rivov::testkit::PlatformTest;

// Types the platform's own readers interpret; values are read back as each of them.
constexpr uint16_t kReadTypes[] = {TYPE_TEXT,       TYPE_TEXT_LIST,    TYPE_NUMBER, TYPE_NUMBER_RANGE,
                                   TYPE_TIME,       TYPE_TIME_RANGE,   TYPE_NOTEREF_LIST, TYPE_COMPOSITE,
                                   TYPE_OBJECT,     TYPE_USERDATA,     TYPE_FORMULA};
const char* const kItemNames[] = {"Subject", "Number", "When", "Names", "Numbers", "Times", "Authors", "Multi",
                                  "$REF"};

struct Row {
  int64_t seq;
  uint16_t type;
  Bytes value;  // without the type word
};

// The item rows of one note, read and rewritten straight in the file.
class ItemRows {
 public:
  explicit ItemRows(const std::string& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK); }
  ~ItemRows() { sqlite3_close(db_); }

  std::vector<Row> Read(NOTEID note) {
    std::vector<Row> rows;
    sqlite3_stmt* query = Prepare("SELECT seq, type, value FROM items WHERE note = ?1 ORDER BY seq");
    sqlite3_bind_int64(query, 1, note);
    while (sqlite3_step(query) == SQLITE_ROW) {
      const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(query, 2));
      rows.push_back({sqlite3_column_int64(query, 0), static_cast<uint16_t>(sqlite3_column_int(query, 1)),
                      Bytes(bytes, bytes + sqlite3_column_bytes(query, 2))});
    }
    sqlite3_finalize(query);
    return rows;
  }

  void Write(NOTEID note, const Row& row) {
    sqlite3_stmt* update = Prepare("UPDATE items SET type = ?1, value = ?2 WHERE note = ?3 AND seq = ?4");
    sqlite3_bind_int(update, 1, row.type);
    sqlite3_bind_blob(update, 2, row.value.empty() ? "" : static_cast<const void*>(row.value.data()),
                      static_cast<int>(row.value.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(update, 3, note);
    sqlite3_bind_int64(update, 4, row.seq);
    EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
    sqlite3_finalize(update);
  }

 private:
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr), SQLITE_OK);
    return statement;
  }
  sqlite3* db_ = nullptr;
};

STATUS TouchItem(uint16_t, const char* name, uint16_t name_length, const void* value, uint32_t length, void*) {
  damage::Touch(name, name_length);
  damage::Touch(value, length);
  return NOERROR;
}

STATUS TouchSummary(void* context, const SEARCH_MATCH*, const void* summary) {
  ++*static_cast<int*>(context);
  if (!summary) return NOERROR;
  for (const char* name : kItemNames) {
    char text[64];
    SummaryValueGetText(summary, name, text, sizeof text);
  }
  return NOERROR;
}

class StoreDamageTest : public PlatformTest {
 protected:
  void SetUp() override {
    DBHANDLE db = rivov::testkit::CreateDatabase("rows.nsf");
    const NOTEID parent = rivov::testkit::AddDocumentWithEveryType(db);
    note_ = rivov::testkit::AddResponse(db, parent);
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(db, note_, 0, &note), NOERROR);
    // The response gets the readable items of the every-type document.
    ASSERT_EQ(ItemSetNumber(note, "Number", 42.5), NOERROR);
    TIMEDATE now;
    TimeNow(&now);
    ASSERT_EQ(ItemSetTime(note, "When", &now), NOERROR);
    ASSERT_EQ(ItemTextListCreate(note, "Names", "Ann", ITEM_TEXT_NUL_TERMINATED), NOERROR);
    ASSERT_EQ(ItemTextListAppend(note, "Names", "Bob", 3, 1), NOERROR);
    ASSERT_EQ(ItemSetText(note, "Multi", "1", 1), NOERROR);
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
    DbClose(db);
    // A file without row sums, as files written before them are, so damaged values reach
    // the readers instead of failing their rows' sums.
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &file), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(file, kAsFileBeforeChecks, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(file);
    selection_ = formula_test::MustCompile(
        "SELECT @Elements(Names) > 0 | Number > 1 | @Text(When) != \"\" | Subject = \"x\" | @IsResponseDoc");
  }

  // Opens the damaged file and reads the note every way a caller could; the number of
  // notes the search selected.
  int ReadEverything() {
    DBHANDLE db = NULLHANDLE;
    if (DbOpenByPath("rows.nsf", &db) != NOERROR) return 0;
    NOTEHANDLE note = NULLHANDLE;
    if (NoteOpenById(db, note_, 0, &note) == NOERROR) {
      ItemScan(note, TouchItem, nullptr);
      for (const char* name : kItemNames) ReadItem(note, name);
      NoteClose(note);
    }
    DHANDLE formula = NULLHANDLE;
    EXPECT_EQ(MemAlloc(0, static_cast<uint32_t>(selection_.size()), &formula), NOERROR);
    std::memcpy(MemLock(formula), selection_.data(), selection_.size());
    MemUnlock(formula);
    int selected = 0;
    DbSearch(db, formula, nullptr, SEARCH_SUMMARY, NOTE_CLASS_DOCUMENT, nullptr, TouchSummary, &selected, nullptr);
    MemFree(formula);
    DbClose(db);
    return selected;
  }

  static void ReadItem(NOTEHANDLE note, const char* name) {
    char text[128];
    EXPECT_LT(ItemGetText(note, name, text, sizeof text), sizeof text);
    EXPECT_LT(ItemConvertToText(note, name, text, sizeof text, ';'), sizeof text);
    double number = 0;
    ItemGetNumber(note, name, &number);
    TIMEDATE time;
    ItemGetTime(note, name, &time);
    const uint16_t count = ItemTextListCount(note, name);
    for (uint16_t i = 0; i < count && i < 4; ++i) ItemTextListEntryGet(note, name, i, text, sizeof text);
  }

  std::string File() const { return data_dir_.File("rows.nsf"); }

  NOTEID note_ = 0;
  Bytes selection_;
};

TEST_F(StoreDamageTest, ValuesReadAsAnotherTypeStayInsideTheirBytes) {
  ItemRows rows(File());
  const std::vector<Row> valid = rows.Read(note_);
  ASSERT_FALSE(valid.empty());
  ASSERT_EQ(ReadEverything(), 2);  // both documents, read whole
  for (const Row& row : valid) {
    for (uint16_t type : kReadTypes) {
      rows.Write(note_, {row.seq, type, row.value});
      ReadEverything();
    }
    rows.Write(note_, row);
  }
}

TEST_F(StoreDamageTest, CutAndChangedValuesStayInsideTheirBytes) {
  ItemRows rows(File());
  const std::vector<Row> valid = rows.Read(note_);
  for (const Row& row : valid) {
    auto store = [&](const Bytes& value) {
      rows.Write(note_, {row.seq, row.type, value});
      ReadEverything();
    };
    damage::ForEachTruncation(row.value, store);
    damage::ForEachMutation(row.value, store, 40, 0, static_cast<uint32_t>(row.seq));
    rows.Write(note_, row);
  }
}

}  // namespace
