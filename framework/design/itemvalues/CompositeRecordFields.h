// Checked reads of the fixed-part fields the composite's normalisations look at, and the
// replacement of a record by a changed copy of its bytes. A field past the record's bytes
// reads as absent.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "design/itemvalues/ItemComposite.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/records/HotspotLayout.h"

// Offsets of the fields read here, in the records' stored fixed parts (the platform's
// layouts, which stored items depend on).
enum : uint16_t {
  BEGIN_SIGNATURE_OFFSET = 4,       // begin record: the signature it brackets
  EVENT_ACTION_TYPE_OFFSET = 10,    // event: 16-bit action type
  EVENT_ACTION_LENGTH_OFFSET = 12,  //   32-bit length of the action's code
  EVENT_FIXED_LENGTH = 32,
  BLOB_CODE_LENGTH_OFFSET = 6,  // blob part: 16-bit length of the code it holds
  BLOB_BLOCK_SIZE_OFFSET = 8,   //   16-bit block size
  BLOB_FIXED_LENGTH = 18,
  EMBEDDED_VIEW_FLAGS_OFFSET = 4,  // embedded view: 32-bit flags
  EMBEDDED_VIEW_WORD_OFFSET = 16,  //   the word kept equal to the extra information's
  EMBEDDED_VIEW_FIXED_LENGTH = 32,
  EXTRA_INFO_WORD_OFFSET = 4,  // embedded extra information
  EXTRA_INFO_FIXED_LENGTH = 30,
  RECORD_LENGTH_OFFSET = 2,  // word header: the record length
};

// The text run of a text record: what follows its fixed part; false for a record short of it.
bool ReadTextRun(const CKRVCDRecord& record, const uint8_t** text, uint16_t* length);

inline bool ReadRecordWord(const CKRVCDRecord& record, uint16_t offset, uint16_t* value) {
  if (!record.GetData() || record.GetLength() < offset + 2u) return false;
  *value = ReadLittleWord(record.GetData() + offset);
  return true;
}

inline bool ReadRecordLong(const CKRVCDRecord& record, uint16_t offset, uint32_t* value) {
  if (!record.GetData() || record.GetLength() < offset + 4u) return false;
  const uint8_t* at = record.GetData() + offset;
  *value = ReadLittleDword(at);
  return true;
}

inline void WriteBytesWord(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
  WriteLittleWord(bytes.data() + offset, value);
}

inline void WriteBytesLong(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  WriteLittleWord(bytes.data() + offset, static_cast<uint16_t>(value));
  WriteLittleWord(bytes.data() + offset + 2, static_cast<uint16_t>(value >> 16));
}

inline std::vector<uint8_t> RecordBytes(const CKRVCDRecord& record) {
  return std::vector<uint8_t>(record.GetData(), record.GetData() + record.GetLength());
}

// A hotspot begin's type, when the record holds its fixed part.
inline bool HotspotType(const CKRVCDRecord& record, uint16_t* type) {
  return record.GetLength() >= HOTSPOT_FIXED_LENGTH && ReadRecordWord(record, HOTSPOT_TYPE_OFFSET, type);
}

// Event code and embedded views, as the composite and the render tree make them consistent
// before writing back. BlobPartCode: the code a blob part holds (its stated length cut to
// its bytes), with whether its stored lengths are sound. EventBytesWithCodeLength: a
// JavaScript event's bytes stating `codeLength` (padded to even); false for another event,
// a short one, or one that states it already. EmbeddedViewBytesSynced: the view's bytes
// carrying the word of its extra information (0 also clears the flag that uses it); false
// when a record is short or nothing changes.
bool IsBlobPartKind(int16_t kind);
uint16_t BlobPartCode(const CKRVCDRecord& part, const uint8_t** code, uint16_t* blockSize, bool* sound);
bool EventBytesWithCodeLength(const CKRVCDRecord& event, uint32_t codeLength, std::vector<uint8_t>* bytes);
bool EmbeddedViewBytesSynced(const CKRVCDRecord& view, const CKRVCDRecord& extra, std::vector<uint8_t>* bytes);

// A field record's name: after its fixed part and its three formulas. False for a record
// whose lengths run past its bytes.
bool FieldName(const CKRVCDRecord& record, std::string* name);

// A new record of the same kind made from `bytes` (the factory's rich-text family) takes
// the place of `*at`; the old record is destroyed and the mark carried over.
KRVSTATUS ReplaceRecord(CompositeRecordList::iterator at, const std::vector<uint8_t>& bytes);
// A new record of `kind` made from `bytes`, rich-text family; MSG_OUT_OF_MEMORY when it
// cannot be made.
KRVSTATUS MakeRecord(int16_t kind, const std::vector<uint8_t>& bytes, std::unique_ptr<CKRVCDRecord>* record);
