// Objects changed, cut or removed in the file: an attachment's object and an agent's run
// data. The read of the object, the extraction of the attachment and the store check
// answer damage and name the database, the note and the attachment; nothing reads as
// sound. Files written before objects had checksums open as they are and get them at
// their first write; notes copied to another database take their objects with them.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "data_dir.h"
#include "file_sql.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"
#include "store/row_sum.h"
#include "tool_run.h"

namespace {

using rivov::testkit::PlatformTest;

// Attaches a short text through the API, changes the database file with plain SQL, and then looks
// at it from two sides: the API in this process and the rivov tool with its exit code and output.
// Making and extracting an attachment each open and close the database themselves, so an
// extraction meets the file as the SQL left it; the note id is what links the two. The tests first
// show that a file is sound and only then damage it, so that a later failure can come from nothing
// but the SQL.
constexpr char kContent[] = "attached bytes";
constexpr char kStoredName[] = "report.txt";

class ObjectDamageTest : public PlatformTest {
 protected:
  ToolRun Rivov(const std::string& arguments) {
    return RunTool("./rivov " + arguments, data_dir_.path(), data_dir_.File("tool.err"));
  }

  // A database holding one document with kContent attached as kStoredName; its id.
  NOTEID MakeAttachment(const std::string& path) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before it is attached. The text is written without its terminating zero, 14 bytes in all.
    std::ofstream(data_dir_.File("source.txt"), std::ios::binary) << kContent;
    DBHANDLE db = NULLHANDLE;
    EXPECT_EQ(DbCreateFile(path.c_str(), DBCLASS_NOTEFILE, 0), NOERROR);
    EXPECT_EQ(DbOpenByPath(path.c_str(), &db), NOERROR);
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db, &note), NOERROR);
    EXPECT_EQ(ItemSetText(note, "Subject", "With a file", 11), NOERROR);
    // Stored without compression, the object holds exactly the bytes of the file. The SQL damage
    // relies on that when it replaces or cuts them.
    EXPECT_EQ(NoteAttachFile(note, ATTACH_ITEM_NAME, 5, data_dir_.File("source.txt").c_str(), kStoredName,
                             FILE_COMPRESS_NONE),
              NOERROR);
    const NOTEID id = rivov::testkit::SaveAndClose(note);
    DbClose(db);
    return id;
  }

  // Extracts the attachment of note `id` of `path` to "out.txt": the status, and the file.
  STATUS Extract(const std::string& path, NOTEID id, std::string* extracted = nullptr) {
    DBHANDLE db = NULLHANDLE;
    // Nothing is open yet at this point, so this failure may return at once. The later ones must
    // run on to the closes below.
    if (STATUS status = DbOpenByPath(path.c_str(), &db)) return status;
    NOTEHANDLE note = NULLHANDLE;
    STATUS status = NoteOpenById(db, id, 0, &note);
    BLOCKID item{};
    // Each step runs only if the one before succeeded, so the first failure is the status
    // returned, after the note and the database are closed.
    if (!status) status = ItemInfo(note, ATTACH_ITEM_NAME, 5, &item, nullptr, nullptr, nullptr);
    if (!status) status = AttachmentExtract(note, item, data_dir_.File("out.txt").c_str());
    if (note) NoteClose(note);
    DbClose(db);
    // The caller's string is left alone unless the extraction succeeded.
    if (!status && extracted) {
      std::ifstream in(data_dir_.File("out.txt"), std::ios::binary);
      extracted->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return status;
  }

  void Run(const std::string& path, const std::string& sql) { RunFileSql(data_dir_.File(path), sql); }
  int64_t Count(const std::string& path, const char* sql) { return FileSqlValue(data_dir_.File(path), sql); }
};

struct ObjectDamage {
  const char* what;
  const char* sql;
  const char* problem;  // what the check says after the note and the attachment
};

// Other tests take rows by position, the first for changed bytes and the last for a missing
// object, so the order matters. The statements have no condition and hit every object in the file.
// The first swaps one letter and keeps the length of 14, so only the checksum can show it; the
// second leaves 5 bytes of the 14.
const ObjectDamage kDamages[] = {
    {"a changed byte", "UPDATE objects SET data = CAST('attachXd bytes' AS BLOB)",
     "its bytes do not match its checksum"},
    {"the object cut short", "UPDATE objects SET data = substr(data, 1, 5)", "its bytes do not match its checksum"},
    {"the object's row deleted", "DELETE FROM objects", "it is missing"},
};

TEST_F(ObjectDamageTest, ADamagedAttachmentIsNamedByExtractionAndByTheCheck) {
  for (const ObjectDamage& damage : kDamages) {
    SCOPED_TRACE(damage.what);
    const NOTEID id = MakeAttachment("damaged.nsf");
    std::string extracted;
    ASSERT_EQ(Extract("damaged.nsf", id, &extracted), NOERROR);
    ASSERT_EQ(extracted, kContent);
    Run("damaged.nsf", damage.sql);

    // Removes the file left by the sound extraction; otherwise the check below would find it and
    // could not tell that the failed extraction wrote none.
    std::filesystem::remove(data_dir_.File("out.txt"));
    EXPECT_EQ(Extract("damaged.nsf", id), STATUS_DB_DAMAGED);
    EXPECT_FALSE(std::filesystem::exists(data_dir_.File("out.txt")));
    char path[DB_PATH_SIZE] = {}, part[64] = {};
    NOTEID where = 0;
    // Asks for the place of the damage that the extraction just met. The answer outlives the
    // database handle, which Extract has closed by now.
    ASSERT_EQ(DbDamageWhereExt(path, sizeof path, &where, part, sizeof part), 1);
    EXPECT_NE(std::string(path).find("damaged.nsf"), std::string::npos) << path;
    EXPECT_EQ(where, id);
    EXPECT_STREQ(part, "attachment \"report.txt\"");

    const ToolRun check = Rivov("check damaged.nsf");
    EXPECT_EQ(check.code, 1) << check.Printed();
    // The expected text stops before the object's number, which this test does not know. The
    // problem is therefore looked for separately.
    EXPECT_NE(check.out.find("objects: note " + NoteIdText(id) + ": attachment \"report.txt\" (object "),
              std::string::npos)
        << check.Printed();
    EXPECT_NE(check.out.find(damage.problem), std::string::npos) << check.Printed();
    // The next round creates a database of the same name.
    ASSERT_EQ(DbDelete("damaged.nsf"), NOERROR);
  }
}

// An agent's run data: an object named by $AssistRunInfo, not by a file item.
TEST_F(ObjectDamageTest, DamagedRunDataIsDamageToItsReadAndToTheCheck) {
  DBHANDLE db = NULLHANDLE;
  ASSERT_EQ(DbCreateFile("agents.nsf", DBCLASS_NOTEFILE, 0), NOERROR);
  ASSERT_EQ(DbOpenByPath("agents.nsf", &db), NOERROR);
  uint32_t object = 0;
  const char run_data[] = "run data bytes";
  // The size includes the terminating zero, so the object is 15 bytes long.
  ASSERT_EQ(DbObjectCreate(db, run_data, sizeof run_data, &object), NOERROR);
  NOTEHANDLE agent = NULLHANDLE;
  ASSERT_EQ(NoteCreate(db, &agent), NOERROR);
  const uint16_t filter = NOTE_CLASS_FILTER;
  ASSERT_EQ(NoteHeaderSet(agent, NOTE_FIELD_CLASS, &filter), NOERROR);
  // The descriptor ties the note to the object by its number. No file item is involved, so there
  // is no attachment name for the check to print.
  ODS_OBJECT_DESCRIPTOR_RECORD descriptor{AGENT_RUN_OBJECT_TYPE, object};
  ASSERT_EQ(ItemAppend(agent, 0, FIELD_ASSIST_RUN_INFO, sizeof FIELD_ASSIST_RUN_INFO - 1, TYPE_OBJECT, &descriptor,
                       sizeof descriptor),
            NOERROR);
  const NOTEID id = rivov::testkit::SaveAndClose(agent);
  // The tool finds nothing wrong before the change, so the object and its descriptor are accepted
  // as they were made.
  EXPECT_EQ(Rivov("check agents.nsf").code, 0);

  // The database is still open in this process while the file changes, and the next read through
  // that handle must meet the damage. The new value differs in its last letter and is 14 bytes
  // long, without the zero.
  Run("agents.nsf", "UPDATE objects SET data = CAST('run data bytez' AS BLOB)");
  DHANDLE block = NULLHANDLE;
  EXPECT_EQ(DbObjectRead(db, object, 0, OBJECT_READ_ALL, &block), STATUS_DB_DAMAGED);
  DbClose(db);
  const ToolRun check = Rivov("check agents.nsf");
  EXPECT_EQ(check.code, 1) << check.Printed();
  EXPECT_NE(check.out.find("objects: note " + NoteIdText(id) + ": object " + std::to_string(object) +
                           ": its bytes do not match its checksum"),
            std::string::npos)
      << check.Printed();
}

TEST_F(ObjectDamageTest, FilesWithoutObjectSumsOpenAndGetThemAtTheirFirstWrite) {
  const NOTEID id = MakeAttachment("old.nsf");
  // The header row carries a checksum of its own, so changing the format to 2 takes a matching
  // sum. With the old sum the row itself would not fit its value.
  const int64_t format_sum = rivov::HeaderIntSum("format", 2);
  // Turns a new file into one of the earlier format by dropping the column of object checksums and
  // setting the format number back.
  Run("old.nsf", "ALTER TABLE objects DROP COLUMN sum; UPDATE header SET value = 2, sum = " +
                     std::to_string(format_sum) + " WHERE key = 'format'");
  std::string extracted;
  // Without checksums the object is still read and extracted whole; reading alone does not bring
  // the file up to date, as the check below shows.
  EXPECT_EQ(Extract("old.nsf", id, &extracted), NOERROR);
  EXPECT_EQ(extracted, kContent);
  const ToolRun before = Rivov("check old.nsf");
  EXPECT_EQ(before.code, 0) << before.Printed();
  EXPECT_NE(before.out.find("written before objects had checksums"), std::string::npos) << before.Printed();

  DBHANDLE db = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("old.nsf", &db), NOERROR);
  NOTEHANDLE note = NULLHANDLE;
  // The first write is an empty note that has nothing to do with the attachment. The existing
  // object must get its checksum all the same.
  ASSERT_EQ(NoteCreate(db, &note), NOERROR);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  DbClose(db);
  EXPECT_EQ(Count("old.nsf", "SELECT value FROM header WHERE key = 'format'"), 3);
  // The query also needs the column to be there again, since it was dropped above.
  EXPECT_EQ(Count("old.nsf", "SELECT count(*) FROM objects WHERE sum IS NULL"), 0);
  const ToolRun after = Rivov("check old.nsf");
  EXPECT_EQ(after.code, 0) << after.Printed();
  // Compares the whole output, so the remark about the missing checksums must be gone as well.
  EXPECT_EQ(after.out, "old.nsf: no damage found\n");

  // The same damage that any new file would report is now found here too, which shows that the
  // added checksums are used.
  Run("old.nsf", kDamages[0].sql);
  EXPECT_EQ(Extract("old.nsf", id), STATUS_DB_DAMAGED);
  EXPECT_EQ(Rivov("check old.nsf").code, 1);
}

// A copy made by the tool, and a note re-pointed at another database and saved: each copy
// extracts the file, and stays whole when the original goes. A damaged original is named.
TEST_F(ObjectDamageTest, CopiesTakeTheirAttachmentsWithThem) {
  const NOTEID id = MakeAttachment("original.nsf");
  // Another object first in the target, so a copy naming the original's id would be wrong.
  DBHANDLE other = NULLHANDLE;
  ASSERT_EQ(DbCreateFile("other.nsf", DBCLASS_NOTEFILE, 0), NOERROR);
  ASSERT_EQ(DbOpenByPath("other.nsf", &other), NOERROR);
  NOTEHANDLE decoy = NULLHANDLE;
  ASSERT_EQ(NoteCreate(other, &decoy), NOERROR);
  std::ofstream(data_dir_.File("decoy.txt"), std::ios::binary) << "not the report";
  ASSERT_EQ(NoteAttachFile(decoy, ATTACH_ITEM_NAME, 5, data_dir_.File("decoy.txt").c_str(), "decoy.txt",
                           FILE_COMPRESS_NONE),
            NOERROR);
  ASSERT_EQ(NoteSave(decoy, 0), NOERROR);
  NoteClose(decoy);

  DBHANDLE original = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("original.nsf", &original), NOERROR);
  NOTEHANDLE moved = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(original, id, 0, &moved), NOERROR);
  // Re-points the open note at the other database, so the save that follows stores it there
  // together with its object.
  ASSERT_EQ(NoteHeaderSet(moved, NOTE_FIELD_DB, &other), NOERROR);
  const NOTEID moved_id = rivov::testkit::SaveAndClose(moved);
  DbClose(original);
  DbClose(other);
  const ToolRun copy = Rivov("copy original.nsf copy.nsf");
  ASSERT_EQ(copy.code, 0) << copy.Printed();

  // The source goes before either copy is read, so a copy that still leaned on it would fail to
  // extract.
  ASSERT_EQ(DbDelete("original.nsf"), NOERROR);
  // The note saved into other.nsf is looked up by the id it got there, while the tool's copy keeps
  // the note's id from the original.
  for (const auto& [path, note] : {std::pair<std::string, NOTEID>{"other.nsf", moved_id}, {"copy.nsf", id}}) {
    SCOPED_TRACE(path);
    std::string extracted;
    EXPECT_EQ(Extract(path, note, &extracted), NOERROR);
    EXPECT_EQ(extracted, kContent);
    const ToolRun check = Rivov("check " + path);
    EXPECT_EQ(check.code, 0) << check.Printed();
  }

  // Deletes the object's row from the copy, which becomes the damaged source of the next copy. The
  // tool must refuse it and name both the database and the note.
  Run("copy.nsf", kDamages[2].sql);
  const ToolRun refused = Rivov("copy copy.nsf again.nsf");
  EXPECT_EQ(refused.code, 1) << refused.Printed();
  EXPECT_NE(refused.err.find("copy.nsf"), std::string::npos) << refused.Printed();
  EXPECT_NE(refused.err.find("note " + NoteIdText(id)), std::string::npos) << refused.Printed();
  EXPECT_NE(DbDelete("again.nsf"), NOERROR) << "a failed copy left its database";
}

}  // namespace
