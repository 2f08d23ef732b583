// A snapshot read back as its note and restored into its database, with the real hook
// keeping the snapshots: in place over an existing note, every item byte for byte and in
// its place, every attachment with its contents, again under the old universal id for a
// deleted one, the placeholders of snapshots made by earlier hooks and the readers put
// back, attachments without contents left out and named, a damaged snapshot refused
// naming its item.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "SnapshotHookFixture.h"
#include "common/LogFile.h"
#include "common/SnapshotDatabase.h"
#include "core/items/IdentifierText.h"
#include "fixture_notes.h"

namespace {

using rivov::testkit::DumpItems;
using rivov::testkit::ItemDump;
using tolmek_test::NewForm;
using tolmek_test::SaveNew;

STATUS Append(NOTEHANDLE note, uint16_t flags, const char* name, uint16_t type, const void* value, uint32_t length) {
  return ItemAppend(note, flags, name, static_cast<uint16_t>(std::strlen(name)), type, value, length);
}

const ItemDump* Find(const std::vector<ItemDump>& items, const std::string& name) {
  for (const ItemDump& item : items)
    if (item.name == name) return &item;
  return nullptr;
}

std::string UnidOf(DBHANDLE db, NOTEID id) {
  ORIGINATORID oid{};
  if (NoteInfoById(db, id, &oid, nullptr, nullptr) != NOERROR) return "<none>";
  CKRVString text;
  FormatUnid(text, UNID{oid.File, oid.Note});
  return text.GetText();
}

std::string Text(DBHANDLE db, NOTEID id, const char* item) {
  NOTEHANDLE note = NULLHANDLE;
  char text[256] = {};
  if (NoteOpenById(db, id, 0, &note) != NOERROR) return "<none>";
  ItemGetText(note, item, text, sizeof text);
  NoteClose(note);
  return text;
}

class Restore : public tolmek_test::SnapshotHookTest {
 protected:
  void SetUp() override { Start(); }

  KRVSTATUS RestoreInto(NOTEID target, NOTEID snapshot, NOTEID* created = nullptr,
                        SnapshotRestoreReport* report = nullptr) {
    CLogFile log;
    if (KRVSTATUS status = log.Open(false)) return status;
    return log.RestoreSnapshot(design_, target, snapshot, created, report);
  }
};

// Every kind of item a form may hold comes back from its snapshot exactly as it was stored:
// non-summary numbers and times, placeholder-flagged texts, readers, lists, several
// instances of one name, rich text.
TEST_F(Restore, ARollbackGivesBackEveryItemOfTheFirstVersionByteForByte) {
  NOTEHANDLE note = NewForm(design_, "Order", "v1");
  const double answer = 42, summary = 7;
  TIMEDATE time{};
  TimeNow(&time);
  const char readers[] = "CN=Ann Lee/O=Acme";
  const std::string body("\x01\x00" "rich text bytes", 17);
  const std::string list = std::string("\x02\x00\x01\x00\x02\x00", 6) + "abc";
  ASSERT_EQ(Append(note, 0, "Answer", TYPE_NUMBER, &answer, sizeof answer), NOERROR);
  ASSERT_EQ(Append(note, 0, "Stamp", TYPE_TIME, &time, sizeof time), NOERROR);
  ASSERT_EQ(Append(note, ITEM_PLACEHOLDER, "Hint", TYPE_TEXT, "shown when empty", 16), NOERROR);
  ASSERT_EQ(Append(note, ITEM_PLACEHOLDER | ITEM_SUMMARY, "Flagged", TYPE_NUMBER, &summary, sizeof summary), NOERROR);
  ASSERT_EQ(Append(note, ITEM_SUMMARY, "Count", TYPE_NUMBER, &summary, sizeof summary), NOERROR);
  ASSERT_EQ(Append(note, ITEM_SUMMARY, "Choices", TYPE_TEXT_LIST, list.data(), static_cast<uint32_t>(list.size())),
            NOERROR);
  ASSERT_EQ(Append(note, 0, "$Body", TYPE_COMPOSITE, body.data(), static_cast<uint32_t>(body.size())), NOERROR);
  ASSERT_EQ(Append(note, 0, "$Body", TYPE_COMPOSITE, "second part", 11), NOERROR);
  ASSERT_EQ(Append(note, ITEM_READERS | ITEM_NAMES | ITEM_SUMMARY, "$Readers", TYPE_TEXT, readers, sizeof readers - 1),
            NOERROR);
  const NOTEID form = SaveNew(note);
  const std::vector<ItemDump> first = DumpItems(design_, form);

  ASSERT_EQ(NoteOpenById(design_, form, 0, &note), NOERROR);
  const double changed = 43;
  ASSERT_EQ(ItemSetNumber(note, "Answer", changed), NOERROR);
  ItemDelete(note, "Hint", 4);
  ItemDelete(note, "$Readers", 8);
  ItemSetText(note, "$Fields", "v2", 2);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  ASSERT_NE(tolmek_test::ItemsByName(DumpItems(design_, form)), tolmek_test::ItemsByName(first));

  SnapshotRestoreReport report;
  ASSERT_EQ(RestoreInto(form, Snapshots().at(0), nullptr, &report), 0u);
  EXPECT_EQ(tolmek_test::ItemsByName(DumpItems(design_, form)), tolmek_test::ItemsByName(first));
  EXPECT_TRUE(report.itemsWithoutValues.empty());
  EXPECT_EQ(report.damagedItem, nullptr);
}

// One version of a form: its items as stored and the contents of its attachments.
struct Version {
  std::vector<ItemDump> items;
  std::map<std::string, std::string> files;
};

// Opens the form, lets `change` work on it, saves; the version now stored.
Version SaveVersion(DBHANDLE db, NOTEID form, const std::function<void(NOTEHANDLE)>& change,
                    const std::map<std::string, std::string>& files) {
  NOTEHANDLE note = NULLHANDLE;
  EXPECT_EQ(NoteOpenById(db, form, 0, &note), NOERROR);
  change(note);
  EXPECT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  return {DumpItems(db, form), files};
}

void ReplaceAttachment(NOTEHANDLE note, const std::string& name, const std::string& bytes) {
  tolmek_test::Detach(note, name);
  if (!bytes.empty()) tolmek_test::Attach(note, name, bytes);
}

// A form through four versions (attachments replaced, added and removed, several MB among
// them, readers between other items, then gone), rolled back to each of its snapshots in
// turn: every time every item is back in its place and every attachment extracts to the
// bytes it had.
TEST_F(Restore, RollbacksToEachSnapshotGiveBackEveryAttachmentAndTheItemOrder) {
  const std::string big = tolmek_test::PatternBytes(6 * 1024 * 1024 + 5);
  const char readers[] = "CN=Ann Lee/O=Acme";
  NOTEHANDLE note = NewForm(design_, "Order", "v1");
  ASSERT_EQ(Append(note, 0, "Before", TYPE_TEXT, "b", 1), NOERROR);
  ASSERT_EQ(Append(note, ITEM_READERS | ITEM_NAMES | ITEM_SUMMARY, "$Readers", TYPE_TEXT, readers, sizeof readers - 1),
            NOERROR);
  tolmek_test::Attach(note, "a.txt", "alpha one");
  tolmek_test::Attach(note, "big.bin", big);
  ASSERT_EQ(Append(note, 0, "After", TYPE_TEXT, "a", 1), NOERROR);
  const NOTEID form = SaveNew(note);
  std::vector<Version> versions = {{DumpItems(design_, form), {{"a.txt", "alpha one"}, {"big.bin", big}}}};
  versions.push_back(SaveVersion(design_, form, [](NOTEHANDLE n) {
    ReplaceAttachment(n, "a.txt", "alpha two");
    ReplaceAttachment(n, "big.bin", "");
    tolmek_test::Attach(n, "c.txt", "gamma");
  }, {{"a.txt", "alpha two"}, {"c.txt", "gamma"}, {"big.bin", "<none>"}}));
  versions.push_back(SaveVersion(design_, form, [](NOTEHANDLE n) {
    ItemDelete(n, "$Readers", 8);
    ReplaceAttachment(n, "a.txt", "alpha three");
  }, {{"a.txt", "alpha three"}, {"c.txt", "gamma"}, {"big.bin", "<none>"}}));
  SaveVersion(design_, form, [](NOTEHANDLE n) { ReplaceAttachment(n, "c.txt", ""); }, {});
  const std::vector<NOTEID> snapshots = Snapshots();
  ASSERT_EQ(snapshots.size(), versions.size());

  for (const size_t index : {1u, 0u, 2u, 0u}) {
    SCOPED_TRACE("version " + std::to_string(index + 1));
    SnapshotRestoreReport report;
    ASSERT_EQ(RestoreInto(form, snapshots[index], nullptr, &report), 0u);
    EXPECT_TRUE(report.attachmentsNotRestored.empty());
    EXPECT_EQ(tolmek_test::WithoutObjectIds(DumpItems(design_, form)),
              tolmek_test::WithoutObjectIds(versions[index].items));
    for (const auto& [name, bytes] : versions[index].files)
      EXPECT_EQ(tolmek_test::Extracted(design_, form, name), bytes) << name;
  }
}

// Attachments a rollback cannot give their contents: of snapshots made before snapshots
// kept them (the object named still there, or gone since), a kept copy lost from the
// snapshot database, a file already unreadable when the snapshot was taken. Those that
// cannot come back are left out and named; the rest of the note comes back.
TEST_F(Restore, AttachmentsWithoutContentsAreLeftOutAndNamed) {
  using Objects = std::map<std::string, uint32_t>;
  const struct {
    const char* what;
    bool replaceAfter;  // the attachment is replaced after the snapshot's version
    std::function<void(NOTEID snapshot, const Objects& first)> spoil;
    std::vector<std::string> notRestored;
    std::string extracted;
  } cases[] = {
      {"made before attachments were kept, the file unchanged since", false,
       [this](NOTEID snapshot, const Objects& first) { AsBeforeAttachmentsWereKept(snapshot, first); }, {}, "one"},
      {"made before attachments were kept, the file replaced since", true,
       [this](NOTEID snapshot, const Objects& first) { AsBeforeAttachmentsWereKept(snapshot, first); },
       {"a.txt"},
       "<none>"},
      {"the kept contents lost from the snapshot database", true,
       [this](NOTEID snapshot, const Objects&) {
         ASSERT_EQ(DbObjectDelete(Log(), tolmek_test::AttachmentObject(Log(), snapshot, "a.txt")), NOERROR);
       },
       {"a.txt"},
       "<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NOTEHANDLE note = NewForm(design_, c.what, "v1");
    tolmek_test::Attach(note, "a.txt", "one");
    tolmek_test::Attach(note, "b.txt", "other");
    const NOTEID form = SaveNew(note);
    const Objects first = {{"a.txt", tolmek_test::AttachmentObject(design_, form, "a.txt")},
                           {"b.txt", tolmek_test::AttachmentObject(design_, form, "b.txt")}};
    const size_t before = Snapshots().size();
    SaveVersion(design_, form, [&](NOTEHANDLE n) {
      ItemSetText(n, "$Fields", "v2", 2);
      if (c.replaceAfter) ReplaceAttachment(n, "a.txt", "two");
    }, {});
    const NOTEID snapshot = Snapshots().at(before);
    c.spoil(snapshot, first);
    SnapshotRestoreReport report;
    ASSERT_EQ(RestoreInto(form, snapshot, nullptr, &report), 0u);
    std::vector<std::string> named;
    for (const CKRVString& name : report.attachmentsNotRestored) named.emplace_back(name.GetText());
    EXPECT_EQ(named, c.notRestored);
    EXPECT_EQ(tolmek_test::Extracted(design_, form, "a.txt"), c.extracted);
    EXPECT_EQ(tolmek_test::Extracted(design_, form, "b.txt"), "other");
    EXPECT_EQ(Text(design_, form, "$Fields"), "v1");
  }

  // A file whose contents were already gone when the snapshot was taken.
  NOTEHANDLE note = NewForm(design_, "Unreadable", "v1");
  tolmek_test::Attach(note, "a.txt", "one");
  const NOTEID form = SaveNew(note);
  ASSERT_EQ(DbObjectDelete(design_, tolmek_test::AttachmentObject(design_, form, "a.txt")), NOERROR);
  ASSERT_EQ(SaveText(form, "$Fields", "v2"), NOERROR);
  SnapshotRestoreReport report;
  ASSERT_EQ(RestoreInto(form, Snapshots().back(), nullptr, &report), 0u);
  ASSERT_EQ(report.attachmentsNotRestored.size(), 1u);
  EXPECT_STREQ(report.attachmentsNotRestored[0].GetText(), "a.txt");
  EXPECT_EQ(tolmek_test::Extracted(design_, form, "a.txt"), "<none>");
}

TEST_F(Restore, AnExistingNoteIsOverwrittenInPlace) {
  const NOTEID form = AddForm("Orders", "v1");
  const std::string unid = UnidOf(design_, form);
  ASSERT_EQ(SaveText(form, "$Fields", "v2"), NOERROR);
  ASSERT_EQ(Snapshots().size(), 1u);
  ASSERT_EQ(RestoreInto(form, Snapshots()[0]), 0u);
  EXPECT_EQ(Text(design_, form, "$Fields"), "v1");
  EXPECT_EQ(UnidOf(design_, form), unid);
  EXPECT_EQ(Snapshots().size(), 2u);  // the replaced version became a snapshot itself
  const std::vector<ItemDump> items = DumpItems(design_, form);
  for (const char* snapItem : {SNAP_ITEM_NOTE_CLASS, SNAP_ITEM_UNID, SNAP_ITEM_PATH, SNAP_ITEM_OPERATION,
                               SNAP_ITEM_UPDATED_BY, SNAP_ITEM_SERVER, SNAP_ITEM_TIME_COPIED})
    EXPECT_EQ(Find(items, snapItem), nullptr) << snapItem;
  uint16_t noteClass = 0;
  NoteInfoById(design_, form, nullptr, &noteClass, nullptr);
  EXPECT_EQ(noteClass, NOTE_CLASS_FORM);
}

TEST_F(Restore, ADeletedNoteComesBackUnderItsUniversalId) {
  const NOTEID form = AddForm("Gone", "v1");
  const std::string unid = UnidOf(design_, form);
  ASSERT_EQ(NoteDelete(design_, form, 0), NOERROR);
  ASSERT_EQ(Snapshots().size(), 1u);
  NOTEID created = 0;
  ASSERT_EQ(RestoreInto(0, Snapshots()[0], &created), 0u);
  ASSERT_NE(created, 0u);
  UNID parsed{};
  ParseUnidText(unid.c_str(), &parsed);
  NOTEID found = 0;
  EXPECT_EQ(NoteInfoByUnid(design_, &parsed, &found), NOERROR);
  EXPECT_EQ(found, created);
  EXPECT_EQ(Text(design_, created, "$Fields"), "v1");
}

// Snapshots made by earlier hooks set a form's placeholders aside: they come back empty
// (numbers and times 0), and the restore names them.
TEST_F(Restore, PlaceholdersOfEarlierSnapshotsComeBackEmptyNamedAndReadersOnlyFromTheSnapshot) {
  NOTEHANDLE note = NewForm(design_, "Order", "v1");
  const double number = 7;
  TIMEDATE time{};
  TimeNow(&time);
  const char readers[] = "CN=Ann Lee/O=Acme";
  EXPECT_EQ(Append(note, 0, "Alpha", TYPE_NUMBER, &number, sizeof number), NOERROR);
  EXPECT_EQ(Append(note, ITEM_PLACEHOLDER | ITEM_SUMMARY, "zeta", TYPE_TEXT, "p", 1), NOERROR);
  EXPECT_EQ(Append(note, 0, "beta", TYPE_TIME, &time, sizeof time), NOERROR);
  EXPECT_EQ(Append(note, ITEM_PLACEHOLDER, "Numbered", TYPE_NUMBER, &number, sizeof number), NOERROR);
  EXPECT_EQ(Append(note, ITEM_READERS | ITEM_NAMES | ITEM_SUMMARY, "$Readers", TYPE_TEXT, readers, sizeof readers - 1),
            NOERROR);
  const NOTEID withReaders = SaveNew(note);
  const NOTEID plain = AddForm("Plain", "v1");
  ASSERT_EQ(SaveText(withReaders, "$Fields", "v2"), NOERROR);
  ASSERT_EQ(SaveText(plain, "$Fields", "v2"), NOERROR);
  const std::vector<NOTEID> snapshots = Snapshots();
  ASSERT_EQ(snapshots.size(), 2u);
  SetPlaceholdersAside(snapshots[0], {"Alpha;0;768", "beta;0;1024", "Numbered;256;768", "zeta;260;1280"});

  CLogFile log;
  ASSERT_EQ(log.Open(false), 0u);
  NOTEHANDLE loaded = NULLHANDLE;
  SnapshotRestoreReport report;
  ASSERT_EQ(log.LoadSnapshotNote(snapshots[0], &loaded, &report), 0u);
  std::vector<std::string> named;
  for (const CKRVString& name : report.itemsWithoutValues) named.emplace_back(name.GetText());
  EXPECT_EQ(named, (std::vector<std::string>{"Alpha", "beta", "Numbered", "zeta"}));
  const std::vector<ItemDump> items = DumpItems(loaded);
  NoteClose(loaded);
  const struct {
    const char* name;
    uint16_t flags;
    std::vector<uint8_t> value;  // the type word first
  } expected[] = {
      {"Alpha", 0, {0x00, 0x03, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"beta", 0, {0x00, 0x04, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"zeta", ITEM_PLACEHOLDER | ITEM_SUMMARY, {0x00, 0x05}},
      {"Numbered", ITEM_PLACEHOLDER, {0x00, 0x03, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : expected) {
    const ItemDump* item = Find(items, c.name);
    ASSERT_NE(item, nullptr) << c.name;
    EXPECT_EQ(item->flags, c.flags) << c.name;
    EXPECT_EQ(item->value, c.value) << c.name;
  }
  const ItemDump* restoredReaders = Find(items, SNAP_NOTE_READERS_ITEM);
  ASSERT_NE(restoredReaders, nullptr);
  EXPECT_TRUE(restoredReaders->flags & ITEM_READERS);
  EXPECT_EQ(Find(items, SNAP_ITEM_READER), nullptr);
  EXPECT_EQ(Find(items, SNAP_ITEM_PLACEHOLDERS), nullptr);

  ASSERT_EQ(log.LoadSnapshotNote(snapshots[1], &loaded), 0u);
  EXPECT_EQ(Find(DumpItems(loaded), SNAP_NOTE_READERS_ITEM), nullptr);
  NoteClose(loaded);
}

TEST_F(Restore, ADamagedSnapshotIsRefusedNamingItsItem) {
  const NOTEID form = AddForm("Orders", "v1");
  ASSERT_EQ(SaveText(form, "$Fields", "v2"), NOERROR);
  ASSERT_EQ(SaveText(form, "$Fields", "v3"), NOERROR);
  ASSERT_EQ(SaveText(form, "$Fields", "v4"), NOERROR);
  const std::vector<NOTEID> snapshots = Snapshots();
  ASSERT_EQ(snapshots.size(), 3u);
  DamageSnapshot(snapshots[0], SNAP_ITEM_NOTE_CLASS, "");
  DamageSnapshot(snapshots[1], SNAP_ITEM_UNID, "not a universal id");
  SetPlaceholdersAside(snapshots[2], {"no flags or type"});
  const struct {
    NOTEID snapshot;
    KRVSTATUS status;
    const char* item;
  } cases[] = {{snapshots[0], STATUS_ITEM_NOT_FOUND, SNAP_ITEM_NOTE_CLASS},
               {snapshots[1], STATUS_VALUE_DAMAGED, SNAP_ITEM_UNID},
               {snapshots[2], STATUS_VALUE_DAMAGED, SNAP_ITEM_PLACEHOLDERS}};
  for (const auto& c : cases) {
    SnapshotRestoreReport report;
    EXPECT_EQ(RestoreInto(form, c.snapshot, nullptr, &report), c.status);
    ASSERT_NE(report.damagedItem, nullptr);
    EXPECT_STREQ(report.damagedItem, c.item);
  }
  EXPECT_EQ(Text(design_, form, "$Fields"), "v4");
}

}  // namespace
