// Databases made under a temporary name and given their own only when whole: one in the
// making is neither listed nor opened nor found by replica id nor removed by another
// process's creation, one closed before it is finished leaves nothing, and a name taken
// meanwhile is kept. Copies by the tool and
// creations from a template killed at random moments leave, under the final name, a
// whole database or nothing, and the retry works.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"
#include "tool_run.h"

extern char** environ;

namespace {

using rivov::testkit::PlatformTest;
using Clock = std::chrono::steady_clock;

constexpr int kNotes = 400;
constexpr int kKillRounds = 40;

class DbCreationTest : public PlatformTest {
 protected:
  ToolRun Rivov(const std::string& arguments) {
    return RunTool("./rivov " + arguments, data_dir_.path(), data_dir_.File("tool.err"));
  }

  // The names in the data directory, hidden ones included.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(data_dir_.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // `count` notes of `note_class` in `db`, every 50th with a file attached.
  void AddNotes(DBHANDLE db, uint16_t note_class, int count) {
    std::ofstream(data_dir_.File("attached.bin"), std::ios::binary) << std::string(5000, 'a');
    for (int i = 0; i < count; ++i) {
      NOTEHANDLE note = NULLHANDLE;
      ASSERT_EQ(NoteCreate(db, &note), NOERROR);
      ASSERT_EQ(NoteHeaderSet(note, NOTE_FIELD_CLASS, &note_class), NOERROR);
      const std::string title = "Note " + std::to_string(i), body(600, static_cast<char>('a' + i % 26));
      ASSERT_EQ(ItemSetText(note, FIELD_TITLE, title.data(), static_cast<uint16_t>(title.size())), NOERROR);
      ASSERT_EQ(ItemSetText(note, "Body", body.data(), static_cast<uint16_t>(body.size())), NOERROR);
      if (i % 50 == 0) {
        ASSERT_EQ(NoteAttachFile(note, ATTACH_ITEM_NAME, 5, data_dir_.File("attached.bin").c_str(), "attached.bin",
                                 FILE_COMPRESS_NONE),
                  NOERROR);
      }
      ASSERT_EQ(NoteSave(note, 0), NOERROR);
      NoteClose(note);
    }
  }

  // Whether `path` is missing (false) or whole (true: the store check clean, every note of
  // `note_class` there); a half-made database fails the test.
  bool WholeOrMissing(const std::string& path, uint16_t note_class, uint32_t notes) {
    if (!std::filesystem::exists(data_dir_.File(path))) return false;
    std::string problems;
    EXPECT_EQ(DbCheck(path.c_str(), Collect, &problems), NOERROR) << problems;
    DBHANDLE db = NULLHANDLE;
    EXPECT_EQ(DbOpenByPath(path.c_str(), &db), NOERROR);
    uint32_t count = 0;
    EXPECT_EQ(DbNoteCount(db, note_class, &count), NOERROR);
    EXPECT_EQ(count, notes) << path << " is there but not whole";
    DbClose(db);
    return true;
  }
  static void Collect(const char* line, void* context) { *static_cast<std::string*>(context) += line; }

  // Runs `work` in a child process, killed after `delay` unless it ends first.
  static void RunKilledAfter(const std::function<int()>& work, Clock::duration delay) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) _exit(work());
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }

  // After the kill rounds: the next creation removes every temporary a killed one left.
  void ExpectNoTemporariesAfterACreation() {
    ASSERT_EQ(DbCreateFile("last.nsf", DBCLASS_NOTEFILE, 0), NOERROR);
    for (const std::string& name : Files()) EXPECT_NE(name.rfind(".rivov-new-", 0), 0u) << name;
  }
};

TEST_F(DbCreationTest, ADatabaseInTheMakingIsNotThereUntilItIsFinished) {
  DBHANDLE made = NULLHANDLE;
  ASSERT_EQ(DbCreateOpen("new.nsf", DBCLASS_NOTEFILE, 0, &made), NOERROR);
  AddNotes(made, NOTE_CLASS_DOCUMENT, 3);
  DBREPLICAINFO replica{};
  ASSERT_EQ(DbReplicationInfoGet(made, &replica), NOERROR);
  DBHANDLE opened = NULLHANDLE;
  EXPECT_EQ(DbOpenByPath("new.nsf", &opened), STATUS_FILE_NOT_FOUND);
  DBHANDLE root = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("", &root), NOERROR);
  char found[DB_PATH_SIZE] = {};
  EXPECT_EQ(DbPathByReplicaId(root, &replica.ID, found, sizeof found), STATUS_FILE_NOT_FOUND) << found;
  const ToolRun listed = Rivov("databases");
  EXPECT_EQ(listed.code, 0) << listed.Printed();
  EXPECT_EQ(listed.out.find("rivov-new"), std::string::npos) << listed.out;
  // A creation in another process leaves one in the making alone.
  EXPECT_EQ(Rivov("create other.nsf").code, 0);

  ASSERT_EQ(DbCreateFinish(made), NOERROR);
  EXPECT_EQ(DbCreateFinish(made), STATUS_ARGUMENT_INVALID);
  AddNotes(made, NOTE_CLASS_DOCUMENT, 1);  // the handle goes on, on the named file
  DbClose(made);
  EXPECT_TRUE(WholeOrMissing("new.nsf", NOTE_CLASS_DOCUMENT, 4));
  EXPECT_EQ(DbPathByReplicaId(root, &replica.ID, found, sizeof found), NOERROR);
  EXPECT_STREQ(found, "new.nsf");
  DbClose(root);

  // Closed before it was finished: nothing is left.
  const std::vector<std::string> before = Files();
  ASSERT_EQ(DbCreateOpen("dropped.nsf", DBCLASS_NOTEFILE, 0, &made), NOERROR);
  AddNotes(made, NOTE_CLASS_DOCUMENT, 3);
  DbClose(made);
  EXPECT_EQ(Files(), before);
}

// A name taken while the database was made is kept, unless the creation replaces.
TEST_F(DbCreationTest, FinishingTakesTheNameOnlyWhenItIsFree) {
  for (int force : {0, 1}) {
    SCOPED_TRACE(force);
    DBHANDLE made = NULLHANDLE;
    ASSERT_EQ(DbCreateOpen("taken.nsf", DBCLASS_NOTEFILE, force, &made), NOERROR);
    AddNotes(made, NOTE_CLASS_DOCUMENT, 2);
    DBHANDLE other = rivov::testkit::CreateDatabase("taken.nsf");
    AddNotes(other, NOTE_CLASS_DOCUMENT, 5);
    DbClose(other);
    EXPECT_EQ(DbCreateFinish(made), force ? NOERROR : STATUS_DB_EXISTS);
    DbClose(made);
    EXPECT_TRUE(WholeOrMissing("taken.nsf", NOTE_CLASS_DOCUMENT, force ? 2 : 5));
    ASSERT_EQ(DbDelete("taken.nsf"), NOERROR);
  }
  EXPECT_EQ(Files(), std::vector<std::string>{"attached.bin"});
}

TEST_F(DbCreationTest, AKilledCopyLeavesAWholeDatabaseOrNothing) {
  DBHANDLE source = rivov::testkit::CreateDatabase("source.nsf");
  AddNotes(source, NOTE_CLASS_DOCUMENT, kNotes);
  DbClose(source);
  const std::string rivov = TestProgramFolder() + "/rivov";
  const auto copy = [&] {
    setenv("RIVOV_DATA", data_dir_.path().c_str(), 1);
    freopen("/dev/null", "w", stdout);
    execl(rivov.c_str(), "rivov", "copy", "source.nsf", "copy.nsf", static_cast<char*>(nullptr));
    return 127;
  };
  const Clock::time_point start = Clock::now();
  ASSERT_EQ(Rivov("copy source.nsf copy.nsf").code, 0);
  const auto whole_run = Clock::now() - start;
  ASSERT_TRUE(WholeOrMissing("copy.nsf", NOTE_CLASS_DOCUMENT, kNotes));
  ASSERT_EQ(DbDelete("copy.nsf"), NOERROR);

  std::mt19937 random(143);
  int whole = 0;
  for (int round = 0; round < kKillRounds; ++round) {
    SCOPED_TRACE(round);
    const auto delay = std::chrono::duration_cast<Clock::duration>(
        whole_run * std::uniform_real_distribution<double>(0.0, 1.2)(random));
    RunKilledAfter(copy, delay);
    if (WholeOrMissing("copy.nsf", NOTE_CLASS_DOCUMENT, kNotes)) {
      ++whole;
      EXPECT_EQ(Rivov("copy source.nsf copy.nsf").code, 1);  // the name is taken
    } else {
      const ToolRun retry = Rivov("copy source.nsf copy.nsf");
      ASSERT_EQ(retry.code, 0) << retry.Printed();
      EXPECT_TRUE(WholeOrMissing("copy.nsf", NOTE_CLASS_DOCUMENT, kNotes));
    }
    ASSERT_EQ(DbDelete("copy.nsf"), NOERROR);
  }
  EXPECT_LT(whole, kKillRounds) << "no kill came before the copy was done";
  ExpectNoTemporariesAfterACreation();
}

TEST_F(DbCreationTest, AKilledCreationFromATemplateLeavesAWholeDatabaseOrNothing) {
  DBHANDLE source = rivov::testkit::CreateDatabase("design.ntf");
  AddNotes(source, NOTE_CLASS_FORM, kNotes);
  DbClose(source);
  const auto create = [] {
    DBHANDLE db = NULLHANDLE;
    const STATUS status = DbCreateFromTemplate("design.ntf", "made.nsf", NOTE_CLASS_ALLNONDATA, 0, 0, &db);
    DbClose(db);
    return status ? 1 : 0;
  };
  const Clock::time_point start = Clock::now();
  ASSERT_EQ(create(), 0);
  const auto whole_run = Clock::now() - start;
  ASSERT_TRUE(WholeOrMissing("made.nsf", NOTE_CLASS_FORM, kNotes));
  ASSERT_EQ(DbDelete("made.nsf"), NOERROR);

  std::mt19937 random(1430);
  for (int round = 0; round < kKillRounds; ++round) {
    SCOPED_TRACE(round);
    RunKilledAfter(create, std::chrono::duration_cast<Clock::duration>(
                               whole_run * std::uniform_real_distribution<double>(0.0, 1.2)(random)));
    if (!WholeOrMissing("made.nsf", NOTE_CLASS_FORM, kNotes)) {
      ASSERT_EQ(create(), 0);
      EXPECT_TRUE(WholeOrMissing("made.nsf", NOTE_CLASS_FORM, kNotes));
    }
    ASSERT_EQ(DbDelete("made.nsf"), NOERROR);
  }
  ExpectNoTemporariesAfterACreation();
}

}  // namespace
