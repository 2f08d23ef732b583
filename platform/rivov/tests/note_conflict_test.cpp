// Saves that conflict: a handle saving a note that another handle (of this connection,
// another connection or another process) saved after it was read answers the conflict
// status, unless the save is forced; the stored note is then the other saver's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"
#include "second_process.h"

using namespace rivov::testkit;

namespace {

constexpr const char* kSaver = "Saver";

class NoteConflictTest : public PlatformTest {
 protected:
  void SetUp() override {
    db_ = CreateDatabase("conflict.nsf");
    id_ = AddDesignNote(db_, NOTE_CLASS_FORM, "Form");
  }
  void TearDown() override { DbClose(db_); }

  static STATUS SaveAs(NOTEHANDLE note, const char* saver, uint16_t flags) {
    EXPECT_EQ(ItemSetText(note, kSaver, saver, static_cast<uint16_t>(strlen(saver))), NOERROR);
    return ERR(NoteSave(note, flags));
  }
  std::string StoredSaver() {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(db_, id_, 0, &note), NOERROR);
    char text[32] = {};
    ItemGetText(note, kSaver, text, sizeof text);
    NoteClose(note);
    return text;
  }

  DBHANDLE db_ = NULLHANDLE;
  NOTEID id_ = 0;
};

TEST_F(NoteConflictTest, TheLaterSaverOfTwoHandlesIsToldUntilItForces) {
  DBHANDLE second_db = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("conflict.nsf", &second_db), NOERROR);
  // The second handle on the same database handle, then on another connection to the file.
  for (DBHANDLE other : {db_, second_db}) {
    NOTEHANDLE first = NULLHANDLE;
    NOTEHANDLE second = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(db_, id_, 0, &first), NOERROR);
    ASSERT_EQ(NoteOpenById(other, id_, 0, &second), NOERROR);
    ASSERT_EQ(SaveAs(first, "first", 0), NOERROR);
    ASSERT_EQ(SaveAs(first, "first", 0), NOERROR);  // its own saves never conflict
    EXPECT_EQ(SaveAs(second, "second", 0), STATUS_NOTE_CONFLICT);
    EXPECT_EQ(SaveAs(second, "second", UPDATE_INTERNAL), STATUS_NOTE_CONFLICT);
    EXPECT_EQ(StoredSaver(), "first");

    EXPECT_EQ(SaveAs(second, "second", UPDATE_FORCE), NOERROR);
    EXPECT_EQ(StoredSaver(), "second");
    EXPECT_EQ(SaveAs(second, "second", 0), NOERROR);
    EXPECT_EQ(SaveAs(first, "first", 0), STATUS_NOTE_CONFLICT);  // now the first is behind
    EXPECT_EQ(StoredSaver(), "second");
    NoteClose(first);
    NoteClose(second);
  }
  DbClose(second_db);

  char text[256] = {};
  StatusTextLoad(0, STATUS_NOTE_CONFLICT, text, sizeof text);
  EXPECT_STREQ(text, "Note was saved by another since it was opened");
}

// A note deleted after a handle opened it stays deleted when that handle saves, with or
// without a stub, through the same database handle or another; a forced save brings it back.
TEST_F(NoteConflictTest, ASaveOfANoteDeletedSinceItWasOpenedIsTold) {
  struct Deletion {
    const char* what;
    uint16_t flags;
  };
  for (const Deletion& deletion : {Deletion{"with a stub", 0}, Deletion{"without a stub", UPDATE_NOSTUB}}) {
    SCOPED_TRACE(deletion.what);
    DBHANDLE other = NULLHANDLE;
    ASSERT_EQ(DbOpenByPath("conflict.nsf", &other), NOERROR);
    NOTEHANDLE stale = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(db_, id_, 0, &stale), NOERROR);
    ORIGINATORID oid{};
    ASSERT_EQ(NoteHeaderGet(stale, NOTE_FIELD_OID, &oid), NOERROR);
    const UNID unid = {oid.File, oid.Note};
    ASSERT_EQ(NoteDelete(other, id_, deletion.flags), NOERROR);

    EXPECT_EQ(SaveAs(stale, "stale", 0), STATUS_NOTE_CONFLICT);
    EXPECT_EQ(SaveAs(stale, "stale", UPDATE_INTERNAL), STATUS_NOTE_CONFLICT);
    NOTEID found = 0;
    const STATUS gone = NoteInfoByUnid(other, &unid, &found);
    EXPECT_TRUE(gone == STATUS_NOTE_DELETED || gone == STATUS_NOT_FOUND) << gone;

    EXPECT_EQ(SaveAs(stale, "forced", UPDATE_FORCE), NOERROR);
    ASSERT_EQ(NoteInfoByUnid(other, &unid, &found), NOERROR);
    id_ = found;
    EXPECT_EQ(StoredSaver(), "forced");
    NoteClose(stale);
    DbClose(other);
  }
}

// Two processes open the note, then save at one moment: one saves, the other is told.
TEST_F(NoteConflictTest, OfTwoProcessesSavingAtOnceExactlyOneSaves) {
  char id_text[16];
  std::snprintf(id_text, sizeof id_text, "%X", id_);
  for (int round = 0; round < 10; ++round) {
    const std::array<std::string, 2> savers = {"one" + std::to_string(round), "two" + std::to_string(round)};
    std::array<pid_t, 2> children{};
    std::array<int, 2> inputs{};
    for (size_t c = 0; c < 2; ++c) {
      int output = -1;
      children[c] = SpawnSecondProcess(data_dir_.path(), {"save", "conflict.nsf", id_text, savers[c]}, &output,
                                       &inputs[c]);
      char opened[7] = {};
      ASSERT_EQ(read(output, opened, 6), 6);
      ASSERT_STREQ(opened, "opened");
      close(output);
    }
    for (int input : inputs) {
      EXPECT_EQ(write(input, "\n", 1), 1);
      close(input);
    }
    const std::array<int, 2> exits = {ExitCode(children[0]), ExitCode(children[1])};
    ASSERT_TRUE(std::ranges::is_permutation(exits, std::array<int, 2>{0, 3})) << exits[0] << " " << exits[1];
    EXPECT_EQ(StoredSaver(), savers[exits[0] == 0 ? 0 : 1]);
  }
}

}  // namespace
