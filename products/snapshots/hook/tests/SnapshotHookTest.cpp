// The real hook loaded by the platform: what a save or a deletion of a covered design note
// leaves in the snapshot database (the attachments' contents too), what is never
// snapshotted, pruning to the buffer depth, the snapshot database made from its template,
// saves that go on whatever happens, and saves on several threads at once.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "SnapshotHookFixture.h"
#include "file_sql.h"
#include "common/SnapshotDatabase.h"
#include "core/items/IdentifierText.h"
#include "fixture_notes.h"

namespace tolmek_test {
namespace {

using rivov::testkit::DumpItems;
using rivov::testkit::ItemDump;

// The name's length comes from its terminator but the value's length is taken as given, so callers
// leave out the NUL of a text: sizeof readers - 1.
STATUS Append(NOTEHANDLE note, uint16_t flags, const char* name, uint16_t type, const void* value, uint32_t length) {
  return ItemAppend(note, flags, name, static_cast<uint16_t>(std::strlen(name)), type, value, length);
}

// Gives the first instance of the name, with case compared, so "Alpha" does not find "ALPHA". An
// absent name gives an item called "<missing>", which makes the later comparison fail.
ItemDump Find(const std::vector<ItemDump>& items, const std::string& name) {
  for (const ItemDump& item : items)
    if (item.name == name) return item;
  return {"<missing>", 0, {}};
}

// Uses only the File and Note parts of the originator id, so the text matches the one held by
// snapshots of earlier versions of the same note.
std::string UnidOf(DBHANDLE db, NOTEID id) {
  ORIGINATORID oid{};
  NoteInfoById(db, id, &oid, nullptr, nullptr);
  CKRVString text;
  FormatUnid(text, UNID{oid.File, oid.Note});
  return text.GetText();
}

using SnapshotHook = SnapshotHookTest;

// A form with placeholder items, non-summary numbers and times (one name twice), a summary
// number, and readers carrying the readers flag.
NOTEID AddFormWithPlaceholders(DBHANDLE db, std::vector<ItemDump>* stored) {
  NOTEHANDLE note = NewForm(db, "Order", "v1");
  const double number = 7;
  TIMEDATE time{};
  TimeNow(&time);
  const char readers[] = "CN=Ann Lee/O=Acme";
  EXPECT_EQ(Append(note, 0, "Alpha", TYPE_NUMBER, &number, sizeof number), NOERROR);
  EXPECT_EQ(Append(note, ITEM_PLACEHOLDER | ITEM_SUMMARY, "zeta", TYPE_TEXT, "p", 1), NOERROR);
  EXPECT_EQ(Append(note, 0, "beta", TYPE_TIME, &time, sizeof time), NOERROR);
  EXPECT_EQ(Append(note, ITEM_SUMMARY, "Kept", TYPE_NUMBER, &number, sizeof number), NOERROR);
  EXPECT_EQ(Append(note, ITEM_PLACEHOLDER, "ALPHA", TYPE_TEXT, "q", 1), NOERROR);
  EXPECT_EQ(Append(note, ITEM_READERS | ITEM_NAMES | ITEM_SUMMARY, "$Readers", TYPE_TEXT, readers, sizeof readers - 1),
            NOERROR);
  // The items are dumped after this first save and before any other, so `stored` is the version
  // the next save must keep.
  const NOTEID id = SaveNew(note);
  *stored = DumpItems(db, id);
  return id;
}

TEST_F(SnapshotHook, EachSaveOfACoveredFormKeepsTheVersionStoredBeforeIt) {
  Start();
  std::vector<ItemDump> stored;
  const NOTEID form = AddFormWithPlaceholders(design_, &stored);
  EXPECT_TRUE(Snapshots().empty()) << "a new note has no stored version";
  ASSERT_EQ(SaveText(form, "$Fields", "v2"), NOERROR);
  ASSERT_EQ(SaveText(form, "$Fields", "v3"), NOERROR);

  const std::vector<NOTEID> snapshots = Snapshots();
  // Two saves after the first give two snapshots: saving v2 kept v1 and saving v3 kept v2. The
  // version v3 is in no snapshot yet. ASSERT, because the lines below index the vector.
  ASSERT_EQ(snapshots.size(), 2u);
  EXPECT_EQ(SnapshotText(snapshots[0], "$Fields"), "v1");
  EXPECT_EQ(SnapshotText(snapshots[1], "$Fields"), "v2");
  const NOTEID first = snapshots[0];
  // Every item of the stored version is kept as it was stored; only the readers move.
  const std::set<std::string> snapshotItems = {SNAP_ITEM_NOTE_CLASS, SNAP_ITEM_READER,    SNAP_ITEM_SERVER,
                                               SNAP_ITEM_PATH,       SNAP_ITEM_UNID,      SNAP_ITEM_UPDATED_BY,
                                               SNAP_ITEM_TIME_COPIED, SNAP_ITEM_OPERATION};
  // Compared by name, with the items the snapshot adds left out on one side and the readers item
  // on the other; the readers are checked on their own at the end. The next test covers the order
  // of the items.
  EXPECT_EQ(ItemsByName(DumpItems(Log(), first), snapshotItems), ItemsByName(stored, {SNAP_NOTE_READERS_ITEM}));
  // The stored note's class is held as an item because the snapshot itself is saved as a document,
  // as checked below. The server is expected to be present and empty: a missing item would read
  // "<missing>".
  const std::pair<const char*, std::string> items[] = {
      {SNAP_ITEM_NOTE_CLASS, "4"},         {SNAP_ITEM_SERVER, ""},
      {SNAP_ITEM_PATH, kDesignDb},         {SNAP_ITEM_UNID, UnidOf(design_, form)},
      {SNAP_ITEM_OPERATION, "UPDATE"},
  };
  for (const auto& [item, text] : items) EXPECT_EQ(SnapshotText(first, item), text) << item;
  EXPECT_NE(SnapshotText(first, SNAP_ITEM_UPDATED_BY), "");
  TIMEDATE copied{};
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(Log(), first, 0, &note), NOERROR);
  EXPECT_TRUE(ItemGetTime(note, SNAP_ITEM_TIME_COPIED, &copied));
  uint16_t noteClass = 0;
  NoteHeaderGet(note, NOTE_FIELD_CLASS, &noteClass);
  EXPECT_EQ(noteClass, NOTE_CLASS_DOCUMENT);
  NoteClose(note);

  const ItemDump readers = Find(stored, "$Readers");
  const ItemDump moved = Find(DumpItems(Log(), first), SNAP_ITEM_READER);
  // The item was stored with the readers, names and summary flags. Only the readers flag is
  // dropped in the move, and the value stays the same byte for byte.
  EXPECT_EQ(moved.flags, ITEM_NAMES | ITEM_SUMMARY);
  EXPECT_EQ(moved.value, readers.value);
}

// Replaces the note's attachments by those given (name, contents) and saves it.
STATUS SaveAttachments(DBHANDLE db, NOTEID id, const std::vector<std::pair<std::string, std::string>>& files) {
  NOTEHANDLE note = NULLHANDLE;
  if (STATUS status = NoteOpenById(db, id, 0, &note)) return status;
  // The old attachments go first, so an empty list leaves the note with none. A file that fails to
  // attach is reported by Attach and not by the returned status.
  ItemDelete(note, ATTACH_ITEM_NAME, static_cast<uint16_t>(std::strlen(ATTACH_ITEM_NAME)));
  for (const auto& [name, contents] : files) Attach(note, name, contents);
  const STATUS status = NoteSave(note, 0);
  NoteClose(note);
  return status;
}

// A note stored without "$UpdatedBy", its readers between other items, a small and a big
// attachment: the snapshot holds the stored items in their order (the readers moved in their
// place) and the files' contents, which outlive the replaced attachments.
TEST_F(SnapshotHook, ASnapshotKeepsTheAttachmentsContentsAndTheItemOrder) {
  Start();
  // 5,242,883 bytes, an odd size, so a copy made in blocks of an even size has to get a shorter
  // last block right.
  const std::string big = PatternBytes(5 * 1024 * 1024 + 3);
  NOTEHANDLE note = NewForm(design_, "Order", "v1");
  const char readers[] = "CN=Ann Lee/O=Acme";
  ASSERT_EQ(Append(note, ITEM_READERS | ITEM_NAMES | ITEM_SUMMARY, "$Readers", TYPE_TEXT, readers, sizeof readers - 1),
            NOERROR);
  Attach(note, "a.txt", "first contents");
  // An ordinary item between the two attachments, so that moving all attachments to the end would
  // change the order and fail the comparison.
  ASSERT_EQ(Append(note, 0, "After", TYPE_TEXT, "x", 1), NOERROR);
  Attach(note, "big.bin", big);
  const NOTEID form = SaveNew(note, UPDATE_INTERNAL);
  std::vector<ItemDump> stored = DumpItems(design_, form);
  // The new set has another a.txt and no big.bin, so the first contents of both can only come from
  // the snapshot afterwards.
  ASSERT_EQ(SaveAttachments(design_, form, {{"a.txt", "second contents"}}), NOERROR);

  const std::vector<NOTEID> snapshots = Snapshots();
  ASSERT_EQ(snapshots.size(), 1u);
  std::vector<ItemDump> kept = DumpItems(Log(), snapshots[0]);
  const std::set<std::string> added = {SNAP_ITEM_NOTE_CLASS, SNAP_ITEM_SERVER,      SNAP_ITEM_PATH,
                                       SNAP_ITEM_UNID,       SNAP_ITEM_UPDATED_BY,  SNAP_ITEM_TIME_COPIED,
                                       SNAP_ITEM_OPERATION,  SNAP_ITEM_ATTACHMENTS};
  // SNAP_ITEM_READER is left out of `added` on purpose: it stays in the list and is compared in
  // the place the readers had.
  std::erase_if(kept, [&](const ItemDump& item) { return added.count(item.name) > 0; });
  // Turns the stored items into what the snapshot should hold: the readers item under its new
  // name, without the readers flag, at the same position.
  for (ItemDump& item : stored) {
    if (item.name != SNAP_NOTE_READERS_ITEM) continue;
    item.name = SNAP_ITEM_READER;
    item.flags &= ~ITEM_READERS;
  }
  // The vectors compare position by position, so this checks the order too. The object ids are
  // cleared because the snapshot's files are objects of another database.
  EXPECT_EQ(WithoutObjectIds(kept), WithoutObjectIds(stored));
  EXPECT_EQ(Extracted(Log(), snapshots[0], "a.txt"), "first contents");
  EXPECT_EQ(Extracted(Log(), snapshots[0], "big.bin"), big);
  EXPECT_EQ(SnapshotText(snapshots[0], SNAP_ITEM_ATTACHMENTS), "a.txt|big.bin");
  EXPECT_EQ(Extracted(design_, form, "a.txt"), "second contents");
}

// Attachments whose contents are gone from the note's database, or damaged there, when it
// is saved again: the snapshot is still taken, without them, and the save goes on.
TEST_F(SnapshotHook, AnAttachmentThatCannotBeReadIsKeptWithoutItsContents) {
  Start();
  NOTEHANDLE note = NewForm(design_, "Order", "v1");
  Attach(note, "lost.txt", "gone before the save");
  Attach(note, "bad.txt", "changed behind the platform's back");
  Attach(note, "kept.txt", "still there");
  const NOTEID form = SaveNew(note);
  // Only the object goes; the note's $FILE item still names it, so the hook finds the attachment
  // and then fails to read it.
  ASSERT_EQ(DbObjectDelete(design_, AttachmentObject(design_, form, "lost.txt")), NOERROR);
  // The data is replaced by as many zero bytes, so the length still fits and only the contents are
  // wrong.
  RunFileSql(data_dir_.File(kDesignDb), "UPDATE objects SET data = zeroblob(length(data)) WHERE id = " +
                                            std::to_string(AttachmentObject(design_, form, "bad.txt")));
  ASSERT_EQ(SaveText(form, "$Fields", "v2"), NOERROR);
  const std::vector<NOTEID> snapshots = Snapshots();
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_EQ(SnapshotText(snapshots[0], SNAP_ITEM_ATTACHMENTS), "kept.txt");
  // The answer 0 covers both an attachment that names no object and one that is not there at all,
  // so neither file may point at an object in the snapshot database.
  EXPECT_EQ(AttachmentObject(Log(), snapshots[0], "lost.txt"), 0u);
  EXPECT_EQ(AttachmentObject(Log(), snapshots[0], "bad.txt"), 0u);
  EXPECT_EQ(Extracted(Log(), snapshots[0], "kept.txt"), "still there");
}

// The contents a pruned snapshot kept go with it; the newest snapshot keeps its own.
TEST_F(SnapshotHook, PruningRemovesTheContentsItsSnapshotsKept) {
  Start("BufferDepth=1\n");
  NOTEHANDLE note = NewForm(design_, "Order", "v1");
  Attach(note, "a.txt", "one");
  const NOTEID form = SaveNew(note);
  ASSERT_EQ(SaveAttachments(design_, form, {{"a.txt", "two"}}), NOERROR);
  // Taken now, because the next save prunes this snapshot and its item could no longer be read.
  const uint32_t pruned = AttachmentObject(Log(), Snapshots().at(0), "a.txt");
  // With 0, the answer for a missing attachment, the check that the object is gone would pass
  // without proving anything.
  ASSERT_NE(pruned, 0u);
  ASSERT_EQ(SaveAttachments(design_, form, {{"a.txt", "three"}}), NOERROR);
  const std::vector<NOTEID> snapshots = Snapshots();
  ASSERT_EQ(snapshots.size(), 1u);
  uint32_t size = 0;
  EXPECT_NE(DbObjectSize(Log(), pruned, &size), NOERROR);
  // Saving "three" kept the version before it, "two"; the snapshot with "one" was the pruned one.
  EXPECT_EQ(Extracted(Log(), snapshots[0], "a.txt"), "two");
}

TEST_F(SnapshotHook, OtherNotesKeepEveryItemAndOnlyFlaggedReadersMove) {
  Start();
  const NOTEID view = rivov::testkit::AddDesignNote(design_, NOTE_CLASS_VIEW, "All");
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(design_, view, 0, &note), NOERROR);
  const double number = 3;
  Append(note, 0, "Count", TYPE_NUMBER, &number, sizeof number);
  // Appended without the readers flag. The name alone must not make the hook move the item.
  Append(note, ITEM_SUMMARY, "$Readers", TYPE_TEXT, "CN=Bo", 5);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);  // the stored view had neither item yet
  NoteClose(note);
  ASSERT_EQ(SaveText(view, FIELD_TITLE, "All Orders"), NOERROR);

  const std::vector<NOTEID> snapshots = Snapshots();
  // The save above kept the view as it was first added, and the title change kept the version with
  // Count and $Readers, so only the second snapshot can show what became of them.
  ASSERT_EQ(snapshots.size(), 2u);
  const NOTEID last = snapshots[1];
  EXPECT_EQ(SnapshotText(last, SNAP_ITEM_NOTE_CLASS), "8");
  EXPECT_TRUE(SnapshotHas(last, "Count"));
  EXPECT_FALSE(SnapshotHas(last, SNAP_ITEM_PLACEHOLDERS));
  EXPECT_EQ(SnapshotText(last, "$Readers"), "CN=Bo");
  EXPECT_FALSE(SnapshotHas(last, SNAP_ITEM_READER));
}

TEST_F(SnapshotHook, DepthOneKeepsTheNewestUpdateAndDeletionsAreNeverPruned) {
  Start("BufferDepth=1\n");
  const NOTEID form = AddForm("Order", "v1");
  for (const char* fields : {"v2", "v3", "v4"}) ASSERT_EQ(SaveText(form, "$Fields", fields), NOERROR);
  std::vector<NOTEID> snapshots = Snapshots();
  ASSERT_EQ(snapshots.size(), 1u);
  // Saving v2, v3 and v4 kept v1, v2 and v3 in turn, and at depth 1 each new snapshot pushed out
  // the one before.
  EXPECT_EQ(SnapshotText(snapshots[0], "$Fields"), "v3");

  ASSERT_EQ(NoteDelete(design_, form, 0), NOERROR);
  snapshots = Snapshots();
  // The deletion adds a snapshot of v4, the version last stored, and the update snapshot stays
  // beside it although the depth is 1.
  ASSERT_EQ(snapshots.size(), 2u);
  EXPECT_EQ(SnapshotText(snapshots[0], "$Fields"), "v3");
  EXPECT_EQ(SnapshotText(snapshots[1], SNAP_ITEM_OPERATION), "DELETION");
  EXPECT_EQ(SnapshotText(snapshots[1], "$Fields"), "v4");
  // A deletion's snapshot has no copy time, which sets it apart from the update snapshots.
  EXPECT_FALSE(SnapshotHas(snapshots[1], SNAP_ITEM_TIME_COPIED));
}

TEST_F(SnapshotHook, SnapshotsCopiedAtTheSameTimeAreAllPruned) {
  Start("BufferDepth=1\n");
  const NOTEID form = AddForm("Order", "v1");
  ASSERT_EQ(SaveText(form, "$Fields", "v2"), NOERROR);
  // A second snapshot of the same note and the same copy time.
  NOTEHANDLE snapshot = NULLHANDLE, twin = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(Log(), Snapshots().at(0), 0, &snapshot), NOERROR);
  ASSERT_EQ(NoteCopy(snapshot, &twin), NOERROR);
  ORIGINATORID oid{};
  // The copy needs an originator id of its own and the note id 0; otherwise it would still carry
  // the identity of the snapshot it was copied from and not be saved as a second note.
  ASSERT_EQ(DbOidGenerate(Log(), &oid), NOERROR);
  NoteHeaderSet(twin, NOTE_FIELD_OID, &oid);
  const NOTEID newNote = 0;
  NoteHeaderSet(twin, NOTE_FIELD_ID, &newNote);
  ASSERT_EQ(NoteSave(twin, 0), NOERROR);
  NoteClose(twin);
  NoteClose(snapshot);
  // Makes sure that both snapshots exist, or the pruning checked below would have only one to
  // remove.
  ASSERT_EQ(Snapshots().size(), 2u);

  // This save keeps v2 and has to remove both snapshots of v1. Pruning that told snapshots apart
  // by copy time alone could leave one of them.
  ASSERT_EQ(SaveText(form, "$Fields", "v3"), NOERROR);
  const std::vector<NOTEID> snapshots = Snapshots();
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_EQ(SnapshotText(snapshots[0], "$Fields"), "v2");
}

TEST_F(SnapshotHook, PruningFindsEachNotesSnapshotsAmongThoseOfManyNotes) {
  constexpr int kForms = 40;
  Start("BufferDepth=2\n");
  std::vector<NOTEID> forms;
  for (int index = 0; index < kForms; ++index) forms.push_back(AddForm("Form " + std::to_string(index), "v0"));
  // All forms are saved once before the next round starts, so the snapshots of one form lie
  // scattered among those of the other 39.
  for (const char* fields : {"v1", "v2", "v3"})
    for (NOTEID form : forms) ASSERT_EQ(SaveText(form, "$Fields", fields), NOERROR);
  std::map<std::string, std::vector<std::string>> kept;
  for (NOTEID snapshot : Snapshots())
    kept[SnapshotText(snapshot, SNAP_ITEM_UNID)].push_back(SnapshotText(snapshot, "$Fields"));
  ASSERT_EQ(kept.size(), static_cast<size_t>(kForms));
  // Three saves keep v0, v1 and v2 of each form, and depth 2 drops v0. Of 120 snapshots taken, 80
  // remain, and they must be the right two for every form.
  for (NOTEID form : forms) EXPECT_EQ(kept[UnidOf(design_, form)], (std::vector<std::string>{"v1", "v2"}));
}

TEST_F(SnapshotHook, WithoutTheViewByUniversalIdEverySnapshotIsSearched) {
  Start("BufferDepth=1\n");
  const NOTEID form = AddForm("Order", "v1");
  const NOTEID other = AddForm("Other", "v1");
  ASSERT_EQ(SaveText(form, "$Fields", "v2"), NOERROR);  // the view is found and remembered
  NOTEID view = 0;
  ASSERT_EQ(DesignNoteFind(Log(), SNAPSHOT_VIEW_BY_UNID, NOTE_CLASS_VIEW, &view), NOERROR);
  // Deleted after the hook has used it, so a view remembered from the first save is now gone as
  // well.
  ASSERT_EQ(NoteDelete(Log(), view, 0), NOERROR);
  for (const char* fields : {"v3", "v4"}) ASSERT_EQ(SaveText(form, "$Fields", fields), NOERROR);
  ASSERT_EQ(SaveText(other, "$Fields", "v2"), NOERROR);
  const std::vector<NOTEID> snapshots = Snapshots();
  // One for each note: the saves of v3 and v4 left only v3 for the form, and the last save kept
  // the other note's v1. That save searches both notes' snapshots and must not prune the form's.
  ASSERT_EQ(snapshots.size(), 2u);
  EXPECT_EQ(SnapshotText(snapshots[0], "$Fields"), "v3");
  EXPECT_EQ(SnapshotText(snapshots[1], SNAP_ITEM_UNID), UnidOf(design_, other));
}

TEST_F(SnapshotHook, NotesAndDatabasesThatAreNotSnapshotted) {
  Start();
  // Apart from the new form, a case changes a note that was already saved once. It thus has a
  // stored version, and only its class, its flag or its database keeps it from being snapshotted.
  const struct {
    const char* what;
    std::function<STATUS()> change;
  } cases[] = {
      {"a data document",
       [this] {
         return SaveText(rivov::testkit::AddDesignNote(design_, NOTE_CLASS_DOCUMENT, "Doc"), "Subject", "new");
       }},
      {"the access control list",
       [this] {
         return SaveText(rivov::testkit::AddDesignNote(design_, NOTE_CLASS_ACL, "ACL"), "Entry", "new");
       }},
      {"a form flagged X",
       [this] {
         return SaveText(rivov::testkit::AddDesignNote(design_, NOTE_CLASS_FORM, "Hidden", "X"), "$Fields", "new");
       }},
      {"a new form", [this] { return AddForm("New", "v1") ? STATUS(NOERROR) : STATUS(1); }},
      {"a form of a database not covered",
       [this] {
         // The name is outside the patterns used when none are set, while design.ntf, used by the
         // other cases, is inside them.
         const DBHANDLE data = rivov::testkit::CreateDatabase("data.nsf");
         const STATUS status = SaveText(AddForm("Order", "v1", data), "$Fields", "v2", data);
         DbClose(data);
         return status;
       }},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.change(), NOERROR) << c.what;
    // Checked after each case, so the first failure names the case that left a snapshot; later
    // cases would then fail too.
    EXPECT_TRUE(Snapshots().empty()) << c.what;
  }
}

TEST_F(SnapshotHook, PatternsMatchThePathInTheDataDirectoryAndAnExcludeWins) {
  Start("IncludeFiles=apps/*.ntf\nExcludeFiles=apps/old*.ntf\n");
  std::filesystem::create_directories(data_dir_.File("apps"));
  // x.ntf matches the include pattern alone, old1.ntf matches both patterns and so is left out,
  // and design.ntf, covered in the other tests, matches no include pattern here.
  const struct {
    const char* path;
    size_t snapshots;
  } cases[] = {{"apps/x.ntf", 1}, {"apps/old1.ntf", 0}, {kDesignDb, 0}};
  for (const auto& c : cases) {
    const DBHANDLE db = std::string(c.path) == kDesignDb ? design_ : rivov::testkit::CreateDatabase(c.path);
    // Snapshots add up over the cases, so the difference is compared and not the total.
    const size_t before = Snapshots().size();
    EXPECT_EQ(SaveText(AddForm("Order", "v1", db), "$Fields", "v2", db), NOERROR) << c.path;
    EXPECT_EQ(Snapshots().size() - before, c.snapshots) << c.path;
    // Only handles opened in this loop are closed; design_ belongs to the fixture and is closed in
    // TearDown.
    if (db != design_) DbClose(db);
  }
  EXPECT_EQ(SnapshotText(Snapshots().at(0), SNAP_ITEM_PATH), "apps/x.ntf");
}

TEST_F(SnapshotHook, AMissingSnapshotDatabaseIsMadeFromTheTemplate) {
  Start();
  ASSERT_FALSE(std::filesystem::exists(data_dir_.File(SNAPSHOT_DB_PATH)));
  ASSERT_EQ(SaveText(AddForm("Order", "v1"), "$Fields", "v2"), NOERROR);
  ASSERT_EQ(Snapshots().size(), 1u);
  // The two views come with the template, so finding them shows that the database was not made
  // empty.
  for (const char* view : {SNAPSHOT_VIEW_BY_UNID, SNAPSHOT_VIEW_BY_PATH}) {
    NOTEID id = 0;
    EXPECT_EQ(DesignNoteFind(Log(), view, NOTE_CLASS_VIEW, &id), NOERROR) << view;
  }
}

// The hook keeps the snapshot database open between saves; one deleted meanwhile is not
// written through the old handle: the next save makes it again for its snapshot.
TEST_F(SnapshotHook, ASnapshotDatabaseDeletedMeanwhileIsMadeAgainForTheNextSnapshot) {
  Start();
  const NOTEID form = AddForm("Order", "v1");
  ASSERT_EQ(SaveText(form, "$Fields", "v2"), NOERROR);
  ASSERT_EQ(SaveText(form, "$Fields", "v3"), NOERROR);
  // The hook still keeps a handle on the deleted file. On the next save its file id no longer
  // matches the path, so the handle is closed and the database opened anew.
  ASSERT_EQ(DbDelete(SNAPSHOT_DB_PATH), NOERROR);
  ASSERT_EQ(SaveText(form, "$Fields", "v4"), NOERROR);
  // The first use of Log() in this test. Calling it before the deletion would have left the test
  // reading the old file through its own handle.
  const std::vector<NOTEID> snapshots = Snapshots();
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_EQ(SnapshotText(snapshots[0], "$Fields"), "v3");
}

TEST_F(SnapshotHook, SavesGoOnWhenTheSnapshotDatabaseCannotBeOpenedOrMade) {
  Start();
  const struct {
    const char* what;
    std::function<void(const rivov::testkit::ScopedDataDir&)> spoil;
  } cases[] = {
      {"a damaged snapshot database",
       [](const auto& dir) {
         std::filesystem::create_directories(dir.File("korvane"));
         std::ofstream(dir.File(SNAPSHOT_DB_PATH)) << "not a database";
       }},
      {"no template", [](const auto& dir) { std::filesystem::remove(dir.File(SNAPSHOT_TEMPLATE_FILE)); }},
  };
  for (const auto& c : cases) {
    // Each case starts without a snapshot database and with a whole template, so what one case
    // spoils does not reach the next.
    std::filesystem::remove_all(data_dir_.File("korvane"));
    std::filesystem::copy_file(SNAPSHOT_TEMPLATE_PATH, data_dir_.File(SNAPSHOT_TEMPLATE_FILE),
                               std::filesystem::copy_options::overwrite_existing);
    c.spoil(data_dir_);
    const NOTEID form = AddForm("Order", "v1");
    // The hook cannot borrow a log here and answers NOERROR, so the save must succeed. The
    // deletion below takes the same way out.
    EXPECT_EQ(SaveText(form, "$Fields", "v2"), NOERROR) << c.what;
    EXPECT_EQ(NoteDelete(design_, form, 0), NOERROR) << c.what;
  }
}

TEST_F(SnapshotHook, FourThreadsSavingAtOnceLeaveOneSnapshotPerSave) {
  constexpr int kThreads = 4;
  constexpr int kSaves = 5;
  Start();
  std::vector<NOTEID> forms;
  // Saved as the hook lets through, so that the threads make the snapshot database.
  for (int index = 0; index < kThreads; ++index)
    forms.push_back(SaveNew(NewForm(design_, "Form " + std::to_string(index), "v0"), UPDATE_INTERNAL));
  // If the saves above had made the database already, the threads would not compete to create it
  // and that part would go untested.
  ASSERT_FALSE(std::filesystem::exists(data_dir_.File(SNAPSHOT_DB_PATH)));
  std::vector<std::thread> threads;
  // One slot for each thread, so the counts need no lock; they are checked on the main thread
  // after the joins.
  std::vector<int> failures(kThreads, 0);
  for (int index = 0; index < kThreads; ++index)
    threads.emplace_back([&, index] {
      // A thread calls the platform only between ThreadInit and ThreadTerminate, and opens a
      // design database handle of its own to save through.
      ThreadInit();
      DBHANDLE db = NULLHANDLE;
      if (DbOpenByPath(kDesignDb, &db) != NOERROR) ++failures[index];
      // When the open failed, the loop is skipped and the thread reports that one failure.
      for (int save = 1; save <= kSaves && db; ++save)
        if (SaveText(forms[index], "$Fields", "v" + std::to_string(save), db) != NOERROR) ++failures[index];
      if (db) DbClose(db);
      ThreadTerminate();
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<int>(kThreads, 0));

  std::map<std::string, int> perForm;
  for (NOTEID snapshot : Snapshots()) ++perForm[SnapshotText(snapshot, SNAP_ITEM_UNID)];
  // The number of notes is checked before the lookups below, since operator[] adds an entry with 0
  // for an id it does not find.
  ASSERT_EQ(perForm.size(), static_cast<size_t>(kThreads));
  // Five saves keep v0 to v4 of each form, 20 snapshots in all. A save lost to another thread, or
  // pruning at the default depth, would lower a count.
  for (NOTEID form : forms) EXPECT_EQ(perForm[UnidOf(design_, form)], kSaves);
}

}  // namespace
}  // namespace tolmek_test
