// Opening databases by every local path form (named servers come with the address
// book's resolver), refusing paths that leave the data root,
// creating from templates and the database's own properties.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

using namespace rivov::testkit;
namespace fs = std::filesystem;

namespace {

class DbOpenTest : public PlatformTest {
 protected:
  std::string Canonical(DBHANDLE db) {
    char canonical[DB_PATH_SIZE] = {};
    EXPECT_EQ(DbPathGet(db, canonical, nullptr), NOERROR);
    return canonical;
  }
};

TEST_F(DbOpenTest, EveryPathForm) {
  DbClose(CreateDatabase("korvane/undolog.nsf"));
  ASSERT_EQ(DbCreateFile(data_dir_.File("apps/x.nsf").c_str(), DBCLASS_NOTEFILE, 0), NOERROR);

  struct Case {
    const char* path;
    STATUS status;
    uint16_t kind;
    const char* canonical;
  };
  const Case cases[] = {
      {"korvane/undolog.nsf", NOERROR, DB_KIND_DATABASE, "korvane/undolog.nsf"},
      {"Korvane\\UNDOLOG.nsf", NOERROR, DB_KIND_DATABASE, "korvane/undolog.nsf"},
      {"", NOERROR, DB_KIND_DIRECTORY, ""},
      {"korvane", NOERROR, DB_KIND_DIRECTORY, "korvane"},
      {"!!", NOERROR, DB_KIND_DIRECTORY, ""},
      {"!!apps/x.nsf", NOERROR, DB_KIND_DATABASE, "apps/x.nsf"},
      {"missing.nsf", STATUS_FILE_NOT_FOUND, 0, nullptr},
      {"korvane/../../outside.nsf", STATUS_PATH_INVALID, 0, nullptr},
      {"!!../korvane/undolog.nsf", STATUS_PATH_INVALID, 0, nullptr},
      {"Nowhere!!x.nsf", STATUS_SERVER_NOT_FOUND, 0, nullptr},
  };
  for (const Case& c : cases) {
    DBHANDLE db = NULLHANDLE;
    EXPECT_EQ(ERR(DbOpenByPath(c.path, &db)), c.status) << c.path;
    if (c.status) continue;
    uint16_t kind = 0;
    ASSERT_EQ(DbKindGet(db, &kind), NOERROR);
    EXPECT_EQ(kind, c.kind) << c.path;
    EXPECT_EQ(Canonical(db), c.canonical) << c.path;
    EXPECT_FALSE(NSFDbIsRemote(db)) << c.path;
    DbClose(db);
  }
  std::string too_long(300, 'a');
  DBHANDLE db = NULLHANDLE;
  EXPECT_EQ(DbOpenByPath(too_long.c_str(), &db), STATUS_PATH_TOO_LONG);
  EXPECT_EQ(DbCreateFile("../escape.nsf", DBCLASS_NOTEFILE, 0), STATUS_PATH_INVALID);
  EXPECT_FALSE(fs::exists(fs::path(data_dir_.path()).parent_path() / "escape.nsf"));
}

TEST_F(DbOpenTest, OpenExtendedAnswersNotModified) {
  DBHANDLE db = CreateDatabase("changes.nsf");
  DbClose(db);
  TIMEDATE since;
  TimeConstantSet(TIME_CONSTANT_NONE, &since);
  ASSERT_EQ(DbOpenExtended("changes.nsf", 0, &since, &db), NOERROR);
  DbClose(db);
  EXPECT_EQ(ERR(DbOpenExtended("changes.nsf", 0, &since, &db)), STATUS_NOT_MODIFIED);
  EXPECT_EQ(db, NULLHANDLE);
  ASSERT_EQ(DbOpenByPath("changes.nsf", &db), NOERROR);
  AddDesignNote(db, NOTE_CLASS_FORM, "Change");
  DbClose(db);
  EXPECT_EQ(DbOpenExtended("changes.nsf", 0, &since, &db), NOERROR);
  DbClose(db);
}

TEST_F(DbOpenTest, CreateFromTemplateAndApply) {
  DBHANDLE templ = CreateDatabase("logs.ntf");
  AddIconNote(templ, "Log Template\n\nKRVLogs\n");
  NOTEID form = AddDesignNote(templ, NOTE_CLASS_FORM, "Log Entry");
  AddDesignNote(templ, NOTE_CLASS_VIEW, "By Date");
  AddDesignNote(templ, NOTE_CLASS_DOCUMENT, "A document");
  DbClose(templ);

  DBHANDLE db = NULLHANDLE;
  EXPECT_EQ(ERR(DbCreateFromTemplate("none.ntf", "new.nsf", NOTE_CLASS_ALLNONDATA, 0, 32, &db)),
            STATUS_FILE_NOT_FOUND);
  ASSERT_EQ(DbCreateFromTemplate("logs.ntf", "reports/new.nsf", NOTE_CLASS_ALLNONDATA, 0, 32, &db), NOERROR);
  char info[DB_INFO_SIZE], field[DB_INFO_FIELD_MAX + 1];
  ASSERT_EQ(DbInfoGet(db, info, sizeof info), NOERROR);
  DbInfoFieldGet(info, INFOFIELD_DESIGN_CLASS, field, sizeof field);
  EXPECT_STREQ(field, "KRVLogs");
  DbInfoFieldGet(info, INFOFIELD_CLASS, field, sizeof field);
  EXPECT_STREQ(field, "");
  std::vector<uint16_t> classes;
  DbSearch(db, NULLHANDLE, nullptr, 0, NOTE_CLASS_ALL, nullptr,
           [](void* context, const SEARCH_MATCH* match, const void*) -> STATUS {
             static_cast<std::vector<uint16_t>*>(context)->push_back(match->NoteClass & ~NOTE_CLASS_DEFAULT);
             return NOERROR;
           },
           &classes, nullptr);
  std::sort(classes.begin(), classes.end());
  EXPECT_EQ(classes, (std::vector<uint16_t>{NOTE_CLASS_FORM, NOTE_CLASS_VIEW, NOTE_CLASS_ICON}));

  // A protected note survives a template refresh; the others come back from the template.
  ORIGINATORID form_oid;
  ASSERT_EQ(NoteInfoById(db, form, &form_oid, nullptr, nullptr), NOERROR);
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(db, form, 0, &note), NOERROR);
  ASSERT_EQ(ItemSetText(note, FIELD_FLAGS, "P", 1), NOERROR);
  ASSERT_EQ(ItemSetText(note, FIELD_TITLE, "Mine", 4), NOERROR);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  NOTEID extra = AddDesignNote(db, NOTE_CLASS_VIEW, "Local view");
  ASSERT_EQ(DbOpenByPath("logs.ntf", &templ), NOERROR);
  ASSERT_EQ(DbTemplateApply(templ, db, 0, 6), NOERROR);
  DbClose(templ);
  ASSERT_EQ(NoteOpenById(db, form, 0, &note), NOERROR);
  char title[16];
  ItemGetText(note, FIELD_TITLE, title, sizeof title);
  EXPECT_STREQ(title, "Mine");
  NoteClose(note);
  EXPECT_EQ(ERR(NoteOpenById(db, extra, 0, &note)), STATUS_NOTE_DELETED);
  DbClose(db);
}

TEST_F(DbOpenTest, IdentitiesReplicasAndStoredValues) {
  DBHANDLE a = CreateDatabase("a.nsf");
  DBHANDLE b = CreateDatabase("sub/b.nsf");
  DBID id_a, id_b;
  ASSERT_EQ(DbIdGet(a, &id_a), NOERROR);
  ASSERT_EQ(DbIdGet(b, &id_b), NOERROR);
  EXPECT_NE(std::memcmp(&id_a, &id_b, sizeof id_a), 0);

  DBREPLICAINFO replica;
  ASSERT_EQ(DbReplicationInfoGet(a, &replica), NOERROR);
  DBREPLICAINFO shared = replica;
  shared.Flags = REPLFLG_HIDDEN_DESIGN;
  ASSERT_EQ(DbReplicationInfoSet(b, &shared), NOERROR);
  DBHANDLE root = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("", &root), NOERROR);
  char path[256];
  DBID wanted = shared.ID;
  ASSERT_EQ(DbReplicationInfoSet(a, &replica), NOERROR);
  ASSERT_EQ(DbPathByReplicaId(root, &wanted, path, sizeof path), NOERROR);
  EXPECT_TRUE(std::string(path) == "a.nsf" || std::string(path) == "sub/b.nsf") << path;
  DBID unknown{{1, 2}};
  EXPECT_EQ(ERR(DbPathByReplicaId(root, &unknown, path, sizeof path)), STATUS_FILE_NOT_FOUND);
  DbClose(root);

  ASSERT_EQ(DbOptionsSet(a, 0x11, 0x10), NOERROR);
  uint32_t options = 0;
  ASSERT_EQ(DbOptionsGet(a, &options), NOERROR);
  EXPECT_EQ(options, 0x10u);
  uint32_t allocated = 0, free_units = 0, unit = 0;
  ASSERT_EQ(DbSpaceUsage(a, &allocated, &free_units, &unit), NOERROR);
  EXPECT_GT(allocated * unit, 0u);
  const uint32_t usage[3] = {100, 25, 512};
  ASSERT_EQ(RivovTestDbStoredValueSet(a, "SpaceUsage", usage, sizeof usage), NOERROR);
  ASSERT_EQ(DbSpaceUsage(a, &allocated, &free_units, &unit), NOERROR);
  EXPECT_EQ(allocated, 100u);
  EXPECT_EQ(free_units, 25u);
  uint16_t major = 0, minor = 0;
  ASSERT_EQ(DbOdsVersionGet(a, &major, &minor), NOERROR);
  EXPECT_EQ(major, 1);
  DHANDLE history = NULLHANDLE;
  uint32_t count = 5;
  ASSERT_EQ(NSFDbGetReplHistorySummary(a, 2, &history, &count), NOERROR);
  EXPECT_EQ(count, 0u);
  MemFree(history);
  DbClose(b);
  DbClose(a);
}

TEST_F(DbOpenTest, ByNameEntryPointsAreExported) {
  for (const char* name : {"NSFNoteExpand", "NSFDbGetMajMinVersion", "NSFDbGetOptionsExt", "NSFDbSetOptionsExt",
                           "NSFDbGetUserActivity", "NSFDbGetUNKTableSize", "NSFDbGetReplHistorySummary",
                           "NSFDbIsRemote", "NSFGetMaxPasswordAccess", "NSFProfileEnum"}) {
    EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
  }
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "ReadHeaderLocked"), nullptr);
}

}  // namespace
