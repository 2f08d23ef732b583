// Attachments: files attached to notes and extracted byte for byte, before and after the
// note is saved; damaged or foreign items refused with a status.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "compound_test_note.h"
#include "rivov/attach.h"
#include "rivov/ods.h"
#include "rivov/status.h"

namespace {

// Puts generated files into the fixture note as $FILE items and checks both ends: the item value,
// read through the ODS calls, and the file that extraction writes. The helpers fall back to the
// fixture's note when no handle is passed, so the same steps run on a copy or a reopened note.
// Object ids read from the items are then looked up in the database, which ties an object's
// lifetime to the notes that name it.
class AttachTest : public NoteFixture {
 protected:
  // The generator is seeded with the size, so a given size yields the same bytes on every run and
  // a failure can be repeated. Two files of equal size would be identical; the tests use different
  // sizes where contents must differ. The bytes are returned for comparison after extraction.
  std::string RandomFile(const std::string& name, size_t size) {
    std::mt19937 random(static_cast<unsigned>(size));
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    WriteFile(name, bytes);
    return bytes;
  }
  // The block of instance `index` of $FILE.
  BLOCKID FileBlock(size_t index, NOTEHANDLE note = NULLHANDLE) {
    note = note ? note : note_;
    BLOCKID block{};
    EXPECT_EQ(ItemInfo(note, ATTACH_ITEM_NAME, 5, &block, nullptr, nullptr, nullptr), NOERROR);
    // Each step starts from the block found by the one before and overwrites it, so index 0 takes
    // no step and index 1 takes one. Running out of instances fails the expectation inside the
    // loop.
    for (size_t i = 0; i < index; ++i)
      EXPECT_EQ(ItemInfoNext(note, block, ATTACH_ITEM_NAME, 5, &block, nullptr, nullptr, nullptr), NOERROR);
    return block;
  }
  // Hands back the status unchecked, since the tests also use it for files and names that must be
  // refused.
  STATUS Attach(const std::string& file, const char* stored, uint16_t compression = FILE_COMPRESS_NONE,
                NOTEHANDLE note = NULLHANDLE) {
    return NoteAttachFile(note ? note : note_, ATTACH_ITEM_NAME, 5, Path(file).c_str(), stored, compression);
  }
  // The object ids of every $FILE instance of `note`.
  std::vector<uint32_t> ObjectIds(NOTEHANDLE note) {
    std::vector<uint32_t> ids;
    BLOCKID block;
    DHANDLE value;
    for (STATUS s = ItemInfo(note, ATTACH_ITEM_NAME, 5, &block, nullptr, &value, nullptr); s == NOERROR;
         s = ItemInfoNext(note, block, ATTACH_ITEM_NAME, 5, &block, nullptr, &value, nullptr)) {
      ODS_FILE_OBJECT_RECORD object;
      // The value opens with its two-byte type word; the file object record starts right after it.
      const void* cursor = static_cast<const uint8_t*>(MemLock(value)) + 2;
      OdsRead(&cursor, ODS_FILE_OBJECT, &object, 1);
      MemUnlock(value);
      // The id is copied into a local record before the value is unlocked, so nothing here keeps a
      // pointer into the item. A note without $FILE items gives an empty vector.
      ids.push_back(object.ObjectId);
    }
    return ids;
  }
  bool ObjectStored(uint32_t id) {
    uint32_t size = 0;
    // Any status but NOERROR counts as not stored, so the size itself is not looked at.
    return DbObjectSize(db_, id, &size) == NOERROR;
  }
};

TEST_F(AttachTest, ObjectsNoSavedNoteNamesAreRemoved) {
  RandomFile("a.bin", 300);
  RandomFile("b.bin", 200);
  // Closed without a save: its object goes.
  ASSERT_EQ(Attach("a.bin", "a.bin"), NOERROR);
  // The id has to be read while the note is open, as the item that holds it goes with the close.
  // at(0) throws if the attach left no item.
  const uint32_t unsaved = ObjectIds(note_).at(0);
  EXPECT_TRUE(ObjectStored(unsaved));
  NoteClose(note_);
  EXPECT_FALSE(ObjectStored(unsaved));

  // Attached and saved, then the items deleted before the next save: the objects go
  // with the last save that drops them, not while another stored note names them.
  ASSERT_EQ(NoteCreate(db_, &note_), NOERROR);
  ASSERT_EQ(Attach("a.bin", "a.bin"), NOERROR);
  ASSERT_EQ(Attach("b.bin", "b.bin"), NOERROR);
  // Collected before any item is deleted, because the ids are the only way to ask about the
  // objects afterwards.
  const std::vector<uint32_t> ids = ObjectIds(note_);
  ASSERT_EQ(ids.size(), 2u);
  ASSERT_EQ(NoteSave(note_, 0), NOERROR);
  NOTEHANDLE copy = NULLHANDLE;
  ASSERT_EQ(NoteCopy(note_, &copy), NOERROR);
  // A copy carries the id and OID of its source. Clearing the id and changing the OID lets the
  // save store a second note that names the same two objects.
  const NOTEID fresh = 0;
  ORIGINATORID oid{};
  ASSERT_EQ(NoteHeaderGet(copy, NOTE_FIELD_OID, &oid), NOERROR);
  oid.Note.Innards[0] += 1;
  ASSERT_EQ(NoteHeaderSet(copy, NOTE_FIELD_ID, &fresh), NOERROR);
  ASSERT_EQ(NoteHeaderSet(copy, NOTE_FIELD_OID, &oid), NOERROR);  // a note of its own
  ASSERT_EQ(NoteSave(copy, 0), NOERROR);

  // The check at the top of the second pass is the one that matters: note_ has already dropped its
  // items and been saved, yet both objects must still be there because the copy names them. Only
  // the copy's own save may remove them.
  for (NOTEHANDLE dropping : {note_, copy}) {
    for (uint32_t id : ids) EXPECT_TRUE(ObjectStored(id));
    ASSERT_EQ(ItemDelete(dropping, ATTACH_ITEM_NAME, 5), NOERROR);
    ASSERT_EQ(NoteSave(dropping, 0), NOERROR);
  }
  for (uint32_t id : ids) EXPECT_FALSE(ObjectStored(id));
  NoteClose(copy);
}

TEST_F(AttachTest, ExtractedFilesAreByteIdentical) {
  // 102403 bytes, an odd size that is no multiple of a round buffer, and below it a file of zero
  // bytes as the other extreme.
  const std::string jar = RandomFile("source.jar", 100 * 1024 + 3);
  const std::string id = RandomFile("signer.id", 0);
  ASSERT_EQ(Attach("source.jar", "%%source%%.jar", FILE_COMPRESS_PLATFORM), NOERROR);
  ASSERT_EQ(Attach("signer.id", "signer.id"), NOERROR);
  EXPECT_TRUE(NoteHasObjects(note_));

  // The item value: type word 3, the file object, the stored name.
  DHANDLE value;
  uint32_t length = 0;
  uint16_t type = 0;
  // Without a block argument this reads the first instance, which is source.jar as it was attached
  // first.
  ASSERT_EQ(ItemInfo(note_, ATTACH_ITEM_NAME, 5, nullptr, &type, &value, &length), NOERROR);
  EXPECT_EQ(type, TYPE_OBJECT);
  const auto* bytes = static_cast<const uint8_t*>(MemLock(value));
  ODS_FILE_OBJECT_RECORD object;
  // OdsRead moves the cursor past the record, so afterwards it points at the stored name.
  const void* cursor = bytes + 2;
  OdsRead(&cursor, ODS_FILE_OBJECT, &object, 1);
  // FileSize is the size of the original file, 102403, even though the attachment was made with a
  // compression type.
  EXPECT_EQ(object.FileSize, jar.size());
  EXPECT_EQ(object.CompressionType, FILE_COMPRESS_PLATFORM);
  EXPECT_EQ(std::string(static_cast<const char*>(cursor), object.FileNameLength), "%%source%%.jar");
  // The name is 14 bytes, so the value is 2 + the record length + 14, with no room for a
  // terminator. That is why the name above is built from its length.
  EXPECT_EQ(length, 2u + OdsLength(ODS_FILE_OBJECT) + object.FileNameLength);
  MemUnlock(value);

  ASSERT_EQ(AttachmentExtractToFile(note_, FileBlock(0), Path("out.jar").c_str()), NOERROR);
  EXPECT_EQ(ReadFile("out.jar"), jar);

  // After a save the attachments still extract, under either name of the call.
  ASSERT_EQ(NoteSave(note_, 0), NOERROR);
  NOTEID note_id = 0;
  NoteHeaderGet(note_, NOTE_FIELD_ID, &note_id);
  NOTEHANDLE reopened = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(db_, note_id, 0, &reopened), NOERROR);
  ASSERT_EQ(AttachmentExtract(reopened, FileBlock(0, reopened), Path("again.jar").c_str()), NOERROR);
  ASSERT_EQ(AttachmentExtract(reopened, FileBlock(1, reopened), Path("again.id").c_str()), NOERROR);
  EXPECT_EQ(ReadFile("again.jar"), jar);
  // The expected content is empty, so the existence check is what shows that a zero-byte file was
  // really written.
  EXPECT_TRUE(std::filesystem::exists(Path("again.id")));
  EXPECT_EQ(ReadFile("again.id"), id);
  NoteClose(reopened);
}

TEST_F(AttachTest, RefusesWhatCannotBeAttachedOrExtracted) {
  RandomFile("a.bin", 10);
  EXPECT_EQ(Attach("missing.bin", "missing.bin"), STATUS_ATTACH_READ_FAILED);
  std::filesystem::create_directory(Path("folder"));
  EXPECT_EQ(Attach("folder", "folder"), STATUS_ATTACH_READ_FAILED);
  EXPECT_EQ(Attach("a.bin", ""), STATUS_ARGUMENT_INVALID);
  // None of the refused attaches may leave an item behind; this also makes the next attach
  // instance 0.
  EXPECT_EQ(ItemInfo(note_, ATTACH_ITEM_NAME, 5, nullptr, nullptr, nullptr, nullptr), STATUS_ITEM_NOT_FOUND);

  ASSERT_EQ(Attach("a.bin", "a.bin"), NOERROR);
  EXPECT_EQ(AttachmentExtract(note_, FileBlock(0), Path("no/such/folder/a.bin").c_str()),
            STATUS_ATTACH_WRITE_FAILED);

  // Items that are not (whole) file objects.
  ODS_FILE_OBJECT_RECORD object{};
  object.ObjectId = 0x7FFF0000;
  object.FileNameLength = 4;
  object.FileSize = 1;
  // Holds the record alone, though it announces a four-byte name. Used as it is, the name runs
  // past the value; with four bytes added the value is whole and only the object lookup can fail.
  std::vector<uint8_t> stored(OdsLength(ODS_FILE_OBJECT));
  void* target = stored.data();
  OdsWrite(&target, ODS_FILE_OBJECT, &object, 1);
  struct Case {
    const char* what;
    uint16_t type;
    std::vector<uint8_t> value;
    STATUS status;
  };
  std::vector<uint8_t> named = stored;
  named.insert(named.end(), {'g', 'o', 'n', 'e'});
  const Case cases[] = {
      {"a text item", TYPE_TEXT, {'h', 'i'}, STATUS_ATTACH_NOT_A_FILE},
      {"a name running past the value", TYPE_OBJECT, stored, STATUS_ATTACH_NOT_A_FILE},
      {"a value shorter than the file object", TYPE_OBJECT, {0, 0, 1, 0}, STATUS_ATTACH_NOT_A_FILE},
      {"an object the database does not hold", TYPE_OBJECT, named, STATUS_ATTACH_OBJECT_MISSING},
  };
  for (const Case& c : cases) {
    // Clears the item of the previous case so that the lookup below finds the current one. On the
    // first pass there is nothing to delete, so the status is not checked.
    ItemDelete(note_, "Other", 5);
    ASSERT_EQ(ItemAppend(note_, 0, "Other", 5, c.type, c.value.data(), static_cast<uint32_t>(c.value.size())),
              NOERROR);
    BLOCKID block;
    ASSERT_EQ(ItemInfo(note_, "Other", 5, &block, nullptr, nullptr, nullptr), NOERROR);
    EXPECT_EQ(AttachmentExtract(note_, block, Path("x").c_str()), c.status) << c.what;
    // A refusal must come without leaving an output file, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(Path("x"))) << c.what;
  }
}

}  // namespace
