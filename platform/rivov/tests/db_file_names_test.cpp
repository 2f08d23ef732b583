// Databases named beyond ASCII: the platform takes and gives their names in its own text
// (LMBCS) and names the files in UTF-8. Made, opened, found, listed, copied and deleted
// through the calls, and through the rivov tool as a user types the names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"
#include "tool_run.h"

using rivov::testkit::PlatformTest;
namespace fs = std::filesystem;

namespace {

// Names as a user types them (UTF-8): accents, CJK text (the second character's LMBCS
// form holds the byte of a backslash), blanks, and a folder of such a name.
const std::vector<std::string> kNames = {"biblioth\u00e8que.ntf", "\u65e5\u672c \u8868\u8a08.nsf",
                                         "with blanks.nsf", "\u00dcber Ordner/\u00e4 b.nsf"};

std::string ToLmbcs(const std::string& utf8) {
  char text[1024] = {};
  const uint32_t length =
      TextTranslate(TRANSLATE_UTF8_TO_LMBCS, utf8.data(), static_cast<uint32_t>(utf8.size()), text, sizeof text);
  return std::string(text, length);
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// The line of `text` that begins with `start`, or "".
std::string LineOf(const std::string& text, const std::string& start) {
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    if (text.compare(at, start.size(), start) == 0) return text.substr(at, end - at);
    at = end + 1;
  }
  return {};
}

class DbFileNamesTest : public PlatformTest {
 protected:
  // The $Path of every database the file search of the data directory finds.
  std::vector<std::string> ListedPaths() {
    DBHANDLE root = NULLHANDLE;
    EXPECT_EQ(DbOpenByPath("", &root), NOERROR);
    std::vector<std::string> paths;
    EXPECT_EQ(DbSearch(root, NULLHANDLE, nullptr, SEARCH_FILETYPE | SEARCH_SUMMARY,
                       FILE_CLASS_ANY_DATABASE | FILE_CLASS_RECURSE, nullptr,
                       [](void* context, const SEARCH_MATCH*, const void* summary) -> STATUS {
                         char path[DB_PATH_SIZE] = {};
                         SummaryValueGetText(summary, "$Path", path, sizeof path);
                         static_cast<std::vector<std::string>*>(context)->push_back(path);
                         return NOERROR;
                       },
                       &paths, nullptr),
              NOERROR);
    DbClose(root);
    return paths;
  }
  static bool Has(const std::vector<std::string>& list, const std::string& entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
  }
  ToolRun Rivov(const std::string& arguments) {
    return RunTool("./rivov " + arguments, data_dir_.path(), data_dir_.File("tool.err"));
  }
};

TEST_F(DbFileNamesTest, TheCallsTakeAndGiveNamesInTheirOwnText) {
  for (const std::string& name : kNames) {
    SCOPED_TRACE(name);
    const std::string lmbcs = ToLmbcs(name);
    ASSERT_EQ(DbCreateFile(lmbcs.c_str(), DBCLASS_NOTEFILE, 0), NOERROR);
    EXPECT_TRUE(fs::is_regular_file(fs::path(data_dir_.File(name))));

    DBHANDLE db = NULLHANDLE;
    ASSERT_EQ(DbOpenByPath(lmbcs.c_str(), &db), NOERROR);
    char canonical[DB_PATH_SIZE] = {}, expanded[DB_PATH_SIZE] = {};
    ASSERT_EQ(DbPathGet(db, canonical, expanded), NOERROR);
    EXPECT_EQ(canonical, lmbcs);
    EXPECT_EQ(expanded, ToLmbcs(data_dir_.File(name)));
    DBREPLICAINFO replica{};
    ASSERT_EQ(DbReplicationInfoGet(db, &replica), NOERROR);
    DBHANDLE root = NULLHANDLE;
    ASSERT_EQ(DbOpenByPath("", &root), NOERROR);
    char found[DB_PATH_SIZE] = {};
    EXPECT_EQ(DbPathByReplicaId(root, &replica.ID, found, sizeof found), NOERROR);
    EXPECT_EQ(found, lmbcs);
    DbClose(root);
    DbClose(db);

    EXPECT_TRUE(Has(ListedPaths(), lmbcs));
    // Beyond ASCII the raw UTF-8 bytes are other characters in the platform's text.
    if (lmbcs != name) EXPECT_EQ(DbOpenByPath(name.c_str(), &db), STATUS_FILE_NOT_FOUND);
    EXPECT_EQ(DbDelete(lmbcs.c_str()), NOERROR);
    EXPECT_FALSE(fs::exists(fs::path(data_dir_.File(name))));
    EXPECT_FALSE(Has(ListedPaths(), lmbcs));
  }
}

// Names a database cannot have, as the calls meet them (typed as UTF-8): control characters,
// in a folder or after the local server's "!!" too; names longer than the file system takes,
// as text, in accented letters, as a folder, or without room for SQLite's companion files,
// while a name within the limits is made. Nothing is made for a refused name.
TEST_F(DbFileNamesTest, NamesWithControlCharactersOrTooLongAreRefusedWithTheirReason) {
  const std::string accented = "\u00e9";
  auto repeated = [](const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
  };
  struct Case {
    std::string name;
    STATUS status;
  };
  const Case cases[] = {
      {"ctl\x01\x1B]0;TITLE\x07.nsf", STATUS_PATH_CONTROL_CHARACTER},
      {"two\nlines.nsf", STATUS_PATH_CONTROL_CHARACTER},
      {"tab\t/a.nsf", STATUS_PATH_CONTROL_CHARACTER},
      {"!!del\x7F.nsf", STATUS_PATH_CONTROL_CHARACTER},
      {"c1\u009B2J.nsf", STATUS_PATH_CONTROL_CHARACTER},
      {std::string(300, 'a') + ".nsf", STATUS_PATH_TOO_LONG},
      {repeated(accented, 200) + ".nsf", STATUS_PATH_TOO_LONG},
      {repeated(accented, 130) + "/a.nsf", STATUS_PATH_TOO_LONG},
      {std::string(250, 'a') + ".nsf", STATUS_PATH_TOO_LONG},
      {std::string(219, 'a') + ".nsf", NOERROR},
      {repeated(accented, 100) + ".nsf", NOERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 40));
    const std::string lmbcs = ToLmbcs(c.name);
    const std::vector<std::string> before = ListedPaths();
    EXPECT_EQ(DbCreateFile(lmbcs.c_str(), DBCLASS_NOTEFILE, 0), c.status);
    DBHANDLE db = NULLHANDLE;
    EXPECT_EQ(ERR(DbOpenByPath(lmbcs.c_str(), &db)), c.status);
    DbClose(db);
    if (c.status) {
      EXPECT_EQ(ERR(DbDelete(lmbcs.c_str())), c.status);
      EXPECT_EQ(ListedPaths(), before);
      EXPECT_EQ(std::distance(fs::directory_iterator(data_dir_.path()), fs::directory_iterator()),
                static_cast<long>(before.size()));
    } else {
      EXPECT_EQ(DbDelete(lmbcs.c_str()), NOERROR);
    }
  }
  char text[128] = {};
  StatusTextLoad(0, STATUS_PATH_CONTROL_CHARACTER, text, sizeof text);
  EXPECT_STREQ(text, "A file name cannot contain control characters");
}

// No name, or a folder's, is the folder: opened it holds no notes, and none is made there.
TEST_F(DbFileNamesTest, TheDataFolderIsNeverADatabase) {
  fs::create_directory(data_dir_.File("apps"));
  for (const char* name : {"", ".", "apps", "apps/"}) {
    SCOPED_TRACE(name);
    DBHANDLE db = NULLHANDLE;
    ASSERT_EQ(DbOpenByPath(name, &db), NOERROR);
    char info[DB_INFO_SIZE] = {};
    EXPECT_EQ(ERR(DbInfoGet(db, info, sizeof info)), STATUS_DB_IS_DIRECTORY);
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(ERR(NoteCreate(db, &note)), STATUS_DB_IS_DIRECTORY);
    DbClose(db);
    EXPECT_NE(DbCreateFile(name, DBCLASS_NOTEFILE, 1), NOERROR);
  }
  EXPECT_TRUE(fs::is_directory(data_dir_.File("apps")));
  EXPECT_TRUE(ListedPaths().empty());
}

TEST_F(DbFileNamesTest, TheToolMakesListsCopiesAndRemovesThemAsTyped) {
  for (const std::string& name : kNames) {
    SCOPED_TRACE(name);
    const std::string copy = "copy of " + fs::path(name).filename().string();
    ToolRun run = Rivov("create " + Quoted(name) + " 'Caf\u00e9 List'");
    ASSERT_EQ(run.code, 0) << run.Printed();
    EXPECT_EQ(run.out, "created " + name + "\n");
    EXPECT_TRUE(fs::is_regular_file(fs::path(data_dir_.File(name))));
    ASSERT_EQ(Rivov("add " + Quoted(name) + " form Main").code, 0);

    run = Rivov("copy " + Quoted(name) + " " + Quoted(copy));
    ASSERT_EQ(run.code, 0) << run.Printed();
    run = Rivov("list " + Quoted(copy));
    EXPECT_EQ(run.code, 0) << run.Printed();
    EXPECT_NE(run.out.find("Main"), std::string::npos) << run.out;
    run = Rivov("databases");
    EXPECT_EQ(run.code, 0) << run.Printed();
    EXPECT_NE(LineOf(run.out, name).find("Caf\u00e9 List"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(copy), std::string::npos) << run.out;

    for (const std::string& gone : {name, copy}) {
      run = Rivov("remove " + Quoted(gone));
      EXPECT_EQ(run.code, 0) << run.Printed();
      EXPECT_EQ(run.out, "removed " + gone + "\n");
      EXPECT_FALSE(fs::exists(fs::path(data_dir_.File(gone))));
    }
    run = Rivov("remove " + Quoted(name));
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "rivov: " + name + ": File does not exist (status 259)\n");
    EXPECT_EQ(Rivov("databases").out.find(name), std::string::npos);
  }
}

}  // namespace
