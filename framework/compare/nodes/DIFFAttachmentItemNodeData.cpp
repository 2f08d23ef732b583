// Attachments: the file object's header as property lines, and the comparison that lets a
// new object id through when nothing else of the file object changed.
#include "compare/nodes/DIFFAttachmentItemNodeData.h"

#include <cstring>

#include "compare/nodes/DisplaySuffix.h"
#include "compare/nodes/ItemMessages.h"
#include "rivov/ods.h"
#include "rivov/status.h"

namespace {

// Where the object id lies in the stored header (after the object type word).
constexpr uint32_t FILE_OBJECT_ID_OFFSET = 2;
constexpr uint32_t FILE_OBJECT_ID_SIZE = 4;

// Value 0 is a real entry here, so the closing row differs from it only by its zero message.
constexpr NodeEnumEntry kHostTypes[] = {
    {0x000, MSG_HOST_TYPE_FIRST + 0}, {0x100, MSG_HOST_TYPE_FIRST + 1}, {0x200, MSG_HOST_TYPE_FIRST + 2},
    {0x300, MSG_HOST_TYPE_FIRST + 3}, {0x400, MSG_HOST_TYPE_FIRST + 4}, {0x500, MSG_HOST_TYPE_FIRST + 5},
    {0x600, MSG_HOST_TYPE_FIRST + 6}, {0x700, MSG_HOST_TYPE_FIRST + 7}, {0x800, MSG_HOST_TYPE_FIRST + 8},
    {0x900, MSG_HOST_TYPE_FIRST + 9}, {0xA00, MSG_HOST_TYPE_FIRST + 10}, {0, 0}};
constexpr NodeEnumEntry kCompressions[] = {{0, MSG_COMPRESSION_FIRST + 0}, {1, MSG_COMPRESSION_FIRST + 1},
                                           {2, MSG_COMPRESSION_FIRST + 2}, {3, MSG_COMPRESSION_FIRST + 3}, {0, 0}};
constexpr NodeFlagEntry kAttributes[] = {{1, 0x0001, MSG_FILE_ATTRIBUTE_FIRST + 0}, {1, 0x0002, MSG_FILE_ATTRIBUTE_FIRST + 1},
                                         {0, 0, 0}};
// The whole flags word is shown. The encoding is a value of bits 0x0038, so x-uuencode
// (0x0018) is tested before the two encodings whose bits it holds.
constexpr NodeFlagEntry kFileFlags[] = {
    {1, 0x0001, MSG_FILE_FLAG_FIRST + 0}, {1, 0x0002, MSG_FILE_FLAG_FIRST + 1}, {1, 0x0004, MSG_FILE_FLAG_FIRST + 2},
    {1, 0x0018, MSG_FILE_FLAG_FIRST + 5}, {1, 0x0008, MSG_FILE_FLAG_FIRST + 3}, {1, 0x0010, MSG_FILE_FLAG_FIRST + 4},
    {1, 0x0020, MSG_FILE_FLAG_FIRST + 6}, {0, 0, 0}};

// A file object's header and the bytes that follow it, or false for any other value.
struct FileObject {
  // Zeroed at the start and filled by ReadFileObject; after a failed read the contents may be
  // partial and are not to be used.
  ODS_FILE_OBJECT_RECORD header{};
  const uint8_t* name = nullptr;      // FileNameLength bytes
  const uint8_t* rest = nullptr;      // after the name
  uint32_t restLength = 0;
};

// The length test comes first, so the type word is read only from a body that holds at least its
// two bytes.
bool IsFileObjectValue(const ItemInstance& instance) {
  return instance.type == TYPE_OBJECT && instance.BodyLength() >= 2 &&
         ReadLittleWord(instance.Body()) == FILE_OBJECT_TYPE_FILE;
}

// Reads in stored order: header, then as many name bytes as the header announces, then whatever is
// left. A body that ends inside the header or the name gives false, while an empty rest is
// accepted.
bool ReadFileObject(const ItemInstance& instance, FileObject& file) {
  if (!IsFileObjectValue(instance)) return false;
  CKRVRecordReader reader(instance.Body(), instance.BodyLength());
  if (!reader.ReadOds(ODS_FILE_OBJECT, &file.header)) return false;
  if (!reader.Take(file.header.FileNameLength, &file.name)) return false;
  file.restLength = reader.GetRemaining();
  // Asks for exactly what remains, so the result needs no check.
  reader.Take(file.restLength, &file.rest);
  return true;
}

// Everything of the two file objects but their object ids is the same.
bool SameButObjectId(const ItemInstance& mine, const ItemInstance& theirs) {
  FileObject left, right;
  if (!ReadFileObject(mine, left) || !ReadFileObject(theirs, right)) return false;
  // With equal ids a difference must lie elsewhere, so this exemption does not apply.
  if (left.header.ObjectId == right.header.ObjectId) return false;
  const uint8_t* a = mine.Body();
  const uint8_t* b = theirs.Body();
  const uint32_t idEnd = FILE_OBJECT_ID_OFFSET + FILE_OBJECT_ID_SIZE;
  // Compares the bytes around the id: for two bodies of 100 bytes, bytes 0 to 1 and then the 94
  // bytes from 6 on, which takes in the name and the rest as well as the header. Only the length
  // of `mine` is used, so both bodies must be equally long; CompareContents checks the sizes
  // before it calls.
  return std::memcmp(a, b, FILE_OBJECT_ID_OFFSET) == 0 &&
         std::memcmp(a + idEnd, b + idEnd, mine.BodyLength() - idEnd) == 0;
}

// ReadItemInstanceAt returns nonzero on failure. An unreadable item or a value that is no file
// object gives an empty name instead of an error.
CKRVString FileNameOf(NOTEHANDLE note, const BLOCKID& item) {
  ItemInstance instance;
  FileObject file;
  if (ReadItemInstanceAt(note, item, instance) || !ReadFileObject(instance, file)) return CKRVString();
  return CKRVString(reinterpret_cast<const char*>(file.name), file.header.FileNameLength);
}

}  // namespace

CDIFFAttachmentItemNodeData::CDIFFAttachmentItemNodeData(NOTEHANDLE note, const char* name, CDIFFNodeData* parent,
                                                         const BLOCKID& item)
    : CDIFFSuffixItemNodeData(note, name, &item) {
  m_parent = parent;
  // Without a parent the database handle stays as the base class left it.
  if (parent) m_db = parent->GetDbHandle();
  // The name is read from the note once, at construction.
  m_suffix = MakeDisplaySuffix(FileNameOf(note, item));
}

// Both states begin as different, so each early return, including a failed read of either side,
// reports a difference. `other` must be an attachment node too, because the cast is not checked.
void CDIFFAttachmentItemNodeData::CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant,
                                                  uint32_t) {
  *exact = *significant = COMPARE_STATE_DIFFERENT;
  auto* theirs = static_cast<CDIFFAttachmentItemNodeData*>(other);
  ItemInstance left, right;
  if (ReadItemInstanceAt(m_note, ItemBlock(), left) || ReadItemInstanceAt(theirs->m_note, theirs->ItemBlock(), right))
    return;
  // Besides settling unequal values early, this gives SameButObjectId the equal lengths its
  // comparison relies on.
  if (left.value.size() != right.value.size()) return;
  if (SameBodies(left, right)) {
    *exact = *significant = COMPARE_STATE_SAME;
  } else if (SameButObjectId(left, right)) {
    *significant = COMPARE_STATE_SAME;
  }
}

// One reader walks through the value, so the order of the reading calls matters: the header, the
// name, and at the end the dump of what neither of them took. The lines between them come from the
// decoded header and do not move the reader.
void CDIFFAttachmentItemNodeData::AddValueLines(const ItemInstance& instance) {
  CKRVRecordReader reader(instance.Body(), instance.BodyLength());
  ODS_FILE_OBJECT_RECORD header{};
  if (!IsFileObjectValue(instance)) {
    // Nothing has been read yet, so the dump starts at the first byte of the body, object type
    // word included.
    AddPropertyHexDump(MSG_ITEM_VALUE, reader, static_cast<uint16_t>(instance.BodyLength()));
    return;
  }
  if (!reader.ReadOds(ODS_FILE_OBJECT, &header)) {
    m_lines.AddErrorLine(STATUS_VALUE_DAMAGED);
    return;
  }
  AddPropertyWord(MSG_OBJECT_TYPE, header.ObjectType);
  AddPropertyDword(MSG_RRV, header.ObjectId);
  AddPropertyQuotedText(MSG_FILE_NAME, reader, header.FileNameLength);
  // A name length reaching past the end of the value fails the reader, and the remaining header
  // fields are then left out.
  if (reader.Failed()) return;
  AddPropertyEnum(MSG_HOST_TYPE, header.HostType, kHostTypes, MSG_UNRECOGNIZED_RECORD);
  AddPropertyEnum(MSG_COMPRESSION, header.CompressionType, kCompressions, MSG_UNRECOGNIZED_RECORD);
  AddPropertyFlags(MSG_FILE_ATTRIBUTES, header.FileAttributes, kAttributes);
  AddPropertyFlags(MSG_FILE_FLAGS, header.Flags, kFileFlags);
  AddPropertyDword(MSG_PROPERTY_FILE_SIZE, header.FileSize);
  AddPropertyTimeDate(MSG_FILE_CREATED, header.FileCreated);
  AddPropertyTimeDate(MSG_FILE_MODIFIED, header.FileModified);
  AddPropertyHexDump(MSG_ITEM_VALUE, reader, static_cast<uint16_t>(reader.GetRemaining()));
}
