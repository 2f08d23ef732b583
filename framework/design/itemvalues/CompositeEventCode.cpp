// JavaScript event code and embedded views after a rewrite. An event's code is held by the
// blob parts that follow it; a rewrite that changed the code leaves the event's length and
// the parts' blocks to be made consistent again. The code length a part states is trusted
// only as far as the part's own bytes reach.
#include <algorithm>

#include "design/itemvalues/CompositeRecordFields.h"
#include "design/itemvalues/ItemComposite.h"
#include "rivov/ods.h"

namespace {

typedef CompositeRecordList::iterator RecordAt;

// Event action types: 4 is JavaScript.
constexpr uint16_t kActionJavaScript = 4;
// Embedded-view flag cleared when the extra information's word is 0.
constexpr uint32_t kEmbeddedViewUsesWord = 0x1000;

// One blob part: the code it holds (cut to its bytes) and whether its stored lengths are
// sound (code within its block and within the record).
struct BlobCode {
  const uint8_t* code = nullptr;
  uint16_t length = 0;
  uint16_t blockSize = 0;
  bool sound = false;
};

BlobCode ReadBlobPart(const CKRVCDRecord& record) {
  BlobCode part;
  part.length = BlobPartCode(record, &part.code, &part.blockSize, &part.sound);
  return part;
}

// The code bytes of the blob parts that follow the event, and whether any part is unsound.
struct EventCode {
  uint32_t total = 0;
  size_t parts = 0;
  bool unsound = false;
};

EventCode MeasureCode(RecordAt event, RecordAt end) {
  EventCode code;
  for (RecordAt at = std::next(event); at != end && IsBlobPartKind((*at)->GetKind()); ++at) {
    const BlobCode part = ReadBlobPart(**at);
    code.total += part.length;
    code.unsound |= !part.sound;
    ++code.parts;
  }
  return code;
}

uint32_t PaddedLength(uint32_t length) { return length + (length & 1); }

}  // namespace

bool IsBlobPartKind(int16_t kind) { return kind == CD_KIND_BLOB_PART || kind == CD_KIND_BLOB_PART_V6; }

uint16_t BlobPartCode(const CKRVCDRecord& part, const uint8_t** code, uint16_t* blockSize, bool* sound) {
  uint16_t stated = 0;
  *code = nullptr;
  *blockSize = 0;
  *sound = false;
  if (part.GetLength() < BLOB_FIXED_LENGTH || !ReadRecordWord(part, BLOB_CODE_LENGTH_OFFSET, &stated) ||
      !ReadRecordWord(part, BLOB_BLOCK_SIZE_OFFSET, blockSize))
    return 0;
  const auto held = static_cast<uint16_t>(part.GetLength() - BLOB_FIXED_LENGTH);
  *code = part.GetData() + BLOB_FIXED_LENGTH;
  *sound = stated <= held && stated <= *blockSize;
  return std::min(stated, held);
}

bool EventBytesWithCodeLength(const CKRVCDRecord& event, uint32_t codeLength, std::vector<uint8_t>* bytes) {
  uint16_t actionType = 0;
  uint32_t actionLength = 0;
  if (event.GetLength() < EVENT_FIXED_LENGTH || !ReadRecordWord(event, EVENT_ACTION_TYPE_OFFSET, &actionType) ||
      !ReadRecordLong(event, EVENT_ACTION_LENGTH_OFFSET, &actionLength) || actionType != kActionJavaScript ||
      actionLength == PaddedLength(codeLength))
    return false;
  *bytes = RecordBytes(event);
  WriteBytesLong(*bytes, EVENT_ACTION_LENGTH_OFFSET, PaddedLength(codeLength));
  return true;
}

bool EmbeddedViewBytesSynced(const CKRVCDRecord& view, const CKRVCDRecord& extra, std::vector<uint8_t>* bytes) {
  uint16_t word = 0, wanted = 0;
  uint32_t flags = 0;
  if (view.GetLength() < EMBEDDED_VIEW_FIXED_LENGTH || extra.GetLength() < EXTRA_INFO_FIXED_LENGTH ||
      !ReadRecordWord(view, EMBEDDED_VIEW_WORD_OFFSET, &word) || !ReadRecordWord(extra, EXTRA_INFO_WORD_OFFSET, &wanted) ||
      !ReadRecordLong(view, EMBEDDED_VIEW_FLAGS_OFFSET, &flags) || word == wanted)
    return false;
  *bytes = RecordBytes(view);
  WriteBytesWord(*bytes, EMBEDDED_VIEW_WORD_OFFSET, wanted);
  if (wanted == 0) WriteBytesLong(*bytes, EMBEDDED_VIEW_FLAGS_OFFSET, flags & ~kEmbeddedViewUsesWord);
  return true;
}

KRVSTATUS CKRVItemComposite::FixEventCode(RecordAt event) {
  uint16_t actionType = 0;
  if ((*event)->GetLength() < EVENT_FIXED_LENGTH || !ReadRecordWord(**event, EVENT_ACTION_TYPE_OFFSET, &actionType) ||
      actionType != kActionJavaScript)
    return 0;
  const EventCode code = MeasureCode(event, m_records.end());
  if (code.parts == 0) return 0;
  std::vector<uint8_t> bytes;
  if (EventBytesWithCodeLength(**event, code.total, &bytes))
    if (KRVSTATUS status = ReplaceRecord(event, bytes)) return status;
  if ((code.total & 1) || code.unsound) return RechunkEventCode(event);
  return 0;
}

KRVSTATUS CKRVItemComposite::RechunkEventCode(RecordAt event) {
  uint32_t actionLength = 0;
  if (!ReadRecordLong(**event, EVENT_ACTION_LENGTH_OFFSET, &actionLength)) return 0;
  const EventCode measured = MeasureCode(event, m_records.end());
  if (measured.parts == 0) return 0;
  // The code is gathered into a buffer of the event's length, which a damaged event cannot
  // make larger than what its parts hold.
  std::vector<uint8_t> code(std::min(actionLength, PaddedLength(measured.total)), 0);
  size_t filled = 0;
  uint16_t blockSize = 0;
  std::vector<uint8_t> lastFixed;
  int16_t kind = 0;
  for (RecordAt at = std::next(event); at != m_records.end() && IsBlobPartKind((*at)->GetKind());) {
    const BlobCode part = ReadBlobPart(**at);
    const size_t copied = std::min<size_t>(part.length, code.size() - filled);
    if (copied) std::copy_n(part.code, copied, code.begin() + filled);
    filled += copied;
    if (blockSize == 0) blockSize = part.blockSize;
    kind = (*at)->GetKind();
    const uint16_t fixed = std::min<uint16_t>((*at)->GetLength(), BLOB_FIXED_LENGTH);
    lastFixed.assign((*at)->GetData(), (*at)->GetData() + fixed);
    at = m_records.erase(at);
  }
  lastFixed.resize(BLOB_FIXED_LENGTH, 0);
  // Parts without a block size are cut at the largest code a record can hold.
  const size_t chunk = blockSize ? blockSize : RECORD_MAX_LENGTH - BLOB_FIXED_LENGTH;
  RecordAt insertAt = std::next(event);
  for (size_t offset = 0; offset < code.size(); offset += chunk) {
    const auto held = static_cast<uint16_t>(std::min(chunk, code.size() - offset));
    std::vector<uint8_t> bytes = lastFixed;
    WriteBytesWord(bytes, BLOB_CODE_LENGTH_OFFSET, held);
    WriteBytesWord(bytes, RECORD_LENGTH_OFFSET, static_cast<uint16_t>(held + BLOB_FIXED_LENGTH));
    bytes.insert(bytes.end(), code.begin() + offset, code.begin() + offset + held);
    std::unique_ptr<CKRVCDRecord> part;
    if (KRVSTATUS status = MakeRecord(kind, bytes, &part)) return status;
    m_records.insert(insertAt, std::move(part));
  }
  return 0;
}

void CKRVItemComposite::NormaliseEmbeddedView(RecordAt view) {
  const RecordAt extra = std::next(view);
  std::vector<uint8_t> bytes;
  if (extra != m_records.end() && (*extra)->GetKind() == CD_KIND_EMBEDDED_EXTRA_INFO &&
      EmbeddedViewBytesSynced(**view, **extra, &bytes))
    ReplaceRecord(view, bytes);
}

void CKRVItemComposite::Normalise() {
  if (m_dataType != TYPE_COMPOSITE) return;
  for (RecordAt at = m_records.begin(); at != m_records.end(); ++at) {
    const int16_t kind = (*at)->GetKind();
    if (kind == CD_KIND_EVENT || kind == CD_KIND_EVENT_V6)
      FixEventCode(at);
    else if (kind == CD_KIND_EMBEDDED_VIEW)
      NormaliseEmbeddedView(at);
  }
}
