/*
 * Runs the hook inside a real platform start and gives the tests helpers to change design notes
 * and read back what the hook stored. Start must come first: it lays out the data directory,
 * restarts the runtime with the hook listed and opens design_. The tests then save through design_
 * or a handle of their own, and read the results through log_, a separate handle that Log() opens
 * once the snapshot database exists. TearDown closes both handles before it ends the runtime.
 */
#include "SnapshotHookFixture.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/SnapshotDatabase.h"

namespace tolmek_test {

namespace {

constexpr uint16_t kTextBuffer = 1024;
// Where a $FILE value holds the object id: after the type word and the object's type.
constexpr size_t kObjectIdAt = 4;

// The $FILE instance holding the file `name`, and its value.
bool FindAttachment(NOTEHANDLE note, const std::string& name, BLOCKID* item, std::vector<uint8_t>* value) {
  const uint16_t nameLength = static_cast<uint16_t>(std::strlen(ATTACH_ITEM_NAME));
  // The file name follows the 2-byte type word and the file object's header and has no terminator,
  // so it runs to the end of the value. A value shorter than this offset is passed over.
  const size_t nameAt = 2 + OdsLength(ODS_FILE_OBJECT);
  DHANDLE block = NULLHANDLE;
  uint32_t length = 0;
  for (STATUS status = ItemInfo(note, ATTACH_ITEM_NAME, nameLength, item, nullptr, &block, &length); status == NOERROR;
       status = ItemInfoNext(note, *item, ATTACH_ITEM_NAME, nameLength, item, nullptr, &block, &length)) {
    const auto* bytes = static_cast<const uint8_t*>(MemLock(block));
    // Copied while the block is locked, because the pointer must not be used after MemUnlock.
    value->assign(bytes, bytes + length);
    MemUnlock(block);
    if (length >= nameAt && std::string(value->begin() + static_cast<long>(nameAt), value->end()) == name) return true;
  }
  return false;
}

// The search callback of Snapshots. The context must be the vector of note ids passed there, as
// the cast is not checked.
STATUS CollectId(void* context, const SEARCH_MATCH* match, const void*) {
  static_cast<std::vector<NOTEID>*>(context)->push_back(match->ID);
  return NOERROR;
}

// Each attachment of the open note named in `objects` names the object given for it.
void SetAttachmentObjects(NOTEHANDLE note, const std::map<std::string, uint32_t>& objects) {
  const uint16_t nameLength = static_cast<uint16_t>(std::strlen(ATTACH_ITEM_NAME));
  const size_t nameAt = 2 + OdsLength(ODS_FILE_OBJECT);
  BLOCKID item{};
  DHANDLE block = NULLHANDLE;
  uint32_t length = 0;
  for (STATUS status = ItemInfo(note, ATTACH_ITEM_NAME, nameLength, &item, nullptr, &block, &length); status == NOERROR;
       status = ItemInfoNext(note, item, ATTACH_ITEM_NAME, nameLength, &item, nullptr, &block, &length)) {
    auto* bytes = static_cast<uint8_t*>(MemLock(block));
    const auto found = length >= nameAt ? objects.find(std::string(bytes + nameAt, bytes + length)) : objects.end();
    // Written straight into the open note's value, so the change lasts only if the caller saves
    // the note. memcpy is used because the offset need not be aligned for a 32-bit number.
    if (found != objects.end()) std::memcpy(bytes + kObjectIdAt, &found->second, sizeof found->second);
    MemUnlock(block);
  }
}

}  // namespace

void SnapshotHookTest::Start(const std::string& tolmekSection, int kitType) {
  // The template and the settings have to be in place before RivovInit below: the hook reads its
  // settings once, when it is installed, and a later change to the file would go unseen.
  std::filesystem::copy_file(SNAPSHOT_TEMPLATE_PATH, data_dir_.File(SNAPSHOT_TEMPLATE_FILE));
  std::ofstream(data_dir_.File("korvane.ini")) << "[Tolmek]\n" << tolmekSection;
  DbClose(rivov::testkit::CreateDatabase("names.nsf"));
  RuntimeTerminate();  // a start reads the hook list afresh
  // A failed ASSERT leaves Start but not the test that called it, and design_ then stays
  // NULLHANDLE.
  ASSERT_EQ(EnvironmentSetInt("KitType", kitType), NOERROR);
  ASSERT_EQ(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "nhktolmek"), NOERROR);
  ASSERT_EQ(RivovInit(), NOERROR);
  design_ = rivov::testkit::CreateDatabase(kDesignDb, "Design");
}

void SnapshotHookTest::TearDown() {
  // Both handles close while the runtime is still up. Either may be null: design_ when Start
  // stopped early, log_ when no snapshot database was opened.
  if (design_) DbClose(design_);
  if (log_) DbClose(log_);
  EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "");
  RuntimeTerminate();
}

// The caller owns the open note; SaveNew is what closes it. The title and the fields must each
// stay below 65536 bytes, since their sizes are cut to 16 bits.
NOTEHANDLE NewForm(DBHANDLE db, const std::string& title, const std::string& fields) {
  NOTEHANDLE note = NULLHANDLE;
  EXPECT_EQ(NoteCreate(db, &note), NOERROR);
  const uint16_t formClass = NOTE_CLASS_FORM;
  NoteHeaderSet(note, NOTE_FIELD_CLASS, &formClass);
  ItemSetText(note, FIELD_TITLE, title.data(), static_cast<uint16_t>(title.size()));
  ItemSetText(note, "$Fields", fields.data(), static_cast<uint16_t>(fields.size()));
  return note;
}

NOTEID SaveNew(NOTEHANDLE note, uint16_t flags) {
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. After a
  // failed save the note is still closed.
  EXPECT_EQ(NoteSave(note, flags), NOERROR);
  NOTEID id = 0;
  NoteHeaderGet(note, NOTE_FIELD_ID, &id);
  NoteClose(note);
  return id;
}

std::vector<rivov::testkit::ItemDump> ItemsByName(std::vector<rivov::testkit::ItemDump> items,
                                                  const std::set<std::string>& leaveOut) {
  std::erase_if(items, [&](const rivov::testkit::ItemDump& item) { return leaveOut.count(item.name) > 0; });
  // A stable sort, since a plain one could swap two instances of one name, such as the $FILE items
  // of two attachments. Case counts: "ALPHA" comes before "Alpha".
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return items;
}

void Attach(NOTEHANDLE note, const std::string& name, const std::string& bytes) {
  // The process id in the name keeps test programs that run at the same time from writing each
  // other's files.
  const std::string file = ::testing::TempDir() + "attached-" + std::to_string(::getpid()) + "-" + name;
  std::ofstream(file, std::ios::binary) << bytes;
  EXPECT_EQ(NoteAttachFile(note, ATTACH_ITEM_NAME, static_cast<uint16_t>(std::strlen(ATTACH_ITEM_NAME)),
                           file.c_str(), name.c_str(), FILE_COMPRESS_NONE),
            NOERROR)
      << name;
  std::filesystem::remove(file);
}

void Detach(NOTEHANDLE note, const std::string& name) {
  BLOCKID item{};
  std::vector<uint8_t> value;
  // A name the note does not have is no failure: nothing is deleted and no expectation is
  // reported.
  if (FindAttachment(note, name, &item, &value)) {
    EXPECT_EQ(ItemDeleteByBlock(note, item), NOERROR) << name;
  }
}

std::string PatternBytes(size_t size) {
  std::string bytes(size, '\0');
  // Bytes 0, 1 and 2 are 0, 131 and 6. Without index / 251 the run would repeat every 256 bytes;
  // with it byte 256 is 1 where byte 0 is 0, so blocks that are swapped or copied twice show up.
  for (size_t index = 0; index < size; ++index) bytes[index] = static_cast<char>((index * 131 + index / 251) & 0xFF);
  return bytes;
}

std::string Extracted(DBHANDLE db, NOTEID id, const std::string& name) {
  NOTEHANDLE note = NULLHANDLE;
  if (NoteOpenById(db, id, 0, &note) != NOERROR) return "<none>";
  BLOCKID item{};
  std::vector<uint8_t> value;
  std::string extracted = "<none>";
  if (FindAttachment(note, name, &item, &value)) {
    const std::string file = ::testing::TempDir() + "extracted-" + std::to_string(::getpid()) + "-" + name;
    // A failure comes back as text, so a comparison with the expected contents fails and prints
    // the status.
    if (const STATUS status = AttachmentExtract(note, item, file.c_str())) {
      extracted = "<status " + std::to_string(status) + ">";
    } else {
      std::ifstream in(file, std::ios::binary);
      extracted.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(file);
  }
  NoteClose(note);
  return extracted;
}

uint32_t AttachmentObject(DBHANDLE db, NOTEID id, const std::string& name) {
  NOTEHANDLE note = NULLHANDLE;
  if (NoteOpenById(db, id, 0, &note) != NOERROR) return 0;
  BLOCKID item{};
  std::vector<uint8_t> value;
  uint32_t object = 0;
  // The id takes bytes 4 to 7, so a value shorter than 8 bytes gives 0, as do a missing attachment
  // and a note that does not open.
  if (FindAttachment(note, name, &item, &value) && value.size() >= kObjectIdAt + sizeof object)
    std::memcpy(&object, value.data() + kObjectIdAt, sizeof object);
  NoteClose(note);
  return object;
}

std::vector<rivov::testkit::ItemDump> WithoutObjectIds(std::vector<rivov::testkit::ItemDump> items) {
  for (rivov::testkit::ItemDump& item : items)
    if (item.name == ATTACH_ITEM_NAME && item.value.size() >= kObjectIdAt + sizeof(uint32_t))
      std::fill_n(item.value.begin() + static_cast<long>(kObjectIdAt), sizeof(uint32_t), 0);
  return items;
}

// A default argument cannot name a member, so NULLHANDLE stands for design_, which is set only
// once Start has run.
NOTEID SnapshotHookTest::AddForm(const std::string& title, const std::string& fields, DBHANDLE db) {
  return SaveNew(NewForm(db ? db : design_, title, fields));
}

STATUS SnapshotHookTest::SaveText(NOTEID id, const char* item, const std::string& text, DBHANDLE db) {
  NOTEHANDLE note = NULLHANDLE;
  // The first status that is not NOERROR is returned. When the open fails there is no note to
  // close.
  if (STATUS status = NoteOpenById(db ? db : design_, id, 0, &note)) return status;
  STATUS status = ItemSetText(note, item, text.data(), static_cast<uint16_t>(text.size()));
  if (status == NOERROR) status = NoteSave(note, 0);
  NoteClose(note);
  return status;
}

DBHANDLE SnapshotHookTest::Log() const {
  // A failed open is not remembered, so a test may ask before the first snapshot exists and again
  // after it. Once open, the handle is kept until TearDown.
  if (!log_ && DbOpenByPath(SNAPSHOT_DB_PATH, &log_) != NOERROR) log_ = NULLHANDLE;
  return log_;
}

std::vector<NOTEID> SnapshotHookTest::Snapshots() const {
  std::vector<NOTEID> ids;
  if (Log()) {
    EXPECT_EQ(DbSearch(Log(), NULLHANDLE, nullptr, 0, NOTE_CLASS_DOCUMENT, nullptr, CollectId, &ids, nullptr), NOERROR);
  }
  return ids;
}

std::string SnapshotHookTest::SnapshotText(NOTEID snapshot, const char* item) const {
  // Checked first, because an item that is present but empty must give "" and not "<missing>".
  if (!SnapshotHas(snapshot, item)) return "<missing>";
  NOTEHANDLE note = NULLHANDLE;
  char text[kTextBuffer] = {};
  if (NoteOpenById(Log(), snapshot, 0, &note) == NOERROR) {
    ItemConvertToText(note, item, text, sizeof text, '|');
    NoteClose(note);
  }
  return text;
}

void SnapshotHookTest::SetPlaceholdersAside(NOTEID snapshot, const std::vector<std::string>& entries) {
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(Log(), snapshot, 0, &note), NOERROR);
  for (const std::string& entry : entries) {
    // The entry "Alpha;0;768" gives the name "Alpha"; an entry without a semicolon is taken whole.
    const std::string name = entry.substr(0, entry.find(';'));
    // Repeated until the delete fails, so that no instance of the name is left.
    while (ItemDelete(note, name.c_str(), static_cast<uint16_t>(name.size())) == NOERROR) {
    }
    ItemTextListAppend(note, SNAP_ITEM_PLACEHOLDERS, entry.c_str(), ITEM_TEXT_NUL_TERMINATED, 1);
  }
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
}

void SnapshotHookTest::DamageSnapshot(NOTEID snapshot, const char* item, const std::string& text) {
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(Log(), snapshot, 0, &note), NOERROR);
  // The status is ignored, so the item need not have been there and the call can also add one.
  ItemDelete(note, item, static_cast<uint16_t>(std::strlen(item)));
  if (!text.empty()) ItemSetText(note, item, text.data(), static_cast<uint16_t>(text.size()));
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
}

void SnapshotHookTest::AsBeforeAttachmentsWereKept(NOTEID snapshot, const std::map<std::string, uint32_t>& objects) {
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(Log(), snapshot, 0, &note), NOERROR);
  // The ids must come from the note's own database, as AttachmentObject gives them for the design
  // note; names not in the map keep the object they have.
  SetAttachmentObjects(note, objects);
  ItemDelete(note, SNAP_ITEM_ATTACHMENTS, static_cast<uint16_t>(std::strlen(SNAP_ITEM_ATTACHMENTS)));
  ASSERT_EQ(NoteSave(note, UPDATE_INTERNAL), NOERROR);
  NoteClose(note);
}

bool SnapshotHookTest::SnapshotHas(NOTEID snapshot, const char* item) const {
  for (const auto& dumped : rivov::testkit::DumpItems(Log(), snapshot))
    if (dumped.name == item) return true;
  return false;
}

}  // namespace tolmek_test
