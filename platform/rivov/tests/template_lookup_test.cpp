// The template look-up: the data directory first, then the suite's templates folder beside
// the platform library's (a build tree's "templates" here); a name with a folder is taken
// as it is; a template found nowhere is kept, with the folders searched, until a later
// look-up finds one. A database is made from a template that lies only in the templates
// folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data_dir.h"
#include "fixture_library.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

using namespace rivov::testkit;
namespace fs = std::filesystem;

namespace {

// The build tree's templates folder, beside the folder of the platform library.
fs::path TemplatesFolder() { return fs::path(ProgramFolder()).parent_path() / "templates"; }

class TemplateLookupTest : public PlatformTest {
 protected:
  void SetUp() override {
    fs::create_directories(TemplatesFolder());
    installed_ = TemplatesFolder() / ("LookupProbe" + std::to_string(getpid()) + ".ntf");
    DBHANDLE templ = CreateDatabase(installed_.string());
    AddIconNote(templ, "Probe Template\n\nKRVProbe\n");
    AddDesignNote(templ, NOTE_CLASS_FORM, "Probe");
    DbClose(templ);
  }
  void TearDown() override { fs::remove(installed_); }

  struct Found {
    STATUS status;
    std::string path;
  };
  static Found Find(const std::string& name) {
    char path[DB_PATH_SIZE] = {};
    const STATUS status = DbTemplateFind(name.c_str(), path, sizeof path);
    return {status, path};
  }
  static bool Missing(std::string* name, std::string* folders) {
    char nameText[DB_PATH_SIZE] = {}, folderText[1024] = {};
    const bool missing = DbTemplateMissingWhere(nameText, sizeof nameText, folderText, sizeof folderText) != 0;
    *name = nameText;
    *folders = folderText;
    return missing;
  }

  fs::path installed_;  // a template only the templates folder holds
};

TEST_F(TemplateLookupTest, TheDataDirectoryFirstThenTheTemplatesFolder) {
  const std::string bare = installed_.filename().string();
  std::string lower = bare;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  DbClose(CreateDatabase("local.ntf"));
  fs::create_directories(data_dir_.File("apps"));
  const struct {
    std::string name;
    std::string path;
  } cases[] = {
      {bare, installed_.string()},
      {lower, installed_.string()},          // the name's case does not matter
      {"local.ntf", "local.ntf"},            // the data directory's own comes first
      {"apps/" + bare, "apps/" + bare},      // a folder names the file itself
      {"srv!!" + bare, "srv!!" + bare},
  };
  for (const auto& c : cases) {
    const Found found = Find(c.name);
    EXPECT_EQ(found.status, NOERROR) << c.name;
    EXPECT_EQ(found.path, c.path) << c.name;
  }
  // The data directory's copy wins over the installed one.
  DbClose(CreateDatabase(bare));
  EXPECT_EQ(Find(bare).path, bare);
}

TEST_F(TemplateLookupTest, ATemplateFoundNowhereNamesTheFoldersSearched) {
  std::string name, folders;
  EXPECT_EQ(Find("nowhere.ntf").status, STATUS_FILE_NOT_FOUND);
  ASSERT_TRUE(Missing(&name, &folders));
  EXPECT_EQ(name, "nowhere.ntf");
  EXPECT_EQ(folders, data_dir_.path() + ", " + fs::weakly_canonical(TemplatesFolder()).string());
  EXPECT_TRUE(Missing(&name, &folders));  // kept for whoever reports the failure
  DBHANDLE db = NULLHANDLE;
  EXPECT_EQ(DbCreateFromTemplate("nowhere.ntf", "new.nsf", NOTE_CLASS_ALLNONDATA, 0, 32, &db), STATUS_FILE_NOT_FOUND);
  EXPECT_EQ(db, NULLHANDLE);
  EXPECT_FALSE(fs::exists(data_dir_.File("new.nsf")));
  EXPECT_EQ(Find(installed_.filename().string()).status, NOERROR);
  EXPECT_FALSE(Missing(&name, &folders));
}

TEST_F(TemplateLookupTest, ADatabaseIsMadeFromATemplateOnlyTheTemplatesFolderHolds) {
  DBHANDLE db = NULLHANDLE;
  ASSERT_EQ(DbCreateFromTemplate(installed_.filename().string().c_str(), "made.nsf", NOTE_CLASS_ALLNONDATA, 0, 32, &db),
            NOERROR);
  NOTEID form = 0;
  EXPECT_EQ(DesignNoteFind(db, "Probe", NOTE_CLASS_FORM, &form), NOERROR);
  DbClose(db);
  EXPECT_TRUE(fs::exists(data_dir_.File("made.nsf")));
}

}  // namespace
