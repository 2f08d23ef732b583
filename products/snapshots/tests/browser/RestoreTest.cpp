// A snapshot read back as its note and restored into its database, with the real hook
// keeping the snapshots: in place over an existing note, again under the old universal id
// for a deleted one, placeholders and readers put back, a snapshot without its class
// refused.
#include <gtest/gtest.h>

#include <cstring>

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

  KRVSTATUS RestoreInto(NOTEID target, NOTEID snapshot, NOTEID* created = nullptr) {
    CLogFile log;
    if (KRVSTATUS status = log.Open(false)) return status;
    return log.RestoreSnapshot(design_, target, snapshot, created);
  }
};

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

TEST_F(Restore, PlaceholdersComeBackEmptyAndReadersOnlyFromTheSnapshot) {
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

  CLogFile log;
  ASSERT_EQ(log.Open(false), 0u);
  NOTEHANDLE loaded = NULLHANDLE;
  ASSERT_EQ(log.LoadSnapshotNote(snapshots[0], &loaded), 0u);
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

TEST_F(Restore, ASnapshotWithoutItsClassIsRefused) {
  const NOTEID form = AddForm("Orders", "v1");
  ASSERT_EQ(SaveText(form, "$Fields", "v2"), NOERROR);
  const NOTEID snapshot = Snapshots().at(0);
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(Log(), snapshot, 0, &note), NOERROR);
  ItemDelete(note, SNAP_ITEM_NOTE_CLASS, static_cast<uint16_t>(std::strlen(SNAP_ITEM_NOTE_CLASS)));
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  EXPECT_EQ(RestoreInto(form, snapshot), STATUS_ITEM_NOT_FOUND);
  EXPECT_EQ(Text(design_, form, "$Fields"), "v2");
}

}  // namespace
