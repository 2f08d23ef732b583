// The extension manager with a real hook library: loading from rivov.ini, the note-open,
// note-update and stamp callbacks around the platform's calls, their answers reaching the
// caller, callbacks on several threads at once, and termination.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "data_dir.h"
#include "directory_fixture.h"
#include "fixture_notes.h"
#include "fixture_library.h"
#include "rivov/rivov.h"

using namespace rivov::testkit;

namespace {

// Runs each test with a real hook library loaded through rivov.ini. SetUp starts the runtime with
// it and opens a database; the tests then make ordinary note calls and compare their results with
// the counters and last arguments that the library reports through seen(). The items a test puts
// on a note tell the hook what to do, such as refuse, rewrite or copy.
class ExtensionHooksTest : public PlatformTest {
 protected:
  void SetUp() override {
    RuntimeTerminate();  // a start reads the list afresh
    Start("nhkrvfix");
    db_ = CreateDatabase("hooks.nsf");
  }
  // The database is closed while the runtime is still up, and terminating makes the next test load
  // its hooks anew.
  void TearDown() override {
    DbClose(db_);
    RuntimeTerminate();
  }

  // The variable has to be written before RivovInit, which is when the list of libraries is read.
  void Start(const std::string& addins) {
    ASSERT_EQ(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, addins.c_str()), NOERROR);
    ASSERT_EQ(RivovInit(), NOERROR);
  }

  static void SetText(NOTEHANDLE note, const char* name, const std::string& text) {
    ASSERT_EQ(ItemSetText(note, name, text.data(), static_cast<uint16_t>(text.size())), NOERROR);
  }
  static std::string Text(NOTEHANDLE note, const char* name) {
    char text[256] = {};
    // The call returns the text's length, and the string is built from exactly that many
    // characters.
    return std::string(text, ItemGetText(note, name, text, sizeof text));
  }
  // A saved document with `items` (name, text).
  NOTEID AddDocument(const std::vector<std::pair<const char*, std::string>>& items) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db_, &note), NOERROR);
    for (const auto& [name, text] : items) SetText(note, name, text);
    // This save passes the hooks too, so tests that count calls take their starting value after
    // it.
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }
  // The caller has to close the returned handle. A note still held changes what a later open of
  // the same id gets.
  NOTEHANDLE Open(NOTEID id, uint32_t flags = 0) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(db_, id, flags, &note), NOERROR);
    return note;
  }

  // As a member it is built before SetUp and destroyed after TearDown, so its counters can still
  // be read once RuntimeTerminate has run.
  FixtureHookLibrary hook_;
  DBHANDLE db_ = NULLHANDLE;
};

TEST_F(ExtensionHooksTest, LoadsOnceSkipsBadNamesAndTerminates) {
  // SetUp has already started the runtime, so the first load is counted before the test begins.
  EXPECT_EQ(hook_.seen().main_entry_calls, 1);
  EXPECT_EQ(ThreadInit(), NOERROR);  // loaded once per process
  EXPECT_EQ(hook_.seen().main_entry_calls, 1);
  RuntimeTerminate();
  EXPECT_EQ(hook_.seen().termination_calls, 1);
  EXPECT_EQ(hook_.seen().foreign_vector, 0);

  // The log goes on growing across starts. Its present content is kept so that only the lines
  // added by the next start are searched.
  const std::string log_before = [&] {
    std::ifstream in(data_dir_.File("console.log"));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  // The entries are a name with a path, a library that isn't there, one without the entry point,
  // and a good one. Spaces around names are ignored, and the three bad entries don't stop the last
  // from loading.
  Start(" sub/nhkrvfix , nhkrvmissing,nhkrvnoentry, nhkrvfix");
  EXPECT_EQ(hook_.seen().main_entry_calls, 2);  // a later start reads the list again
  std::ifstream in(data_dir_.File("console.log"));
  const std::string log = std::string(std::istreambuf_iterator<char>(in), {}).substr(log_before.size());
  for (const char* skipped : {"sub/nhkrvfix", "nhkrvmissing", "nhkrvnoentry"})
    EXPECT_NE(log.find(std::string("Extension manager: ") + skipped + " not loaded"), std::string::npos) << log;
  EXPECT_EQ(log.find("Extension manager: nhkrvfix not loaded"), std::string::npos) << log;
}

TEST_F(ExtensionHooksTest, RefusedSaveReturnsTheStatusAndStoresNothing) {
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteCreate(db_, &note), NOERROR);
  SetText(note, HOOKFIX_REFUSE_ITEM, "yes");
  // The hook's own status comes back unchanged from NoteSave, so a caller sees why the save was
  // refused.
  EXPECT_EQ(NoteSave(note, 0), HOOKFIX_REFUSAL);
  // Starting at 1 makes the 0 below prove that the header was read and that no id was given to the
  // refused note.
  NOTEID id = 1;
  NoteHeaderGet(note, NOTE_FIELD_ID, &id);
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(hook_.seen().last_update_id, 0u);  // a new note, as the header held it
  NoteClose(note);

  const NOTEID stored = AddDocument({{"Subject", "kept"}});
  note = Open(stored);
  // The second half covers a note that already exists: the refused change must not replace the
  // stored "kept".
  SetText(note, "Subject", "changed");
  SetText(note, HOOKFIX_REFUSE_ITEM, "yes");
  EXPECT_EQ(NoteSave(note, 0), HOOKFIX_REFUSAL);
  NoteClose(note);
  // The changed note was closed first. Had it still been held, this open could have started from
  // the changes in memory and not from the stored version.
  note = Open(stored);
  EXPECT_EQ(Text(note, "Subject"), "kept");
  NoteClose(note);
}

TEST_F(ExtensionHooksTest, OpenRewriteStaysInMemoryAndIsSharedWhileHeld) {
  const NOTEID id = AddDocument({{HOOKFIX_REWRITE_ITEM, "yes"}});
  // The hook counts its runs in an item of the note. The first open makes it 1, the second starts
  // from that version and makes it 2, and after both are closed the count starts from the stored
  // note again and is 1.
  NOTEHANDLE first = Open(id, OPEN_DISPLAY);
  EXPECT_EQ(hook_.seen().last_open_flags, static_cast<uint32_t>(OPEN_DISPLAY));
  EXPECT_EQ(hook_.seen().last_open_id, id);
  EXPECT_EQ(Text(first, HOOKFIX_OPENED_ITEM), "1");
  NOTEHANDLE second = Open(id);  // starts from the changed version, and the hook runs on it again
  EXPECT_EQ(Text(second, HOOKFIX_OPENED_ITEM), "2");
  NoteClose(second);
  NoteClose(first);
  NOTEHANDLE third = Open(id);  // nothing held: the stored note, unchanged
  EXPECT_EQ(Text(third, HOOKFIX_OPENED_ITEM), "1");
  NoteClose(third);

  // The count is taken here so that the checks below see only the opens that follow.
  const int opens = hook_.seen().open_calls;
  const NOTEID stub = AddDeletionStub(db_);
  NOTEHANDLE none = NULLHANDLE;
  EXPECT_EQ(NoteOpenById(db_, stub, 0, &none), STATUS_NOTE_DELETED);
  EXPECT_EQ(hook_.seen().open_calls, opens);  // no hook for a stub

  // Opened together, each note passes the hooks as when opened alone.
  const NOTEID ids[] = {id, stub};
  NOTEHANDLE notes[2] = {};
  STATUS statuses[2] = {};
  // The call as a whole succeeds although one note fails. Each id has its own status, and the
  // failed one leaves a null handle in its place.
  ASSERT_EQ(NoteOpenByIds(db_, ids, 2, OPEN_DISPLAY, notes, statuses), NOERROR);
  EXPECT_EQ(statuses[0], NOERROR);
  EXPECT_EQ(statuses[1], STATUS_NOTE_DELETED);
  EXPECT_EQ(notes[1], NULLHANDLE);
  // Two ids add one call, since the stub is turned away before the hook.
  EXPECT_EQ(hook_.seen().open_calls, opens + 1);
  EXPECT_EQ(hook_.seen().last_open_flags, static_cast<uint32_t>(OPEN_DISPLAY));
  EXPECT_EQ(Text(notes[0], HOOKFIX_OPENED_ITEM), "1");
  NoteClose(notes[0]);
}

TEST_F(ExtensionHooksTest, UpdateCopiesTheStoredVersionThroughAReentrantSave) {
  DBHANDLE copies = CreateDatabase("copies.nsf");
  const NOTEID id = AddDocument({{"Subject", "first"}});
  NOTEHANDLE note = Open(id);
  UNID unid{};
  ORIGINATORID oid{};
  NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
  // The UNID is the File and Note part of the originator id. It is taken now because the copy has
  // to be found by it in the other database.
  unid = UNID{oid.File, oid.Note};
  SetText(note, "Subject", "second");
  SetText(note, HOOKFIX_COPY_TO_ITEM, "copies.nsf");
  // The counter covers saves made from within the hook. The outer NoteSave doesn't add to it, so
  // one copy raises it by one.
  const int internal_before = hook_.seen().internal_update_calls;
  // While this save is still running, the hook stores a copy in copies.nsf. That inner save enters
  // the hook again before the outer one returns.
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  EXPECT_EQ(hook_.seen().copy_status, NOERROR);
  EXPECT_EQ(hook_.seen().internal_update_calls, internal_before + 1);  // the hook's own save reached it
  NoteClose(note);

  NOTEHANDLE copy = NULLHANDLE;
  NOTEID copy_id = 0;
  // The copy keeps the original's UNID, so the same value finds it in the second database, though
  // its note id may differ.
  ASSERT_EQ(NoteIdByUnid(copies, &unid, 0, &copy_id, &copy), NOERROR);
  EXPECT_EQ(Text(copy, "Subject"), "first");  // the version stored before the save
  NoteClose(copy);
  note = Open(id);
  EXPECT_EQ(Text(note, "Subject"), "second");
  NoteClose(note);
  DbClose(copies);
}

TEST_F(ExtensionHooksTest, DeleteReachesTheHookWithTheStoredNote) {
  const NOTEID id = AddDocument({{"Subject", "to go"}});
  ASSERT_EQ(NoteDelete(db_, id, UPDATE_NOSTUB), NOERROR);
  EXPECT_EQ(hook_.seen().delete_calls, 1);
  // The hook gets the caller's flags with the deleted bit added, which is how it tells a delete
  // from a save.
  EXPECT_EQ(hook_.seen().last_delete_flags, UPDATE_NOSTUB | EXTMGR_UPDATE_DELETED);
  // The hook runs while the note can still be read, so it sees the items of the note about to go.
  EXPECT_EQ(hook_.seen().delete_saw_items, 1);
}

TEST_F(ExtensionHooksTest, StampAnswersReachTheCallerAndForeignMarkersStamp) {
  DHANDLE table = NULLHANDLE;
  ASSERT_EQ(IdTableCreate(0, &table), NOERROR);
  struct Case {
    uint32_t request;
    // The reply expected in the second word of the ping: request 0 is answered with 0, and 7 is
    // one the hook doesn't know.
    uint32_t reply;
  } cases[] = {{0, 0}, {7, HOOKFIX_UNKNOWN_REQUEST}};
  // Through a database, and through the data directory (no address book needed).
  DBHANDLE root = NULLHANDLE;
  // An empty path opens the data directory itself rather than a database.
  ASSERT_EQ(DbOpenByPath("", &root), NOERROR);
  for (DBHANDLE through : {db_, root}) {
    for (const Case& c : cases) {
      // The buffer carries the request in and the reply out. The second word starts with all bits
      // set, so a reply of 0 shows that the hook wrote it.
      uint32_t ping[2] = {c.request, 0xFFFFFFFF};
      // The marker tells the hook that this stamp is meant for it. The hook's answer then becomes
      // the call's return value, and the id table is still empty. The length leaves out the
      // literal's terminator.
      EXPECT_EQ(DbStampRivov(through, table, HOOKFIX_MARKER, sizeof HOOKFIX_MARKER - 1, ping, sizeof ping),
                HOOKFIX_PING_ANSWER);
      EXPECT_EQ(ping[1], c.reply) << c.request;
    }
  }

  const NOTEID id = AddDocument({{"Subject", "stamp me"}});
  ASSERT_EQ(IdTableInsert(table, id, nullptr), NOERROR);
  // A stamp value starts with its two-byte item type, low byte first, and the text follows. Four
  // bytes thus store the two characters "ok".
  std::vector<uint8_t> value = {TYPE_TEXT & 0xFF, TYPE_TEXT >> 8, 'o', 'k'};
  const int updates = hook_.seen().internal_update_calls;
  // "Stamped" isn't the hook's marker, so the stamp is carried out on the one note in the table.
  EXPECT_EQ(DbStampRivov(db_, table, "Stamped", 7, value.data(), static_cast<uint32_t>(value.size())), NOERROR);
  EXPECT_EQ(hook_.seen().internal_update_calls, updates + 1);  // an internal save per note
  NOTEHANDLE note = Open(id);
  EXPECT_EQ(Text(note, "Stamped"), "ok");
  NoteClose(note);
  // A directory has no notes to stamp.
  EXPECT_EQ(DbStampRivov(root, table, "Stamped", 7, value.data(), static_cast<uint32_t>(value.size())),
            STATUS_DB_IS_DIRECTORY);
  DbClose(root);
  IdTableDestroy(table);
}

TEST_F(ExtensionHooksTest, CallbacksRunOnSeveralThreadsAtOnce) {
  std::vector<std::thread> savers;
  // Every status starts as 1, so a thread that never got to its calls would fail the check below.
  std::vector<STATUS> results(4, 1);
  for (size_t i = 0; i < results.size(); ++i) {
    // The index is captured by value because the loop changes it while the threads run. Each
    // thread then writes only its own element of results.
    savers.emplace_back([&, i] {
      // Every thread sets up the runtime for itself and ends it with ThreadTerminate, after its
      // note is closed.
      ThreadInit();
      NOTEHANDLE note = NULLHANDLE;
      results[i] = NoteCreate(db_, &note);
      // Each step runs only if the one before succeeded, so the first failing status is the one
      // kept.
      if (!results[i]) results[i] = ItemSetText(note, HOOKFIX_PAIR_ITEM, "yes", 3);
      if (!results[i]) results[i] = NoteSave(note, 0);
      NoteClose(note);
      ThreadTerminate();
    });
  }
  // The results and counters are read only after all threads have ended.
  for (auto& saver : savers) saver.join();
  for (STATUS result : results) EXPECT_EQ(result, NOERROR);
  // At least two callbacks have to be inside the hook at the same moment. If calls were let in one
  // at a time, this would stay at 1.
  EXPECT_GE(hook_.seen().most_inside_together, 2);
  EXPECT_EQ(hook_.seen().pair_timeouts, 0);
}

TEST_F(ExtensionHooksTest, CallbacksGetTheUserAndTheGroupsHoldingThem) {
  AddDocument({{"Subject", "who"}});
  char user[256] = {};
  UserNameGet(user, sizeof user);
  // The hook has to see the same name that UserNameGet gives the caller.
  EXPECT_STREQ(hook_.seen().last_user, user);
  EXPECT_EQ(hook_.seen().last_group_count, 0);  // no address book

  {
    AddressBookFixture book;
    // Staff names the user directly, Everyone only through Staff, and Others not at all, so two of
    // the three groups hold the user.
    book.AddGroup("Staff", {user});
    book.AddGroup("Everyone", {"Staff"});
    book.AddGroup("Others", {"CN=Someone Else"});
  }
  // The count changes without a restart: the groups are worked out from the book made since the
  // last save.
  AddDocument({{"Subject", "who now"}});
  EXPECT_EQ(hook_.seen().last_group_count, 2);  // Staff, and Everyone through it
}

}  // namespace
