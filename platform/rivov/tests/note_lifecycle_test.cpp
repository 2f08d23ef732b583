// Notes through their life: sequence numbers, saves by universal id, deletion stubs,
// responses from $REF, $UpdatedBy, signatures, profile documents and special notes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

using namespace rivov::testkit;

namespace {

// Drives single notes through create, save, copy, sign, delete and search, then compares what an
// open handle holds with what the database answers. The fixture opens a notes.nsf before every
// test and keeps it in db_ for the notes a test makes, so a test can count on exact ids and
// totals. An open handle is a snapshot: later saves through other handles do not show in it, and
// so several tests close a note and open it again before they look. Handles a test opens are
// closed in its own body, ahead of TearDown, which closes the database under them.
class NoteLifecycleTest : public PlatformTest {
 protected:
  void SetUp() override { db_ = CreateDatabase("notes.nsf"); }
  void TearDown() override { DbClose(db_); }

  // Reads from the open handle and not from the stored note, so a handle that fell behind still
  // gives the version it was opened with. NoteInfoById is the way to the stored one. A failed read
  // is reported but does not end the test, and the caller then gets the zeroed value.
  ORIGINATORID Oid(NOTEHANDLE note) {
    ORIGINATORID oid{};
    EXPECT_EQ(NoteHeaderGet(note, NOTE_FIELD_OID, &oid), NOERROR);
    return oid;
  }
  // The caller owns the handle and closes it. A failure is only recorded here, because an EXPECT
  // does not leave the test; calls that follow run with whatever the open left in note.
  NOTEHANDLE Open(NOTEID id) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(db_, id, 0, &note), NOERROR);
    return note;
  }
  // Collects into a set so that comparisons do not depend on the order of the scan. The table is
  // only read: a caller that has to destroy it does so afterwards, and a table got from a note
  // header is read before that note is closed.
  std::set<NOTEID> TableIds(DHANDLE table) {
    std::set<NOTEID> ids;
    NOTEID id = 0;
    // The flag is 1 for the first call alone, which starts the scan, and 0 from then on, which
    // continues it after id. The scan ends at the first call that answers zero, so an empty table
    // gives an empty set.
    for (int first = 1; IdTableScan(table, first, &id); first = 0) ids.insert(id);
    return ids;
  }

  DBHANDLE db_ = NULLHANDLE;
};

TEST_F(NoteLifecycleTest, SequenceRisesOnEverySaveAndOpenCopyKeepsItsOid) {
  NOTEID id = AddDesignNote(db_, NOTE_CLASS_FORM, "Form");
  NOTEHANDLE first = Open(id);
  NOTEHANDLE second = Open(id);
  ORIGINATORID opened = Oid(first);
  EXPECT_EQ(opened.Sequence, 1u);
  for (uint32_t round = 2; round <= 4; ++round) {
    // The same handle saves three times without force: its own save brings it up to the stored
    // version. The sequence goes 1, 2, 3, 4.
    ASSERT_EQ(NoteSave(first, 0), NOERROR);
    ORIGINATORID saved = Oid(first);
    EXPECT_EQ(saved.Sequence, round);
    // Strictly later, even though the saves follow each other at once: two revisions may not share
    // a sequence time.
    EXPECT_GT(TimeCompare(&saved.SequenceTime, &opened.SequenceTime), 0);
    // Moves the yardstick on, so each round compares with the save just before it and not with the
    // first version.
    opened = saved;
  }
  // The other open copy still holds the version it was opened with; its save goes on
  // from the stored sequence.
  EXPECT_EQ(Oid(second).Sequence, 1u);
  // Force is needed, since the note was saved three times after this handle was opened and a plain
  // save would answer a conflict. The stored sequence is 4, so this save makes 5, not the 2 that
  // would follow from the handle's own 1.
  ASSERT_EQ(NoteSave(second, UPDATE_FORCE), NOERROR);
  EXPECT_EQ(Oid(second).Sequence, 5u);
  ORIGINATORID stored;
  ASSERT_EQ(NoteInfoById(db_, id, &stored, nullptr, nullptr), NOERROR);
  EXPECT_EQ(stored.Sequence, 5u);
  TIMEDATE modified;
  ASSERT_EQ(NoteHeaderGet(second, NOTE_FIELD_MODIFIED, &modified), NOERROR);
  // After an ordinary save the modified time and the sequence time are one and the same moment,
  // whether read from the handle or by id.
  EXPECT_EQ(TimeCompare(&modified, &stored.SequenceTime), 0);
  NoteClose(first);
  NoteClose(second);
}

TEST_F(NoteLifecycleTest, DeleteLeavesStubUnlessAskedNot) {
  // The two notes differ in what deletion leaves: the first remains as a stub, the second is
  // removed without one. The statuses below tell them apart as deleted and not found.
  NOTEID stub = AddDeletionStub(db_);
  NOTEID gone = AddDesignNote(db_, NOTE_CLASS_VIEW, "Index");
  ASSERT_EQ(NoteDelete(db_, gone, UPDATE_NOSTUB), NOERROR);

  NOTEHANDLE note = NULLHANDLE;
  EXPECT_EQ(ERR(NoteOpenById(db_, stub, 0, &note)), STATUS_NOTE_DELETED);
  // The id as a table of changes reports it, with the deleted flag set, is understood like the
  // plain id.
  EXPECT_EQ(ERR(NoteOpenById(db_, stub | NOTEID_DELETED_FLAG, 0, &note)), STATUS_NOTE_DELETED);
  EXPECT_EQ(ERR(NoteOpenById(db_, gone, 0, &note)), STATUS_NOTE_NOT_FOUND);
  ORIGINATORID oid;
  // The call answers an error and still fills oid, which the next steps use. The sequence is 2
  // because the deletion is a revision of its own after the first save.
  EXPECT_EQ(ERR(NoteInfoById(db_, stub, &oid, nullptr, nullptr)), STATUS_NOTE_DELETED);
  EXPECT_EQ(oid.Sequence, 2u);
  NOTEID by_unid = 0;
  // The universal id is the leading part of the originator id, so a pointer to oid serves as a
  // pointer to it. Here too the output is filled beside an error status: by_unid gets the stub's
  // id.
  EXPECT_EQ(ERR(NoteInfoByUnid(db_, reinterpret_cast<const UNID*>(&oid), &by_unid)), STATUS_NOTE_DELETED);
  EXPECT_EQ(by_unid, stub);
  EXPECT_EQ(ERR(NoteDelete(db_, stub, 0)), STATUS_NOTE_DELETED);

  TIMEDATE since;
  // Starting from the earliest time makes the first call report every change so far. The variable
  // is passed by address and goes into the second call as the first one left it, so it must not be
  // set again in between.
  TimeConstantSet(TIME_CONSTANT_EARLIEST, &since);
  DHANDLE table = NULLHANDLE;
  ASSERT_EQ(DbModifiedRivovGet(db_, &since, NOTE_CLASS_ALL, &table), NOERROR);
  std::set<NOTEID> ids = TableIds(table);
  // A stub is listed with the deleted flag added to its id, never as the plain id of a live note.
  // A note deleted without a stub is in the table in neither form, so a reader of changes does not
  // learn of it.
  EXPECT_TRUE(ids.count(stub | NOTEID_DELETED_FLAG));
  EXPECT_FALSE(ids.count(gone) || ids.count(gone | NOTEID_DELETED_FLAG));
  IdTableDestroy(table);

  // Nothing changed since: an empty table.
  ASSERT_EQ(DbModifiedRivovGet(db_, &since, NOTE_CLASS_ALL, &table), NOERROR);
  // No changes still means a real table with a count of zero, which has to be destroyed like any
  // other.
  EXPECT_EQ(IdTableCount(table), 0u);
  IdTableDestroy(table);
}

TEST_F(NoteLifecycleTest, NoteCountsTakeLiveNotesOfTheClasses) {
  AddDocumentWithEveryType(db_);
  // The response and its parent both count as documents: with the one above, that makes 3. One
  // form and one live view bring the total to 5; the stub and the view deleted without a stub add
  // nothing.
  AddResponse(db_, AddDocumentWithEveryType(db_));
  AddDeletionStub(db_);
  AddDesignNote(db_, NOTE_CLASS_FORM, "Form");
  AddDesignNote(db_, NOTE_CLASS_VIEW, "View");
  ASSERT_EQ(NoteDelete(db_, AddDesignNote(db_, NOTE_CLASS_VIEW, "Gone"), UPDATE_NOSTUB), NOERROR);
  const struct {
    uint16_t mask;
    uint32_t count;
  } kCases[] = {{NOTE_CLASS_DOCUMENT, 3}, {NOTE_CLASS_FORM, 1}, {NOTE_CLASS_FORM | NOTE_CLASS_VIEW, 2},
                {NOTE_CLASS_ALL, 5},      {NOTE_CLASS_FILTER, 0}};
  for (const auto& test : kCases) {
    // Starts at a value that no case expects, so the case with no notes passes only if the call
    // itself writes 0.
    uint32_t count = 99;
    EXPECT_EQ(DbNoteCount(db_, test.mask, &count), NOERROR);
    EXPECT_EQ(count, test.count) << "mask " << test.mask;
  }
  uint32_t count = 99;
  EXPECT_EQ(DbNoteCount(db_, NOTE_CLASS_ALL, nullptr), STATUS_ARGUMENT_INVALID);
  // A failing call clears the count as well: it was 99 before, and the check below wants 0.
  EXPECT_NE(DbNoteCount(NULLHANDLE, NOTE_CLASS_ALL, &count), NOERROR);
  EXPECT_EQ(count, 0u);
}

TEST_F(NoteLifecycleTest, SaveByUnidReplacesKeepingTheId) {
  NOTEID original = AddDesignNote(db_, NOTE_CLASS_FORM, "Original");
  NOTEHANDLE copy = NULLHANDLE;
  NOTEHANDLE source = Open(original);
  // The copy carries the universal id of its source, which is what lets the saves below land on
  // the original note.
  ASSERT_EQ(NoteCopy(source, &copy), NOERROR);
  NoteClose(source);
  ASSERT_EQ(ItemSetText(copy, FIELD_TITLE, "Restored", 8), NOERROR);

  // Each of the add-or-replace ids replaces the note with the same universal id.
  for (NOTEID id : {0u, NOTEID_DELETED_FLAG, NOTEID_ADD_OR_REPLACE}) {
    // The id is set anew in each round because a save writes the stored note's id back into the
    // handle, as the read after it shows.
    ASSERT_EQ(NoteHeaderSet(copy, NOTE_FIELD_ID, &id), NOERROR);
    ASSERT_EQ(NoteSave(copy, 0), NOERROR);
    NOTEID saved = 0;
    ASSERT_EQ(NoteHeaderGet(copy, NOTE_FIELD_ID, &saved), NOERROR);
    EXPECT_EQ(saved, original);
  }
  // A stub is replaced too: delete, then save the copy with the old id, forced (the copy
  // was saved before the delete, so a plain save is told of it).
  ASSERT_EQ(NoteDelete(db_, original, 0), NOERROR);
  ASSERT_EQ(NoteSave(copy, UPDATE_FORCE), NOERROR);
  NoteClose(copy);
  // Opening by the original id shows that the note came back under its old number, and the title
  // shows that the copy's items replaced the stub.
  NOTEHANDLE reopened = Open(original);
  char title[32];
  ItemGetText(reopened, FIELD_TITLE, title, sizeof title);
  EXPECT_STREQ(title, "Restored");
  NoteClose(reopened);

  // A copy re-pointed at another database keeps its universal id there.
  DBHANDLE other = CreateDatabase("other.nsf");
  source = Open(original);
  // The field takes the address of a database handle. From here on the note belongs to the other
  // database, so the save goes there, and the note is closed before that database is.
  ASSERT_EQ(NoteHeaderSet(source, NOTE_FIELD_DB, &other), NOERROR);
  ASSERT_EQ(NoteSave(source, 0), NOERROR);
  ORIGINATORID oid = Oid(source);
  NoteClose(source);
  NOTEID in_other = 0;
  EXPECT_EQ(NoteInfoByUnid(other, reinterpret_cast<const UNID*>(&oid), &in_other), NOERROR);
  DbClose(other);
}

TEST_F(NoteLifecycleTest, ResponseTableFollowsRef) {
  NOTEID parent = AddDesignNote(db_, NOTE_CLASS_DOCUMENT, "Parent");
  // The tree is two levels deep: parent has first and second, and first has grandchild. Response
  // counts and tables cover direct responses only, so the parent answers 2 and not 3.
  NOTEID first = AddResponse(db_, parent, "one");
  NOTEID second = AddResponse(db_, parent, "two");
  NOTEID grandchild = AddResponse(db_, first, "deeper");

  NOTEHANDLE note = Open(parent);
  uint32_t count = 0;
  DHANDLE table = NULLHANDLE;
  ASSERT_EQ(NoteHeaderGet(note, NOTE_FIELD_RESPONSE_COUNT, &count), NOERROR);
  ASSERT_EQ(NoteHeaderGet(note, NOTE_FIELD_RESPONSES, &table), NOERROR);
  EXPECT_EQ(count, 2u);
  // The table is read while the note is open, and the test does not destroy it, unlike the tables
  // that DbModifiedRivovGet hands out.
  EXPECT_EQ(TableIds(table), (std::set<NOTEID>{first, second}));
  NoteClose(note);

  note = Open(grandchild);
  NOTEID parent_id = 0;
  ASSERT_EQ(NoteHeaderGet(note, NOTE_FIELD_PARENT_NOTEID, &parent_id), NOERROR);
  EXPECT_EQ(parent_id, first);
  // Moving the response to the top level updates both tables.
  ASSERT_EQ(ItemDelete(note, FIELD_REF, 0), NOERROR);
  // Without $REF the note has no parent, and the save makes that count for others: first then has
  // 0 responses.
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  // An ordinary deletion that leaves a stub; the stub must not stay in the parent's table, which
  // is left with first alone.
  ASSERT_EQ(NoteDelete(db_, second, 0), NOERROR);

  note = Open(first);
  ASSERT_EQ(NoteHeaderGet(note, NOTE_FIELD_RESPONSE_COUNT, &count), NOERROR);
  EXPECT_EQ(count, 0u);
  NoteClose(note);
  note = Open(parent);
  ASSERT_EQ(NoteHeaderGet(note, NOTE_FIELD_RESPONSES, &table), NOERROR);
  EXPECT_EQ(TableIds(table), (std::set<NOTEID>{first}));
  NoteClose(note);
}

// Search callback that counts matches. The context has to point to an int, and answering NOERROR
// lets the search go on to the next match.
STATUS CountMatch(void* context, const SEARCH_MATCH*, const void*) {
  ++*static_cast<int*>(context);
  return NOERROR;
}

// An internal save is no revision: the originator id keeps its sequence and time, yet a
// search for notes changed since the save before meets the note.
TEST_F(NoteLifecycleTest, InternalSavesKeepTheRevisionAndStillCountAsChanges) {
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteCreate(db_, &note), NOERROR);
  ASSERT_EQ(NoteSave(note, UPDATE_INTERNAL), NOERROR);  // a new note is a revision all the same
  const ORIGINATORID first = Oid(note);
  EXPECT_EQ(first.Sequence, 1u);
  int met = 0;
  TIMEDATE searched{};
  // This search is run for its last output, the time from which the next search looks for changes.
  // Its count is thrown away below.
  ASSERT_EQ(DbSearch(db_, NULLHANDLE, nullptr, 0, NOTE_CLASS_ALL, nullptr, CountMatch, &met, &searched), NOERROR);

  ASSERT_EQ(ItemSetText(note, "Subject", "internal", 8), NOERROR);
  ASSERT_EQ(NoteSave(note, UPDATE_INTERNAL), NOERROR);
  NOTEID id = 0;
  NoteHeaderGet(note, NOTE_FIELD_ID, &id);
  NoteClose(note);
  note = Open(id);
  const ORIGINATORID kept = Oid(note);
  // Compares the whole originator id, so the universal id, the sequence and the sequence time must
  // all be unchanged. The note was reopened first, so this is the stored value and not what the
  // saving handle remembered.
  EXPECT_EQ(std::memcmp(&kept, &first, sizeof kept), 0);
  // The first search counted into the same variable; without the reset the 1 expected below would
  // include its match.
  met = 0;
  ASSERT_EQ(DbSearch(db_, NULLHANDLE, nullptr, 0, NOTE_CLASS_ALL, &searched, CountMatch, &met, nullptr), NOERROR);
  EXPECT_EQ(met, 1);

  // The next ordinary save gives 2, not 3: the internal save used up no sequence number.
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  EXPECT_EQ(Oid(note).Sequence, 2u);
  NoteClose(note);
}

TEST_F(NoteLifecycleTest, UpdatedByStampsTheSaverOnceUnlessInternal) {
  RivovTestSetUserName("CN=Ann Author/O=Korvane");
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteCreate(db_, &note), NOERROR);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  // A second save by the same user adds no second entry, so the list grows only when the saver
  // changes.
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  EXPECT_EQ(ItemTextListCount(note, FIELD_UPDATED_BY), 1);
  RivovTestSetUserName("CN=Bob Builder/O=Korvane");
  // Another user saves, but internally, so the list stays at 1. The plain save after it adds that
  // user as the second entry.
  ASSERT_EQ(NoteSave(note, UPDATE_INTERNAL), NOERROR);
  EXPECT_EQ(ItemTextListCount(note, FIELD_UPDATED_BY), 1);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  char last[64];
  ASSERT_EQ(ItemTextListCount(note, FIELD_UPDATED_BY), 2);
  // Entries count from 0, so 1 is the second and newest of the two.
  ItemTextListEntryGet(note, FIELD_UPDATED_BY, 1, last, sizeof last);
  EXPECT_STREQ(last, "CN=Bob Builder/O=Korvane");
  uint16_t flags = 0;
  BLOCKID block;
  ASSERT_EQ(ItemInfo(note, FIELD_UPDATED_BY, 0, &block, nullptr, nullptr, nullptr), NOERROR);
  ASSERT_EQ(ItemQuery(note, block, nullptr, 0, nullptr, &flags, nullptr, nullptr, nullptr), NOERROR);
  // The stamp must be a summary item, which is read from the item's flags by way of its block.
  EXPECT_TRUE(flags & ITEM_SUMMARY);

  // A $UpdatedBy of the wrong type does not block saves: it starts again.
  ASSERT_EQ(ItemSetNumber(note, FIELD_UPDATED_BY, 1), NOERROR);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  EXPECT_EQ(ItemTextListCount(note, FIELD_UPDATED_BY), 1);
  NoteClose(note);
  RivovTestSetUserName(nullptr);
}

TEST_F(NoteLifecycleTest, SignatureCoversSignedItems) {
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteCreate(db_, &note), NOERROR);
  // Only this item carries the sign flag. The text item beside it does not, which is why it may
  // change later without breaking the signature.
  ASSERT_EQ(ItemAppend(note, ITEM_SIGN, "$Body", 0, TYPE_COMPOSITE, "abc", 3), NOERROR);
  ASSERT_EQ(ItemSetText(note, "Free", "x", 1), NOERROR);
  EXPECT_EQ(ERR(NoteSignatureVerify(note, nullptr, nullptr, 0, nullptr)), STATUS_NOTE_NOT_SIGNED);
  ASSERT_EQ(NoteSignWithContext(note, "CN=Signer/O=Korvane", 0, 0xFFFF, 0, 0, 0), NOERROR);
  // Both start at the opposite of the expected answer, so the test passes only if the call writes
  // both.
  int is_signed = 0, is_sealed = 1;
  ASSERT_EQ(NoteSignedState(note, &is_signed, &is_sealed), NOERROR);
  EXPECT_TRUE(is_signed);
  EXPECT_FALSE(is_sealed);

  // Unsigned items may change; the signature survives save and reopen.
  ASSERT_EQ(ItemSetText(note, "Free", "y", 1), NOERROR);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NOTEID id = 0;
  NoteHeaderGet(note, NOTE_FIELD_ID, &id);
  NoteClose(note);
  note = Open(id);
  char signer[64], certifier[64];
  // One size is passed for both buffers, so signer and certifier must stay equally long.
  ASSERT_EQ(NoteSignatureVerify(note, signer, certifier, sizeof signer, nullptr), NOERROR);
  EXPECT_STREQ(signer, "CN=Signer/O=Korvane");
  // The certifier is the signer's name without its first part: from CN=Signer/O=Korvane remains
  // O=Korvane.
  EXPECT_STREQ(certifier, "O=Korvane");

  // The old item is removed first, since an append would add a second one of the same name. The
  // new value has the same length and differs in its last byte, so only a comparison of the
  // content can tell.
  ASSERT_EQ(ItemDelete(note, "$Body", 0), NOERROR);
  ASSERT_EQ(ItemAppend(note, ITEM_SIGN, "$Body", 0, TYPE_COMPOSITE, "abd", 3), NOERROR);
  EXPECT_EQ(NoteSignatureVerify(note, nullptr, nullptr, 0, nullptr), STATUS_NOTE_SIGNATURE_MISMATCH);
  // Removing the signature turns the mismatch into the plain answer for a note that is not signed.
  ASSERT_EQ(NoteUnsign(note), NOERROR);
  EXPECT_EQ(ERR(NoteSignatureVerify(note, nullptr, nullptr, 0, nullptr)), STATUS_NOTE_NOT_SIGNED);
  NoteClose(note);
}

TEST_F(NoteLifecycleTest, ProfileDocumentsAreEnumerated) {
  // The three digits give the length of the profile's name: 007 for Options, 005 for Setup. After
  // the name comes an underscore and then the user, who may be empty. The third name has no digits
  // and the fourth no prefix, so neither is reported.
  for (const char* name : {"$profile_007Options_CN=User One/O=K", "$profile_005Setup_", "$profile_bad", "Plain"}) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteCreate(db_, &note), NOERROR);
    ASSERT_EQ(ItemSetText(note, FIELD_NAME, name, static_cast<uint16_t>(std::strlen(name))), NOERROR);
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
  }
  std::vector<std::string> seen;
  auto collect = [](DBHANDLE, void* context, const char* profile, uint16_t profile_length, const char* user,
                    uint16_t user_length, NOTEID) -> STATUS {
    // The strings are built from the lengths passed in, without relying on a zero after the
    // profile's name. The bar keeps the two parts apart, so an empty user shows as "Setup|".
    static_cast<std::vector<std::string>*>(context)->push_back(std::string(profile, profile_length) + "|" +
                                                                std::string(user, user_length));
    return NOERROR;
  };
  ASSERT_EQ(NSFProfileEnum(db_, nullptr, 0, collect, &seen, 0), NOERROR);
  EXPECT_EQ(seen, (std::vector<std::string>{"Options|CN=User One/O=K", "Setup|"}));
  seen.clear();
  // The name given as a filter matches without regard to case: "options" finds Options.
  ASSERT_EQ(NSFProfileEnum(db_, "options", 0, collect, &seen, 0), NOERROR);
  EXPECT_EQ(seen, (std::vector<std::string>{"Options|CN=User One/O=K"}));
}

TEST_F(NoteLifecycleTest, SpecialNotesAndIconInfo) {
  NOTEID id = 0;
  EXPECT_EQ(ERR(SpecialNoteIdGet(db_, NOTE_CLASS_DEFAULT | NOTE_CLASS_ICON, &id)), STATUS_SPECIAL_NOTE_NOT_FOUND);
  NOTEID icon = AddIconNote(db_, "Title\nCats\nKRVLogs\n");
  AddDesignNote(db_, NOTE_CLASS_VIEW, "Other view");
  // Made after another view, so the lookup below must go by the default flag and not take the
  // first view it meets.
  NOTEID view = AddDesignNote(db_, NOTE_CLASS_VIEW | NOTE_CLASS_DEFAULT, "Default view");
  ASSERT_EQ(SpecialNoteIdGet(db_, NOTE_CLASS_DEFAULT | NOTE_CLASS_ICON, &id), NOERROR);
  EXPECT_EQ(id, icon);
  ASSERT_EQ(SpecialNoteIdGet(db_, NOTE_CLASS_DEFAULT | NOTE_CLASS_VIEW, &id), NOERROR);
  EXPECT_EQ(id, view);
  EXPECT_EQ(ERR(SpecialNoteIdGet(db_, NOTE_CLASS_DEFAULT | NOTE_CLASS_FORM, &id)), STATUS_SPECIAL_NOTE_NOT_FOUND);

  NOTEHANDLE note = NULLHANDLE;
  // The icon note can be opened by this fixed id, without a lookup of its real one.
  ASSERT_EQ(NoteOpenById(db_, NOTEID_ICON, 0, &note), NOERROR);
  NoteClose(note);
  char info[DB_INFO_SIZE], field[DB_INFO_FIELD_MAX + 1];
  ASSERT_EQ(DbInfoGet(db_, info, sizeof info), NOERROR);
  ASSERT_EQ(DbInfoFieldGet(info, INFOFIELD_CLASS, field, sizeof field), NOERROR);
  EXPECT_STREQ(field, "KRVLogs");
  ASSERT_EQ(DbInfoFieldSet(info, sizeof info, INFOFIELD_TITLE, "New title"), NOERROR);
  // The field was changed in the buffer only; this call stores it in the icon note, which is then
  // opened afresh to see it.
  ASSERT_EQ(DbInfoSet(db_, info), NOERROR);
  note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(db_, icon, 0, &note), NOERROR);
  char title[DB_INFO_SIZE];
  ItemGetText(note, FIELD_TITLE, title, sizeof title);
  // The title alone is replaced and the other lines stay. The newline at the end of the original
  // text is gone.
  EXPECT_STREQ(title, "New title\nCats\nKRVLogs");
  NoteClose(note);
}

// Notes opened together answer, note by note, what opening each alone answers.
TEST_F(NoteLifecycleTest, OpeningSeveralAtOnceAnswersAsOpeningEachAlone) {
  const NOTEID form = AddDesignNote(db_, NOTE_CLASS_FORM, "Form");
  const NOTEID stub = AddDeletionStub(db_);
  const NOTEID gone = AddDesignNote(db_, NOTE_CLASS_VIEW, "Gone");
  ASSERT_EQ(NoteDelete(db_, gone, UPDATE_NOSTUB), NOERROR);
  AddIconNote(db_, "Title\nCats\nKRVLogs\n");
  const NOTEID view = AddDesignNote(db_, NOTE_CLASS_VIEW, "View");
  // Mixes the cases: live notes, a stub by its plain and its flagged id, a note gone without a
  // stub, the fixed icon id, and one id twice.
  const std::vector<NOTEID> ids = {form, stub, stub | NOTEID_DELETED_FLAG, gone, NOTEID_ICON, view, form};
  std::vector<NOTEHANDLE> notes(ids.size(), NULLHANDLE);
  std::vector<STATUS> statuses(ids.size(), NOERROR);
  // The call as a whole succeeds although some ids cannot be opened; those failures stand in
  // statuses at the same index as the id.
  ASSERT_EQ(NoteOpenByIds(db_, ids.data(), static_cast<uint32_t>(ids.size()), 0, notes.data(), statuses.data()),
            NOERROR);
  for (size_t k = 0; k < ids.size(); ++k) {
    SCOPED_TRACE(k);
    NOTEHANDLE alone = NULLHANDLE;
    EXPECT_EQ(ERR(statuses[k]), ERR(NoteOpenById(db_, ids[k], 0, &alone)));
    EXPECT_EQ(notes[k] != NULLHANDLE, alone != NULLHANDLE);
    // Only pairs that both opened have contents to compare. If just one of them opened, the line
    // above has already failed the test.
    if (!notes[k] || !alone) continue;
    char title[64], alone_title[64];
    NOTEID id = 0, alone_id = 0;
    NoteHeaderGet(notes[k], NOTE_FIELD_ID, &id);
    NoteHeaderGet(alone, NOTE_FIELD_ID, &alone_id);
    EXPECT_EQ(id, alone_id);
    ItemGetText(notes[k], FIELD_TITLE, title, sizeof title);
    ItemGetText(alone, FIELD_TITLE, alone_title, sizeof alone_title);
    EXPECT_STREQ(title, alone_title);
    NoteClose(alone);
  }
  EXPECT_NE(notes[0], notes[6]);  // one handle for each id asked, even when repeated
  for (NOTEHANDLE note : notes)
    if (note) NoteClose(note);
  // Asking for no notes is valid even with null arrays, whereas a count of 1 without ids is
  // refused.
  EXPECT_EQ(NoteOpenByIds(db_, nullptr, 0, 0, nullptr, nullptr), NOERROR);
  EXPECT_EQ(NoteOpenByIds(db_, nullptr, 1, 0, notes.data(), statuses.data()), STATUS_ARGUMENT_INVALID);
  EXPECT_EQ(NoteOpenByIds(NULLHANDLE, ids.data(), 1, 0, notes.data(), statuses.data()), STATUS_INVALID_HANDLE);
  // The slot still held the value of a handle closed above, so null here shows that a refused call
  // clears its output.
  EXPECT_EQ(notes[0], NULLHANDLE);
}

// Special notes are looked up again once another connection changed the file.
TEST_F(NoteLifecycleTest, SpecialNotesFollowChangesOfOtherConnections) {
  const NOTEID view = AddDesignNote(db_, NOTE_CLASS_VIEW | NOTE_CLASS_DEFAULT, "Default view");
  NOTEID id = 0;
  // A first lookup that succeeds, so that an answer kept from it would be wrong once the note is
  // removed.
  ASSERT_EQ(SpecialNoteIdGet(db_, NOTE_CLASS_DEFAULT | NOTE_CLASS_VIEW, &id), NOERROR);
  EXPECT_EQ(id, view);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(data_dir_.File("notes.nsf").c_str(), &other), SQLITE_OK);
  const std::string remove = "DELETE FROM items WHERE note = " + std::to_string(view) +
                             "; DELETE FROM notes WHERE id = " + std::to_string(view) + ";";
  // With no transaction open, SQLite commits each statement as it ends, so the removal is in the
  // file before the next lookup.
  EXPECT_EQ(sqlite3_exec(other, remove.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_EQ(ERR(SpecialNoteIdGet(db_, NOTE_CLASS_DEFAULT | NOTE_CLASS_VIEW, &id)), STATUS_SPECIAL_NOTE_NOT_FOUND);
}

}  // namespace
