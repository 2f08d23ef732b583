// Database files on disk: reopening gives identical notes, a killed writer leaves the
// last saved version, damaged and foreign files give statuses, two handles share saves,
// write batches commit their saves together.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

using namespace rivov::testkit;
namespace fs = std::filesystem;

namespace {

// Tests work on real files under the fixture's data directory. A bare name given to DbOpenByPath
// and the path from data_dir_.File reach the same file, so a test can write through the platform,
// alter the file by other means and open it again.
class StoreFileTest : public PlatformTest {};

TEST_F(StoreFileTest, ReopenGivesIdenticalNotes) {
  DBHANDLE db = CreateDatabase("same.nsf");
  std::vector<NOTEID> ids = AddDesignOfEveryClass(db);
  ids.push_back(AddDocumentWithEveryType(db));
  std::vector<std::vector<ItemDump>> before;
  std::vector<ORIGINATORID> oids(ids.size());
  // Items and originator ids are taken while the first handle is open and kept in the order of
  // ids, so index i means the same note in all three vectors after the reopen.
  for (size_t i = 0; i < ids.size(); ++i) {
    before.push_back(DumpItems(db, ids[i]));
    ASSERT_EQ(NoteInfoById(db, ids[i], &oids[i], nullptr, nullptr), NOERROR);
  }
  ASSERT_EQ(DbClose(db), NOERROR);

  ASSERT_EQ(DbOpenByPath("same.nsf", &db), NOERROR);
  for (size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(DumpItems(db, ids[i]), before[i]) << "note " << ids[i];
    ORIGINATORID oid;
    ASSERT_EQ(NoteInfoById(db, ids[i], &oid, nullptr, nullptr), NOERROR);
    EXPECT_EQ(std::memcmp(&oid, &oids[i], sizeof oid), 0);
  }
  DbClose(db);
}

TEST_F(StoreFileTest, TwoHandlesSeeEachOthersSaves) {
  DBHANDLE first = CreateDatabase("shared.nsf");
  DBHANDLE second = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("shared.nsf", &second), NOERROR);
  // The form is saved after the second handle was opened, so that handle has to find a save newer
  // than its own opening.
  NOTEID id = AddDesignNote(first, NOTE_CLASS_FORM, "Seen");
  auto items = DumpItems(second, id);
  ASSERT_EQ(items.size(), 2u);  // $TITLE and $UpdatedBy
  DBFILEID a, b;
  ASSERT_EQ(DbFileIdGet(first, &a), NOERROR);
  ASSERT_EQ(DbFileIdGet(second, &b), NOERROR);
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  DBHANDLE worker = NULLHANDLE;
  ASSERT_EQ(DbOpenForWorker(first, &worker), NOERROR);
  EXPECT_EQ(DumpItems(worker, id), items);
  DbClose(worker);
  DbClose(second);
  DbClose(first);
}

TEST_F(StoreFileTest, ForeignAndDamagedFilesGiveStatuses) {
  {
    std::ofstream text(data_dir_.File("notes.txt"));
    text << "just some text, not a database at all; long enough to hold a header line. "
            "more text to pass one hundred bytes of length easily.";
  }
  // SQLite by itself opens a zero-length file as a new, empty database; the platform has to answer
  // a status for it instead.
  std::ofstream(data_dir_.File("empty.nsf")).close();
  DBHANDLE db = CreateDatabase("whole.nsf");
  for (int i = 0; i < 50; ++i) AddDocumentWithEveryType(db);
  DbClose(db);
  fs::copy_file(data_dir_.File("whole.nsf"), data_dir_.File("cut.nsf"));
  // Half the length keeps the SQLite header at the front and loses later pages, hence the expected
  // status is damage and not "not a database".
  fs::resize_file(data_dir_.File("cut.nsf"), fs::file_size(data_dir_.File("cut.nsf")) / 2);

  struct Case {
    const char* path;
    STATUS expected;
  };
  const Case cases[] = {
      {"notes.txt", STATUS_DB_NOT_DATABASE},
      {"empty.nsf", STATUS_DB_NOT_DATABASE},
      {"cut.nsf", STATUS_DB_DAMAGED},
      {"missing.nsf", STATUS_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    DBHANDLE handle = NULLHANDLE;
    EXPECT_EQ(ERR(DbOpenByPath(c.path, &handle)), c.expected) << c.path;
    // A failed open must leave the caller's handle null, so nobody closes or uses a handle that
    // was never given.
    EXPECT_EQ(handle, NULLHANDLE);
    char text[256] = {};
    EXPECT_GT(StatusTextLoad(0, c.expected, text, sizeof text), 0) << c.path;
  }
}

TEST_F(StoreFileTest, DamagedPagesGiveStatusesNotCrashes) {
  DBHANDLE db = CreateDatabase("pages.nsf");
  std::vector<NOTEID> ids;
  for (int i = 0; i < 30; ++i) ids.push_back(AddDocumentWithEveryType(db));
  DbClose(db);
  // Overwrite everything after the first page with noise.
  {
    // Opening with in as well as out keeps the existing bytes; out alone would truncate the file
    // to nothing.
    std::fstream file(data_dir_.File("pages.nsf"), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(4096);
    // The noise covers offsets 4096 to 24095 and is the same on each run: 3, 10, 17 and so on,
    // passing through all 256 byte values before it repeats.
    for (int i = 0; i < 20000; ++i) file.put(static_cast<char>(i * 7 + 3));
  }
  STATUS status = DbOpenByPath("pages.nsf", &db);
  // Both outcomes are accepted, since an open need not touch the overwritten pages. After a
  // successful open the notes may open or fail, and the test only needs the calls to return; a
  // refused open must carry one of the two statuses below.
  if (status == NOERROR) {
    for (NOTEID id : ids) {
      NOTEHANDLE note = NULLHANDLE;
      STATUS open = NoteOpenById(db, id, 0, &note);
      if (open == NOERROR) NoteClose(note);
    }
    DbClose(db);
  } else {
    EXPECT_TRUE(ERR(status) == STATUS_DB_DAMAGED || ERR(status) == STATUS_DB_NOT_DATABASE) << status;
  }
}

// Files cut at many lengths: opening and reading every note gives statuses, never a
// crash, and a cut database never opens as if whole.
TEST_F(StoreFileTest, TruncatedAtManyLengths) {
  DBHANDLE db = CreateDatabase("full.nsf");
  std::vector<NOTEID> ids;
  for (int i = 0; i < 40; ++i) ids.push_back(AddDocumentWithEveryType(db));
  DbClose(db);
  const uintmax_t size = fs::file_size(data_dir_.File("full.nsf"));
  for (int tenth = 1; tenth < 10; ++tenth) {
    fs::copy_file(data_dir_.File("full.nsf"), data_dir_.File("cut.nsf"), fs::copy_options::overwrite_existing);
    // Multiplying before dividing keeps the cut exact to the byte: 100005 bytes at tenth 3 gives
    // 30001. The cut starts from a new copy of the full file each round, so cuts do not add up.
    fs::resize_file(data_dir_.File("cut.nsf"), size * tenth / 10);
    STATUS status = DbOpenByPath("cut.nsf", &db);
    EXPECT_NE(status, NOERROR) << "cut at " << tenth << "/10";
    // The expectation above does not stop the test, so if a cut file did open, its notes are still
    // read and its handle closed.
    if (status) continue;
    for (NOTEID id : ids) {
      NOTEHANDLE note = NULLHANDLE;
      if (NoteOpenById(db, id, 0, &note) == NOERROR) NoteClose(note);
    }
    DbClose(db);
  }
}

// Threads save through their own handles and one shared handle at once; every save
// lands and every note reads back whole.
TEST_F(StoreFileTest, ConcurrentSavesFromThreads) {
  DBHANDLE shared = CreateDatabase("threads.nsf");
  constexpr int kThreads = 4;
  constexpr int kNotesEach = 25;
  std::vector<std::thread> threads;
  // Sized before any thread starts. A thread appends only to its own slot and the outer vector
  // never grows, so no lock is needed.
  std::vector<std::vector<NOTEID>> saved(kThreads * 2);
  for (int t = 0; t < kThreads * 2; ++t) {
    threads.emplace_back([&, t] {
      DBHANDLE db = shared;
      // Even threads get a worker handle and odd ones use the shared handle. A thread whose worker
      // open fails leaves its slot empty, which the size check after the joins reports.
      if (t % 2 == 0 && DbOpenForWorker(shared, &db)) return;
      for (int i = 0; i < kNotesEach; ++i) {
        NOTEHANDLE note = NULLHANDLE;
        if (NoteCreate(db, &note)) break;
        std::string text = std::to_string(t) + ":" + std::to_string(i);
        ItemSetText(note, "Text", text.data(), static_cast<uint16_t>(text.size()));
        NOTEID id = 0;
        // An id is recorded only when the save and the reading of the id both succeed, so a lost
        // save shows as fewer than 25 entries.
        if (NoteSave(note, 0) == NOERROR && NoteHeaderGet(note, NOTE_FIELD_ID, &id) == NOERROR) saved[t].push_back(id);
        NoteClose(note);
      }
      // The shared handle stays open here because other threads may still be saving through it and
      // the main thread reads back through it.
      if (db != shared) DbClose(db);
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<NOTEID> ids;
  for (int t = 0; t < kThreads * 2; ++t) {
    ASSERT_EQ(saved[t].size(), static_cast<size_t>(kNotesEach)) << "thread " << t;
    for (int i = 0; i < kNotesEach; ++i) {
      ids.insert(saved[t][i]);
      NOTEHANDLE note = NULLHANDLE;
      ASSERT_EQ(NoteOpenById(shared, saved[t][i], 0, &note), NOERROR);
      char text[32];
      ItemGetText(note, "Text", text, sizeof text);
      EXPECT_EQ(std::string(text), std::to_string(t) + ":" + std::to_string(i));
      NoteClose(note);
    }
  }
  // Eight threads with 25 notes make 200 ids; an id handed out twice would shrink the set.
  EXPECT_EQ(ids.size(), static_cast<size_t>(kThreads * 2 * kNotesEach));
  DbClose(shared);
}

// A child saves one note in a loop, every save writing the same counter into all of
// its items; killed at a random moment, the file still holds one whole version.
TEST_F(StoreFileTest, KilledWriterLeavesPreviousVersion) {
  DBHANDLE db = CreateDatabase("crash.nsf");
  NOTEID id = AddDesignNote(db, NOTE_CLASS_DOCUMENT, "counter");
  // Closed before the fork, because an SQLite connection must not be carried into a child process.
  // Parent and child each open the file for themselves.
  DbClose(db);

  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    DBHANDLE own = NULLHANDLE;
    // The child leaves through _exit so that it never runs the test program's exit handlers or
    // goes on into later tests. Codes 2, 3 and 4 tell which call failed and appear in the parent's
    // message.
    if (DbOpenByPath("crash.nsf", &own)) _exit(2);
    std::string payload(20000, 'p');
    for (int round = 1;; ++round) {
      NOTEHANDLE note = NULLHANDLE;
      if (NoteOpenById(own, id, 0, &note)) _exit(3);
      // The round number in front tells versions apart. With 20000 bytes of payload the length
      // still fits the 16-bit size, and ten such items make a save write about 200 KB, a wide
      // window for the kill.
      std::string value = std::to_string(round) + payload;
      for (int item = 0; item < 10; ++item) {
        std::string name = "Field" + std::to_string(item);
        ItemSetText(note, name.c_str(), value.data(), static_cast<uint16_t>(value.size()));
      }
      if (NoteSave(note, 0)) _exit(4);
      NoteClose(note);
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  kill(child, SIGKILL);
  int wait_status = 0;
  // Waiting ensures the child is gone before the file is opened again, and gives the status that
  // tells a kill from an early exit.
  waitpid(child, &wait_status, 0);
  ASSERT_TRUE(WIFSIGNALED(wait_status)) << "child ended on its own: " << WEXITSTATUS(wait_status);

  ASSERT_EQ(DbOpenByPath("crash.nsf", &db), NOERROR);
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(db, id, 0, &note), NOERROR);
  std::string first;
  for (int item = 0; item < 10; ++item) {
    std::string name = "Field" + std::to_string(item);
    std::vector<char> text(30000);
    uint16_t length = ItemGetText(note, name.c_str(), text.data(), static_cast<uint16_t>(text.size()));
    std::string value(text.data(), length);
    // Item 0 sets the version the others must match: a save torn between rounds 17 and 18 would
    // give some values starting "17p" and others "18p".
    if (item == 0) first = value;
    EXPECT_EQ(value, first) << name;
  }
  // Ten empty values would also be equal, so without this check the test could pass with no save
  // made.
  EXPECT_FALSE(first.empty()) << "the child saved nothing before it was killed";
  NoteClose(note);
  DbClose(db);
}

// A note with one text item, saved through `db`: the save's status, the id in `id`.
STATUS SaveTextNote(DBHANDLE db, const char* item, NOTEID* id) {
  NOTEHANDLE note = NULLHANDLE;
  if (STATUS status = NoteCreate(db, &note)) return status;
  ItemSetText(note, item, "text", 4);
  STATUS status = NoteSave(note, 0);
  // The id is asked for even after a failed save, but only the save's status is returned. When
  // NoteCreate fails, id is left as the caller set it.
  NoteHeaderGet(note, NOTE_FIELD_ID, id);
  NoteClose(note);
  return status;
}

// Any failing status counts as not readable, so this does not tell an absent note from a damaged
// one.
bool Readable(DBHANDLE db, NOTEID id) {
  NOTEHANDLE note = NULLHANDLE;
  if (NoteOpenById(db, id, 0, &note)) return false;
  NoteClose(note);
  return true;
}

// Counts through a separate SQLite connection, past the platform's handles, so it sees committed
// rows only. It returns -1 if a step fails; the finalize and close calls accept null, so one exit
// serves all cases.
int64_t NoteRows(const std::string& path) {
  sqlite3* file = nullptr;
  sqlite3_stmt* count = nullptr;
  int64_t rows = -1;
  if (sqlite3_open(path.c_str(), &file) == SQLITE_OK &&
      sqlite3_prepare_v2(file, "SELECT count(*) FROM notes", -1, &count, nullptr) == SQLITE_OK &&
      sqlite3_step(count) == SQLITE_ROW)
    rows = sqlite3_column_int64(count, 0);
  sqlite3_finalize(count);
  sqlite3_close(file);
  return rows;
}

// Saves in a batch are seen by their own handle at once and by others at its end; a save
// that fails half-way (a trigger refuses its item row after its note row) leaves nothing
// and the batch goes on.
TEST_F(StoreFileTest, BatchCommitsItsSavesTogetherEachWhole) {
  DBHANDLE first = CreateDatabase("batch.nsf");
  DBHANDLE second = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("batch.nsf", &second), NOERROR);
  {
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open(data_dir_.File("batch.nsf").c_str(), &file), SQLITE_OK);
    // RAISE(ABORT) undoes only the statement that fired the trigger and leaves the transaction
    // open, so removing the note row already written is left to the platform's save.
    EXPECT_EQ(sqlite3_exec(file,
                           "CREATE TRIGGER refuse BEFORE INSERT ON items WHEN NEW.name = 'Refused' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(file);
  }
  const int64_t rowsBefore = NoteRows(data_dir_.File("batch.nsf"));

  ASSERT_EQ(DbBatchBegin(first), NOERROR);
  // Batches do not nest. The refused second begin leaves the running batch alone, as the unseen
  // save below shows.
  EXPECT_EQ(DbBatchBegin(first), STATUS_ARGUMENT_INVALID);
  NOTEID saved = 0, refused = 0, later = 0;
  ASSERT_EQ(SaveTextNote(first, "Text", &saved), NOERROR);
  EXPECT_TRUE(Readable(first, saved));
  EXPECT_FALSE(Readable(second, saved));
  EXPECT_NE(SaveTextNote(first, "Refused", &refused), NOERROR);
  ASSERT_EQ(SaveTextNote(first, "Text", &later), NOERROR);
  ASSERT_EQ(DbBatchEnd(first), NOERROR);
  EXPECT_EQ(DbBatchEnd(first), STATUS_ARGUMENT_INVALID);

  EXPECT_TRUE(Readable(second, saved));
  EXPECT_TRUE(Readable(second, later));
  // Three saves were tried and two kept. A note row left by the refused save would make this
  // three.
  EXPECT_EQ(NoteRows(data_dir_.File("batch.nsf")), rowsBefore + 2);
  DbClose(second);
  DbClose(first);
}

// A long batch lets other handles see its saves some hundreds at a time, and closing the
// handle commits the rest.
TEST_F(StoreFileTest, BatchCommitsAsItGoesAndWhenItsHandleCloses) {
  DBHANDLE first = CreateDatabase("long.nsf");
  DBHANDLE second = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("long.nsf", &second), NOERROR);
  ASSERT_EQ(DbBatchBegin(first), NOERROR);
  std::vector<NOTEID> ids(600);
  for (NOTEID& id : ids) ASSERT_EQ(SaveTextNote(first, "Text", &id), NOERROR);
  EXPECT_TRUE(Readable(second, ids.front()));
  // Holds only while the 600th save does not itself trigger a commit: with a commit every 300
  // saves, this note would already be visible.
  EXPECT_FALSE(Readable(second, ids.back()));
  // No DbBatchEnd comes first, so the close alone has to commit the saves still pending.
  DbClose(first);
  EXPECT_TRUE(Readable(second, ids.back()));
  DbClose(second);
}

}  // namespace
