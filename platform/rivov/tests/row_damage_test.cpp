// Rows changed or removed inside a sound store: a flipped byte in an item value, a title, a
// name or a type, a note row's class, deleted flag or time, item rows gone. Every read of
// the note, every search and the store check report the damage and name the note. Damage
// to the file as a whole (a note gone, checks dropped, the header edited) is reported by
// the open or the search of every note, the check and the tool. Files written before rows
// had checks still open, and each note gets its checks at its next save.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data_dir.h"
#include "file_sql.h"
#include "files_before_checks.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"
#include "store/row_sum.h"
#include "tool_run.h"

namespace {

using rivov::testkit::PlatformTest;

// A change made straight in the file; ID stands for the damaged note's id.
struct RowDamage {
  const char* what;
  const char* sql;
};

const RowDamage kDamages[] = {
    {"a bit of an item value", "UPDATE items SET value = CAST('Bodx' AS BLOB) WHERE note = ID AND name = 'Body'"},
    {"a bit of the title", "UPDATE items SET value = CAST('Titme' AS BLOB) WHERE note = ID AND name = '$TITLE'"},
    {"a bit of an item name", "UPDATE items SET name = 'Subjecu' WHERE note = ID AND name = 'Subject'"},
    {"a text list's type", "UPDATE items SET type = 1280 WHERE note = ID AND name = 'Subject'"},
    {"the class emptied", "UPDATE notes SET class = 0 WHERE id = ID"},
    {"a class no note has", "UPDATE notes SET class = 3 WHERE id = ID"},
    {"another class", "UPDATE notes SET class = 4 WHERE id = ID"},
    {"the deleted flag, items kept", "UPDATE notes SET deleted = 1 WHERE id = ID"},
    {"the modified time", "UPDATE notes SET modified = modified - 1 WHERE id = ID"},
    {"the last item row", "DELETE FROM items WHERE note = ID AND seq = (SELECT max(seq) FROM items WHERE note = ID)"},
    {"every item row", "DELETE FROM items WHERE note = ID"},
};

// A change to the file as a whole, and a problem the check names.
struct FileDamage {
  const char* what;
  const char* sql;
  const char* problem;
};

const FileDamage kFileDamages[] = {
    {"a whole note", "DELETE FROM items WHERE note = ID; DELETE FROM notes WHERE id = ID",
     "note rows where its header counts"},
    {"the checksum columns", "ALTER TABLE items DROP COLUMN sum; ALTER TABLE notes DROP COLUMN sum",
     "schema: missing table items"},
    {"every column of the checks, the format left",
     "ALTER TABLE items DROP COLUMN sum; ALTER TABLE notes DROP COLUMN sum; ALTER TABLE notes DROP COLUMN items_sum;"
     "ALTER TABLE header DROP COLUMN sum",
     "schema: missing table header"},
    {"a far-future start of sums, the sums emptied",
     "INSERT OR REPLACE INTO header(key, value) VALUES ('sums_from', 9000000000000000000);"
     "UPDATE notes SET sum = NULL; UPDATE items SET sum = NULL",
     "header: sums_from: it has no checksum"},
    {"the title", "UPDATE header SET value = CAST('Hacked' AS BLOB) WHERE key = 'info'",
     "header: info: its checksum does not match its bytes"},
    {"the title's row", "DELETE FROM header WHERE key = 'info'", "header: info: it is missing"},
    {"the class", "UPDATE header SET value = value + 1 WHERE key = 'class'", "header: class: its checksum"},
    {"the options", "UPDATE header SET value = 1 WHERE key = 'options'", "header: options: its checksum"},
    {"the replica information", "UPDATE header SET value = zeroblob(length(value)) WHERE key = 'replica_info'",
     "header: replica_info: its checksum"},
    {"the count of notes", "UPDATE header SET value = value + 1 WHERE key = 'note_count'",
     "header: note_count: its checksum"},
};

class RowDamageTest : public PlatformTest {
 protected:
  // The rivov tool on the test's data directory.
  ToolRun Rivov(const std::string& arguments) {
    return RunTool("./rivov " + arguments, data_dir_.path(), data_dir_.File("tool.err"));
  }
  // A database of two documents; the id of the first.
  NOTEID MakeDatabase(const std::string& path) {
    DBHANDLE db = rivov::testkit::CreateDatabase(path);
    NOTEID first = 0;
    for (const char* title : {"Title", "Other"}) {
      NOTEHANDLE note = NULLHANDLE;
      EXPECT_EQ(NoteCreate(db, &note), NOERROR);
      EXPECT_EQ(ItemSetText(note, FIELD_TITLE, title, static_cast<uint16_t>(strlen(title))), NOERROR);
      EXPECT_EQ(ItemTextListCreate(note, "Subject", "Ann", ITEM_TEXT_NUL_TERMINATED), NOERROR);
      EXPECT_EQ(ItemTextListAppend(note, "Subject", "Bob", 3, 1), NOERROR);
      EXPECT_EQ(ItemSetText(note, "Body", "Body", 4), NOERROR);
      EXPECT_EQ(NoteSave(note, 0), NOERROR);
      if (!first) NoteHeaderGet(note, NOTE_FIELD_ID, &first);
      NoteClose(note);
    }
    DbClose(db);
    return first;
  }

  // Runs `sql` on the file, ID standing for the damaged note's id.
  void Run(const std::string& path, std::string sql, NOTEID id = 0) {
    for (size_t at; (at = sql.find("ID")) != std::string::npos;) sql.replace(at, 2, std::to_string(id));
    RunFileSql(data_dir_.File(path), sql);
  }
  int64_t Count(const std::string& path, const char* sql) { return FileSqlValue(data_dir_.File(path), sql); }

  static std::string CheckOutput(const std::string& path, STATUS expected) {
    std::string lines;
    EXPECT_EQ(DbCheck(path.c_str(), Collect, &lines), expected) << lines;
    return lines;
  }
  static void Collect(const char* line, void* context) {
    *static_cast<std::string*>(context) += line + std::string("\n");
  }
  static STATUS Ignore(void*, const SEARCH_MATCH*, const void*) { return NOERROR; }

  // Gives every note row of `path` the sum it had before rows kept item digests.
  void ResumNoteRows(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(data_dir_.File(path).c_str(), &db), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT id, unid, oid, class, flags, modified, added, deleted, parent FROM notes",
                                 -1, &rows, nullptr),
              SQLITE_OK);
    std::vector<std::pair<int64_t, int64_t>> sums;
    const auto blob = [rows](int column) {
      return std::span(static_cast<const uint8_t*>(sqlite3_column_blob(rows, column)),
                       static_cast<size_t>(sqlite3_column_bytes(rows, column)));
    };
    while (sqlite3_step(rows) == SQLITE_ROW) {
      rivov::NoteRowColumns row;
      row.id = sqlite3_column_int64(rows, 0);
      row.unid = blob(1);
      row.oid = blob(2);
      row.note_class = sqlite3_column_int64(rows, 3);
      row.flags = sqlite3_column_int64(rows, 4);
      row.modified = sqlite3_column_int64(rows, 5);
      row.added = sqlite3_column_int64(rows, 6);
      row.deleted = sqlite3_column_int64(rows, 7);
      row.has_parent = sqlite3_column_type(rows, 8) != SQLITE_NULL;
      row.parent = blob(8);
      sums.emplace_back(row.id, rivov::NoteRowSum(row));
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    for (const auto& [id, sum] : sums)
      Run(path, "UPDATE notes SET sum = " + std::to_string(sum) + " WHERE id = ID", static_cast<NOTEID>(id));
  }

  static STATUS OpenAndClose(DBHANDLE db, NOTEID id) {
    NOTEHANDLE note = NULLHANDLE;
    const STATUS status = NoteOpenById(db, id, 0, &note);
    if (!status) NoteClose(note);
    return status;
  }
};

TEST_F(RowDamageTest, EveryReadTheCheckAndTheToolNameTheDamagedNote) {
  int n = 0;
  for (const RowDamage& damage : kDamages) {
    SCOPED_TRACE(damage.what);
    const std::string path = "rows" + std::to_string(n++) + ".nsf";
    const NOTEID id = MakeDatabase(path);
    Run(path, damage.sql, id);
    DBHANDLE db = NULLHANDLE;
    ASSERT_EQ(DbOpenByPath(path.c_str(), &db), NOERROR);
    EXPECT_EQ(OpenAndClose(db, id), STATUS_DB_DAMAGED);
    char where[DB_PATH_SIZE] = {};
    NOTEID damaged = 0;
    EXPECT_EQ(DbDamageWhere(where, sizeof where, &damaged), 1);
    EXPECT_EQ(damaged, id);
    EXPECT_NE(std::string(where).find(path), std::string::npos) << where;
    EXPECT_EQ(DbSearch(db, NULLHANDLE, nullptr, SEARCH_SUMMARY, NOTE_CLASS_ALL, nullptr, Ignore, nullptr, nullptr),
              STATUS_DB_DAMAGED);
    DbClose(db);
    EXPECT_NE(CheckOutput(path, STATUS_DB_DAMAGED).find("note " + NoteIdText(id) + ": "), std::string::npos);
    const ToolRun list = Rivov("list " + path);
    EXPECT_EQ(list.code, 1);
    EXPECT_NE(list.Printed().find(path + ": note " + NoteIdText(id) + ": "), std::string::npos) << list.Printed();
    const ToolRun check = Rivov("check " + path);
    EXPECT_EQ(check.code, 1);
    EXPECT_NE(check.Printed().find(NoteIdText(id)), std::string::npos) << check.Printed();
  }
}

// The open and a search of every note, the check and the tool report damage to the file
// as a whole; the check names the problem.
TEST_F(RowDamageTest, DamageToTheWholeFileIsReportedNeverReadAsSound) {
  int n = 0;
  for (const FileDamage& damage : kFileDamages) {
    SCOPED_TRACE(damage.what);
    const std::string path = "file" + std::to_string(n++) + ".nsf";
    const NOTEID id = MakeDatabase(path);
    Run(path, damage.sql, id);
    DBHANDLE db = NULLHANDLE;
    STATUS status = DbOpenByPath(path.c_str(), &db);
    if (!status) {
      status = DbSearch(db, NULLHANDLE, nullptr, 0, NOTE_CLASS_ALL, nullptr, Ignore, nullptr, nullptr);
      DbClose(db);
    }
    EXPECT_EQ(ERR(status), STATUS_DB_DAMAGED);
    const std::string problems = CheckOutput(path, STATUS_DB_DAMAGED);
    EXPECT_NE(problems.find(damage.problem), std::string::npos) << problems;
    const ToolRun list = Rivov("list " + path);
    EXPECT_EQ(list.code, 1) << list.Printed();
    EXPECT_NE(list.Printed().find("Database is damaged"), std::string::npos) << list.Printed();
    const ToolRun check = Rivov("check " + path);
    EXPECT_EQ(check.code, 1);
    EXPECT_NE(check.Printed().find(damage.problem), std::string::npos) << check.Printed();
  }
}

TEST_F(RowDamageTest, FilesWithoutSumsOpenAndEachNoteGetsOneAtItsNextSave) {
  const NOTEID first = MakeDatabase("old.nsf");
  Run("old.nsf", kAsFileBeforeChecks);
  EXPECT_NE(CheckOutput("old.nsf", NOERROR).find("written before rows had checksums"), std::string::npos);
  const ToolRun check = Rivov("check old.nsf");
  EXPECT_EQ(check.code, 0) << check.Printed();
  EXPECT_NE(check.Printed().find("written before rows had checksums"), std::string::npos) << check.Printed();

  DBHANDLE db = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("old.nsf", &db), NOERROR);
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(db, first, 0, &note), NOERROR);
  EXPECT_EQ(ItemSetText(note, "Body", "Saved", 5), NOERROR);
  EXPECT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  DbClose(db);
  // Only the saved note was written again.
  EXPECT_EQ(Count("old.nsf", "SELECT count(*) FROM notes WHERE sum IS NULL"), 1);
  const std::string unsummed_items = "SELECT count(*) FROM items WHERE sum IS NULL AND note = ";
  EXPECT_EQ(Count("old.nsf", (unsummed_items + std::to_string(first)).c_str()), 0);
  EXPECT_GT(Count("old.nsf", (unsummed_items + std::to_string(first + 4)).c_str()), 0);
  EXPECT_NE(CheckOutput("old.nsf", NOERROR).find("notes: 1 written before rows had checksums"), std::string::npos);

  // A row without a sum is still checked for what a sum cannot show; the saved one by its sum.
  Run("old.nsf",
      "UPDATE notes SET class = 0 WHERE sum IS NULL;"
      "UPDATE items SET value = CAST('Savee' AS BLOB) WHERE note = ID AND name = 'Body'",
      first);
  ASSERT_EQ(DbOpenByPath("old.nsf", &db), NOERROR);
  EXPECT_EQ(OpenAndClose(db, first), STATUS_DB_DAMAGED);
  EXPECT_EQ(OpenAndClose(db, first + 4), STATUS_DB_DAMAGED);
  DbClose(db);
  const std::string problems = CheckOutput("old.nsf", STATUS_DB_DAMAGED);
  EXPECT_NE(problems.find(NoteIdText(first) + ": its checksum"), std::string::npos) << problems;
  EXPECT_NE(problems.find(NoteIdText(first + 4) + ": its class"), std::string::npos) << problems;
}

// A file whose rows have sums but whose notes keep no digest of their items (as written
// before digests): it reads as it is; its first write gives it every check, and from then
// on a note gone from it is found.
TEST_F(RowDamageTest, FilesWithSumsOnlyGetEveryCheckAtTheirFirstWrite) {
  const NOTEID first = MakeDatabase("sums.nsf");
  Run("sums.nsf",
      "ALTER TABLE notes DROP COLUMN items_sum; ALTER TABLE header DROP COLUMN sum;"
      "ALTER TABLE objects DROP COLUMN sum; UPDATE header SET value = 1 WHERE key = 'format';"
      "DELETE FROM header WHERE key IN ('note_count', 'note_digest')");
  ResumNoteRows("sums.nsf");
  EXPECT_EQ(CheckOutput("sums.nsf", NOERROR), "");
  DBHANDLE db = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("sums.nsf", &db), NOERROR);
  EXPECT_EQ(OpenAndClose(db, first), NOERROR);
  EXPECT_EQ(DbSearch(db, NULLHANDLE, nullptr, 0, NOTE_CLASS_ALL, nullptr, Ignore, nullptr, nullptr), NOERROR);
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(db, first, 0, &note), NOERROR);
  EXPECT_EQ(ItemSetText(note, "Body", "Saved", 5), NOERROR);
  EXPECT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  DbClose(db);
  EXPECT_EQ(Count("sums.nsf", "SELECT value FROM header WHERE key = 'format'"), 3);
  EXPECT_EQ(Count("sums.nsf", "SELECT count(*) FROM notes WHERE items_sum IS NULL"), 1);
  EXPECT_EQ(CheckOutput("sums.nsf", NOERROR), "");

  Run("sums.nsf", "DELETE FROM items WHERE note = ID; DELETE FROM notes WHERE id = ID", first + 4);
  ASSERT_EQ(DbOpenByPath("sums.nsf", &db), NOERROR);
  EXPECT_EQ(DbSearch(db, NULLHANDLE, nullptr, 0, NOTE_CLASS_ALL, nullptr, Ignore, nullptr, nullptr),
            STATUS_DB_DAMAGED);
  DbClose(db);
  CheckOutput("sums.nsf", STATUS_DB_DAMAGED);
}

// A save leaves rows that already hold what it writes, and writes again every other row:
// rows damaged after the note was opened, changed rows, and none past the last item.
TEST_F(RowDamageTest, ASaveWritesAgainEveryRowThatDiffers) {
  const NOTEID first = MakeDatabase("saved.nsf");
  const std::string countItems = "SELECT count(*) FROM items WHERE note = " + std::to_string(first);
  const int64_t itemsBefore = Count("saved.nsf", countItems.c_str());
  DBHANDLE db = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("saved.nsf", &db), NOERROR);
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(db, first, 0, &note), NOERROR);
  Run("saved.nsf",
      "UPDATE items SET sum = sum + 1 WHERE note = ID AND name = 'Subject';"
      "UPDATE items SET value = CAST('Bodx' AS BLOB) WHERE note = ID AND name = 'Body'",
      first);
  EXPECT_EQ(ItemDelete(note, FIELD_TITLE, static_cast<uint16_t>(strlen(FIELD_TITLE))), NOERROR);
  EXPECT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  EXPECT_EQ(OpenAndClose(db, first), NOERROR);
  ASSERT_EQ(NoteOpenById(db, first, 0, &note), NOERROR);
  char body[16] = {};
  ItemGetText(note, "Body", body, sizeof body);
  EXPECT_STREQ(body, "Body");
  EXPECT_EQ(ItemInfo(note, FIELD_TITLE, static_cast<uint16_t>(strlen(FIELD_TITLE)), nullptr, nullptr, nullptr, nullptr),
            STATUS_ITEM_NOT_FOUND);
  NoteClose(note);
  DbClose(db);
  EXPECT_EQ(Count("saved.nsf", countItems.c_str()), itemsBefore - 1);
  CheckOutput("saved.nsf", NOERROR);
}

// The look-up of a special note reads the rows of its class: the note's own damaged row is
// reported, a damaged note of another class is left to the reads that meet it.
TEST_F(RowDamageTest, SpecialNoteLookUpsCheckTheRowsTheyRead) {
  const NOTEID document = MakeDatabase("icon.nsf");
  DBHANDLE db = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("icon.nsf", &db), NOERROR);
  const NOTEID icon = rivov::testkit::AddIconNote(db, "Title\n\n\n");
  DbClose(db);
  Run("icon.nsf", "UPDATE notes SET class = 4 WHERE id = ID", document);
  ASSERT_EQ(DbOpenByPath("icon.nsf", &db), NOERROR);
  NOTEID found = 0;
  ASSERT_EQ(SpecialNoteIdGet(db, NOTE_CLASS_DEFAULT | NOTE_CLASS_ICON, &found), NOERROR);
  EXPECT_EQ(found, icon);
  DbClose(db);

  Run("icon.nsf", "UPDATE notes SET modified = modified - 1 WHERE id = ID", icon);
  ASSERT_EQ(DbOpenByPath("icon.nsf", &db), NOERROR);
  EXPECT_EQ(SpecialNoteIdGet(db, NOTE_CLASS_DEFAULT | NOTE_CLASS_ICON, &found), STATUS_DB_DAMAGED);
  char where[DB_PATH_SIZE] = {};
  NOTEID damaged = 0;
  EXPECT_EQ(DbDamageWhere(where, sizeof where, &damaged), 1);
  EXPECT_EQ(damaged, icon);
  DbClose(db);
}

// A count reads the rows of its classes only: their damage is its status, a damaged note
// of another class is not met.
TEST_F(RowDamageTest, NoteCountsCheckTheRowsTheyCount) {
  const NOTEID document = MakeDatabase("count.nsf");
  DBHANDLE db = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("count.nsf", &db), NOERROR);
  rivov::testkit::AddDesignNote(db, NOTE_CLASS_FORM, "Form");
  DbClose(db);
  Run("count.nsf", "UPDATE notes SET modified = modified - 1 WHERE id = ID", document);
  ASSERT_EQ(DbOpenByPath("count.nsf", &db), NOERROR);
  uint32_t count = 0;
  EXPECT_EQ(DbNoteCount(db, NOTE_CLASS_FORM, &count), NOERROR);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(DbNoteCount(db, NOTE_CLASS_DOCUMENT, &count), STATUS_DB_DAMAGED);
  EXPECT_EQ(count, 0u);
  char where[DB_PATH_SIZE] = {};
  NOTEID damaged = 0;
  EXPECT_EQ(DbDamageWhere(where, sizeof where, &damaged), 1);
  EXPECT_EQ(damaged, document);
  DbClose(db);
}

TEST_F(RowDamageTest, ValuesTheChecksWouldRefuseAreNeverWritten) {
  DBHANDLE db = rivov::testkit::CreateDatabase("refused.nsf");
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteCreate(db, &note), NOERROR);
  const uint16_t no_class = 0;
  ASSERT_EQ(NoteHeaderSet(note, NOTE_FIELD_CLASS, &no_class), NOERROR);
  EXPECT_EQ(NoteSave(note, 0), STATUS_ARGUMENT_INVALID);
  const uint16_t document = NOTE_CLASS_DOCUMENT;
  ASSERT_EQ(NoteHeaderSet(note, NOTE_FIELD_CLASS, &document), NOERROR);
  const uint8_t short_number[4] = {};
  ASSERT_EQ(ItemAppend(note, 0, "Number", 6, TYPE_NUMBER, short_number, sizeof short_number), NOERROR);
  EXPECT_EQ(NoteSave(note, 0), STATUS_VALUE_DAMAGED);
  NoteClose(note);
  DbClose(db);
  EXPECT_EQ(Count("refused.nsf", "SELECT count(*) FROM notes"), 0);
}

}  // namespace
