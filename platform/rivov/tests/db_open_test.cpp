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

// Paths handed to the calls are relative to the data directory. Where a test needs the real
// location on disk, it goes through data_dir_ instead.
class DbOpenTest : public PlatformTest {
 protected:
  // The buffer starts zeroed, so a failed DbPathGet records a test failure and yields "" instead
  // of stray bytes. The expanded path is not wanted here, hence the null third argument.
  std::string Canonical(DBHANDLE db) {
    char canonical[DB_PATH_SIZE] = {};
    EXPECT_EQ(DbPathGet(db, canonical, nullptr), NOERROR);
    return canonical;
  }
};

// The classes of the live notes of `mask`, in id order.
std::vector<uint16_t> NoteClasses(DBHANDLE db, uint16_t mask) {
  std::vector<uint16_t> classes;
  // The vector travels through the search's context pointer because a lambda used as a plain C
  // callback cannot capture anything.
  EXPECT_EQ(DbSearch(db, NULLHANDLE, nullptr, 0, mask, nullptr,
                     [](void* context, const SEARCH_MATCH* match, const void*) -> STATUS {
                       // The default bit is masked off so that a default form or view compares
                       // equal to the plain class constant.
                       static_cast<std::vector<uint16_t>*>(context)->push_back(match->NoteClass & ~NOTE_CLASS_DEFAULT);
                       return NOERROR;
                     },
                     &classes, nullptr),
            NOERROR);
  return classes;
}

// Walks a table of paths, checking the status for each and, where the open succeeds, the kind and
// the canonical form. Canonical paths are relative to the data root, with forward slashes, in the
// spelling the file was made under: "Korvane\\UNDOLOG.nsf" comes back as "korvane/undolog.nsf". A
// leading "!!" means the local server and is dropped, so "!!" alone is the root folder.
TEST_F(DbOpenTest, EveryPathForm) {
  DbClose(CreateDatabase("korvane/undolog.nsf"));
  // Made through its absolute path, then opened below as "!!apps/x.nsf", so an absolute path
  // inside the data root has to lead to the same file as the relative one.
  ASSERT_EQ(DbCreateFile(data_dir_.File("apps/x.nsf").c_str(), DBCLASS_NOTEFILE, 0), NOERROR);

  struct Case {
    const char* path;
    STATUS status;
    uint16_t kind;
    const char* canonical;
  };
  // The refused ".." cases step above the root: in "korvane/../../outside.nsf" the first ".."
  // returns to the root and the second leaves it. "Nowhere" stands before "!!" as a server name,
  // so it fails with the server status and not as a missing file.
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
    // Refused paths have no handle to inspect, and their canonical entry is null, which must not
    // reach the string comparison below.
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
  // The status alone would not show that nothing was written, so the parent of the data directory
  // is checked as well.
  EXPECT_FALSE(fs::exists(fs::path(data_dir_.path()).parent_path() / "escape.nsf"));
}

// The second open passes the same `since` and expects "not modified", which holds only if the
// first open wrote the database's current time back into it. Adding a design note then makes the
// database newer than that time, and the open succeeds again.
TEST_F(DbOpenTest, OpenExtendedAnswersNotModified) {
  DBHANDLE db = CreateDatabase("changes.nsf");
  DbClose(db);
  TIMEDATE since;
  TimeConstantSet(TIME_CONSTANT_NONE, &since);
  ASSERT_EQ(DbOpenExtended("changes.nsf", 0, &since, &db), NOERROR);
  DbClose(db);
  EXPECT_EQ(ERR(DbOpenExtended("changes.nsf", 0, &since, &db)), STATUS_NOT_MODIFIED);
  // A "not modified" answer hands out no handle, so there is nothing to close before the next
  // open.
  EXPECT_EQ(db, NULLHANDLE);
  ASSERT_EQ(DbOpenByPath("changes.nsf", &db), NOERROR);
  AddDesignNote(db, NOTE_CLASS_FORM, "Change");
  DbClose(db);
  EXPECT_EQ(DbOpenExtended("changes.nsf", 0, &since, &db), NOERROR);
  DbClose(db);
}

// Follows one design from template to new database and through a refresh. The template's class
// KRVLogs must become the new database's design class, while its own class stays empty, so the
// copy is not itself taken for a template.
TEST_F(DbOpenTest, CreateFromTemplateAndApply) {
  DBHANDLE templ = CreateDatabase("logs.ntf");
  AddIconNote(templ, "Log Template\n\nKRVLogs\n");
  NOTEID template_form = AddDesignNote(templ, NOTE_CLASS_FORM, "Log Entry");
  AddDesignNote(templ, NOTE_CLASS_VIEW, "By Date");
  AddDesignNote(templ, NOTE_CLASS_DOCUMENT, "A document");
  ORIGINATORID form_oid;
  // The originator id is read while the template is open. It later finds the copied form in the
  // new database, since the copy keeps its universal id while its note id may differ.
  ASSERT_EQ(NoteInfoById(templ, template_form, &form_oid, nullptr, nullptr), NOERROR);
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
  std::vector<uint16_t> classes = NoteClasses(db, NOTE_CLASS_ALL);
  // Sorting removes the dependence on note id order, so the expected list has to be in ascending
  // class value. The template's document is absent because the mask asks for non-data notes.
  std::sort(classes.begin(), classes.end());
  EXPECT_EQ(classes, (std::vector<uint16_t>{NOTE_CLASS_FORM, NOTE_CLASS_VIEW, NOTE_CLASS_ICON}));

  // A protected note survives a template refresh; the others come back from the template.
  NOTEID form = 0;
  // The cast reads the front of the originator id as a UNID, so it relies on the structure
  // beginning with those fields.
  ASSERT_EQ(NoteInfoByUnid(db, reinterpret_cast<const UNID*>(&form_oid), &form), NOERROR);
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(db, form, 0, &note), NOERROR);
  ASSERT_EQ(ItemSetText(note, FIELD_FLAGS, "P", 1), NOERROR);
  // The new title tells the local form from the template's "Log Entry"; without it, a form that
  // had been overwritten would look the same as one that was kept.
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
  // The template has no counterpart for this view, so the refresh deletes it. Its id then answers
  // "deleted", unlike an id the file has never held.
  EXPECT_EQ(ERR(NoteOpenById(db, extra, 0, &note)), STATUS_NOTE_DELETED);
  DbClose(db);
}

// Global because DesignRefresh is given no context pointer here for the callback to use; a test
// must clear it before collecting.
std::vector<std::string> refresh_messages;
STATUS CollectMessage(const char* text, void*) {
  refresh_messages.push_back(text);
  return NOERROR;
}

// The database is created before "Added later" joins the template, so the refresh has something
// new to bring. No template path is passed: the template is found through the design class
// KRVLogs, even in a subfolder.
TEST_F(DbOpenTest, DesignRefreshFindsTheTemplateByName) {
  DBHANDLE templ = CreateDatabase("templates/logs.ntf");
  AddIconNote(templ, "Log Template\n\nKRVLogs\n");
  AddDesignNote(templ, NOTE_CLASS_FORM, "Log Entry");
  DBHANDLE db = NULLHANDLE;
  ASSERT_EQ(DbCreateFromTemplate("templates/logs.ntf", "log.nsf", NOTE_CLASS_ALLNONDATA, 0, 32, &db), NOERROR);
  AddDesignNote(templ, NOTE_CLASS_VIEW, "Added later");
  DbClose(templ);

  refresh_messages.clear();
  ASSERT_EQ(DesignRefresh("", db, 0, nullptr, CollectMessage), NOERROR);
  EXPECT_EQ(refresh_messages,
            (std::vector<std::string>{"Refreshing design note 'Log Entry'", "Refreshing design note 'Added later'"}));
  EXPECT_EQ(NoteClasses(db, NOTE_CLASS_VIEW).size(), 1u);
  // A refresh stopped at once loses no design note.
  EXPECT_EQ(DesignRefresh("", db, 0, [] { return 1; }, nullptr), STATUS_STOPPED);
  // Form and view must both still be there, so stopping may not leave the old design removed with
  // the new one not yet copied.
  EXPECT_EQ(NoteClasses(db, NOTE_CLASS_VIEW | NOTE_CLASS_FORM).size(), 2u);
  DbClose(db);

  DBHANDLE plain = CreateDatabase("plain.nsf");
  // Nothing gave this database a design class, so there is no template name to look for.
  EXPECT_EQ(DesignRefresh("", plain, 0, nullptr, nullptr), STATUS_DESIGN_TEMPLATE_NOT_FOUND);
  DbClose(plain);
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
  // Gives b the replica id of a, so two files now match one id. The lookup below may return
  // either, which is why both paths are accepted.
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

  // 0x11 & 0x10 = 0x10: of the two bits in 0x11, just the one present in both arguments ends up
  // set.
  ASSERT_EQ(DbOptionsSet(a, 0x11, 0x10), NOERROR);
  uint32_t options = 0;
  ASSERT_EQ(DbOptionsGet(a, &options), NOERROR);
  EXPECT_EQ(options, 0x10u);
  uint32_t allocated = 0, free_units = 0, unit = 0;
  ASSERT_EQ(DbSpaceUsage(a, &allocated, &free_units, &unit), NOERROR);
  EXPECT_GT(allocated * unit, 0u);
  const uint32_t usage[3] = {100, 25, 512};
  // Once a SpaceUsage value is stored, it is reported in place of the file's own figures: its
  // first entry as allocated (100), its second as free (25).
  ASSERT_EQ(RivovTestDbStoredValueSet(a, "SpaceUsage", usage, sizeof usage), NOERROR);
  ASSERT_EQ(DbSpaceUsage(a, &allocated, &free_units, &unit), NOERROR);
  EXPECT_EQ(allocated, 100u);
  EXPECT_EQ(free_units, 25u);
  uint16_t major = 0, minor = 0;
  ASSERT_EQ(DbOdsVersionGet(a, &major, &minor), NOERROR);
  EXPECT_EQ(major, 1);
  DHANDLE history = NULLHANDLE;
  // Starts at 5 so that the zero expected below proves the call wrote the count.
  uint32_t count = 5;
  ASSERT_EQ(NSFDbGetReplHistorySummary(a, 2, &history, &count), NOERROR);
  EXPECT_EQ(count, 0u);
  MemFree(history);
  DbClose(b);
  DbClose(a);
}

TEST_F(DbOpenTest, CreateReplaceAndDeleteFiles) {
  DBHANDLE db = CreateDatabase("cycle.nsf");
  NOTEID id = AddDesignNote(db, NOTE_CLASS_FORM, "Old");
  DbClose(db);
  EXPECT_EQ(DbCreateFile("cycle.nsf", DBCLASS_NOTEFILE, 0), STATUS_DB_EXISTS);
  // The last argument 1 allows replacing. The old note's id must then be unknown and the new class
  // in force, which shows a fresh file and not the old one emptied.
  ASSERT_EQ(DbCreateFile("cycle.nsf", DBCLASS_V6NOTEFILE, 1), NOERROR);
  ASSERT_EQ(DbOpenByPath("cycle.nsf", &db), NOERROR);
  NOTEHANDLE note = NULLHANDLE;
  EXPECT_EQ(ERR(NoteOpenById(db, id, 0, &note)), STATUS_NOTE_NOT_FOUND);
  uint16_t db_class = 0;
  ASSERT_EQ(DbClassGet(db, &db_class), NOERROR);
  EXPECT_EQ(db_class, DBCLASS_V6NOTEFILE);
  DbClose(db);
  EXPECT_EQ(DbCreateFile("", DBCLASS_NOTEFILE, 1), STATUS_PATH_INVALID);
  ASSERT_EQ(DbDelete("cycle.nsf"), NOERROR);
  EXPECT_EQ(ERR(DbOpenByPath("cycle.nsf", &db)), STATUS_FILE_NOT_FOUND);
  EXPECT_EQ(DbDelete("cycle.nsf"), STATUS_FILE_NOT_FOUND);

  char info[DB_INFO_SIZE] = "Title";
  // The info holds newline-separated fields, with the design class on the fourth line. Missing
  // lines are filled in, giving three newlines after "Title", and the newline inside the value
  // becomes a blank because it would otherwise start another field.
  ASSERT_EQ(DbInfoFieldSet(info, sizeof info, INFOFIELD_DESIGN_CLASS, "two\nlines"), NOERROR);
  EXPECT_STREQ(info, "Title\n\n\ntwo lines");
  char small[8] = "";
  // The 12 characters do not fit into 8 bytes, and the call reports that instead of cutting the
  // title short.
  EXPECT_EQ(DbInfoFieldSet(small, sizeof small, INFOFIELD_TITLE, "far too long"), STATUS_BUFFER_TOO_SMALL);
}

// These functions are looked up by their plain names at run time, so each needs C linkage and
// default visibility. Renaming or hiding one would still compile and fail only here.
TEST_F(DbOpenTest, ByNameEntryPointsAreExported) {
  for (const char* name : {"NSFNoteExpand", "NSFDbGetMajMinVersion", "NSFDbGetOptionsExt", "NSFDbSetOptionsExt",
                           "NSFDbGetUserActivity", "NSFDbGetUNKTableSize", "NSFDbGetReplHistorySummary",
                           "NSFDbIsRemote", "NSFGetMaxPasswordAccess", "NSFProfileEnum"}) {
    EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
  }
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "ReadHeaderLocked"), nullptr);
}

TEST_F(DbOpenTest, ObjectsStoreAndReadBack) {
  DBHANDLE db = CreateDatabase("objects.nsf");
  const char data[] = "run data bytes";
  uint32_t id = 0;
  ASSERT_EQ(DbObjectCreate(db, data, sizeof data, &id), NOERROR);
  // Closing and reopening shows that the object and its id outlive the handle that created them.
  DbClose(db);
  ASSERT_EQ(DbOpenByPath("objects.nsf", &db), NOERROR);
  uint32_t size = 0;
  ASSERT_EQ(DbObjectSize(db, id, &size), NOERROR);
  EXPECT_EQ(size, sizeof data);
  DHANDLE block = NULLHANDLE;
  // sizeof data is 15, the closing zero included. Reading from offset 4 to the end gives 11 bytes,
  // "data bytes" and its zero, which is what lets the block be compared as a C string.
  ASSERT_EQ(DbObjectRead(db, id, 4, OBJECT_READ_ALL, &block), NOERROR);
  EXPECT_EQ(MemSize(block), sizeof data - 4);
  EXPECT_STREQ(static_cast<const char*>(MemLock(block)), "data bytes");
  MemUnlock(block);
  MemFree(block);
  // Offset 4 plus 15 bytes would end at 19, beyond the 15 stored; an explicit length past the end
  // is refused, not shortened.
  EXPECT_EQ(DbObjectRead(db, id, 4, sizeof data, &block), STATUS_ARGUMENT_INVALID);
  ASSERT_EQ(DbObjectDelete(db, id), NOERROR);
  EXPECT_EQ(DbObjectSize(db, id, &size), STATUS_OBJECT_NOT_FOUND);
  EXPECT_EQ(DbObjectDelete(db, id), STATUS_OBJECT_NOT_FOUND);
  DbClose(db);
}

}  // namespace
