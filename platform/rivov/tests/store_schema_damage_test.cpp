// Damage inside a database's store that leaves its pages sound: a changed byte in the
// schema text, and a note row whose class was emptied. Opens and searches answer 4201
// instead of going on without the damaged part, and the check names what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data_dir.h"
#include "file_sql.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"
#include "tool_run.h"

namespace {

using rivov::testkit::PlatformTest;

class StoreSchemaDamageTest : public PlatformTest {
 protected:
  // A database with one document, closed; the id of the document.
  NOTEID MakeDatabase(const std::string& path) {
    DBHANDLE db = rivov::testkit::CreateDatabase(path);
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db, &note), NOERROR);
    EXPECT_EQ(ItemSetText(note, "Subject", "kept", 4), NOERROR);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    DbClose(db);
    return id;
  }
  // Runs `sql` straight on the file, as another program could.
  void Damage(const std::string& path, const std::string& sql) { RunFileSql(data_dir_.File(path), sql); }
  std::vector<std::string> Check(const std::string& path, STATUS expected) {
    std::vector<std::string> problems;
    EXPECT_EQ(DbCheck(path.c_str(), Collect, &problems), expected);
    return problems;
  }
  static void Collect(const char* problem, void* context) {
    static_cast<std::vector<std::string>*>(context)->push_back(problem);
  }
  static STATUS Count(void* context, const SEARCH_MATCH*, const void*) {
    ++*static_cast<int*>(context);
    return NOERROR;
  }
};

TEST_F(StoreSchemaDamageTest, WholeStoreChecksClean) {
  MakeDatabase("whole.nsf");
  EXPECT_TRUE(Check("whole.nsf", NOERROR).empty());
  EXPECT_EQ(DbCheck("missing.nsf", nullptr, nullptr), STATUS_FILE_NOT_FOUND);
}

TEST_F(StoreSchemaDamageTest, ChangedSchemaTextIsRefusedOnOpen) {
  MakeDatabase("schema.nsf");
  // One byte of the items table's text: still a schema SQLite reads, not the platform's.
  Damage("schema.nsf",
         "PRAGMA writable_schema = ON;"
         "UPDATE sqlite_schema SET sql = replace(sql, 'value BLOB', 'value BLOC') WHERE name = 'items';");
  DBHANDLE db = NULLHANDLE;
  EXPECT_EQ(DbOpenByPath("schema.nsf", &db), STATUS_DB_DAMAGED);
  const std::vector<std::string> problems = Check("schema.nsf", STATUS_DB_DAMAGED);
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems[0].find("schema: "), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("items"), std::string::npos) << problems[0];
}

TEST_F(StoreSchemaDamageTest, UnreadableNoteRowIsMetNotSkipped) {
  const NOTEID id = MakeDatabase("row.nsf");
  Damage("row.nsf", "UPDATE notes SET class = '' WHERE id = " + std::to_string(id));
  DBHANDLE db = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("row.nsf", &db), NOERROR);
  NOTEHANDLE note = NULLHANDLE;
  EXPECT_EQ(NoteOpenById(db, id, 0, &note), STATUS_DB_DAMAGED);
  int found = 0;
  EXPECT_EQ(DbSearch(db, NULLHANDLE, nullptr, 0, NOTE_CLASS_DOCUMENT, nullptr, Count, &found, nullptr),
            STATUS_DB_DAMAGED);
  DbClose(db);
  const std::vector<std::string> problems = Check("row.nsf", STATUS_DB_DAMAGED);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "notes: note row " + std::to_string(id) + " cannot be read");
}

TEST_F(StoreSchemaDamageTest, ToolChecksAndNamesTheDamage) {
  const NOTEID id = MakeDatabase("tool.nsf");
  ToolRun output = RunTool("./rivov check tool.nsf", data_dir_.path(), data_dir_.File("tool.err"));
  EXPECT_EQ(output.code, 0) << output.Printed();
  Damage("tool.nsf", "UPDATE notes SET class = '' WHERE id = " + std::to_string(id));
  output = RunTool("./rivov check tool.nsf", data_dir_.path(), data_dir_.File("tool.err"));
  EXPECT_EQ(output.code, 1);
  EXPECT_NE(output.Printed().find("note row " + std::to_string(id) + " cannot be read"), std::string::npos)
      << output.Printed();
}

}  // namespace
