// "$FileData" read record by record with every size checked against the header, and written
// as a header and segments of at most FILE_SEGMENT_DATA_MAX bytes.
#include "design/filedata/FileData.h"

#include <algorithm>
#include <memory>

#include "core/items/ItemInstances.h"
#include "core/string/LmbcsText.h"
#include "design/itemvalues/ItemComposite.h"
#include "richtext/buffer/OdsLengths.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/records/RecordFactory.h"
#include "rivov/item.h"
#include "rivov/status.h"

namespace {

constexpr uint32_t kRecordLengthOffset = 2;  // both records: 32-bit record length
constexpr uint16_t kFileDataItemFlags = 1;

// The data of one segment record appended to `bytes`; false when its sizes do not fit it.
bool AppendSegment(const CKRVCDRecord& record, std::vector<uint8_t>* bytes) {
  const uint16_t fixed = OwnOdsLength(FILE_SEGMENT_STRUCTURE);
  if (record.GetKind() != FILE_RECORD_SEGMENT || !record.GetData() || record.GetLength() < fixed) return false;
  const uint16_t dataSize = ReadLittleWord(record.GetData() + FILE_SEGMENT_DATA_SIZE_OFFSET);
  if (dataSize > FILE_SEGMENT_DATA_MAX || fixed + uint32_t{dataSize} > record.GetLength()) return false;
  bytes->insert(bytes->end(), record.GetData() + fixed, record.GetData() + fixed + dataSize);
  return true;
}

// A record of `structure` (its bytes in on-disk form, signature and length filled here)
// followed by `payload`.
KRVSTATUS MakeRecord(uint16_t signature, uint16_t structureType, std::vector<uint8_t>& structure, const uint8_t* payload,
                     uint16_t payloadLength, std::unique_ptr<CKRVCDRecord>* record) {
  WriteLittleWord(structure.data(), signature);
  WriteLittleDword(structure.data() + kRecordLengthOffset, static_cast<uint32_t>(structure.size()) + payloadLength);
  CreateCDRecordFromParts(TYPE_COMPOSITE, signature, structureType, structure.data(), record, payloadLength, payload);
  return *record ? 0 : MSG_OUT_OF_MEMORY;
}

}  // namespace

KRVSTATUS ReadFileData(NOTEHANDLE note, std::vector<uint8_t>* bytes) {
  bytes->clear();
  KRVSTATUS status = 0;
  CKRVItemComposite composite(note, FILE_DATA_ITEM, &status);
  if (status) return status;
  const CompositeRecordList& records = composite.GetRecords();
  const CKRVCDRecord& header = *records.front();
  if (header.GetKind() != FILE_RECORD_HEADER || !header.GetData() ||
      header.GetLength() < OwnOdsLength(FILE_HEADER_STRUCTURE))
    return MSG_UNSUPPORTED_DATATYPE;
  const uint32_t fileSize = ReadLittleDword(header.GetData() + FILE_HEADER_SIZE_OFFSET);
  const uint32_t segments = ReadLittleDword(header.GetData() + FILE_HEADER_SEGMENTS_OFFSET);
  if (records.size() - 1 != segments) return MSG_UNSUPPORTED_DATATYPE;
  bytes->reserve(std::min<uint64_t>(fileSize, uint64_t{segments} * FILE_SEGMENT_DATA_MAX));
  for (auto record = std::next(records.begin()); record != records.end(); ++record) {
    if (!AppendSegment(**record, bytes)) return MSG_UNSUPPORTED_DATATYPE;
  }
  if (bytes->size() != fileSize) return MSG_UNSUPPORTED_DATATYPE;
  return 0;
}

KRVSTATUS ReadUtf8ItemAsText(NOTEHANDLE note, std::string* text) {
  text->clear();
  std::vector<uint8_t> bytes;
  if (KRVSTATUS status = ReadFileData(note, &bytes)) return status;
  std::vector<uint8_t> lmbcs;
  TranslateText(bytes.data(), static_cast<uint32_t>(bytes.size()), TRANSLATE_UTF8_TO_LMBCS, lmbcs);
  text->assign(lmbcs.begin(), lmbcs.end());
  return 0;
}

KRVSTATUS WriteFileData(NOTEHANDLE note, const std::vector<uint8_t>& bytes) {
  const uint32_t total = static_cast<uint32_t>(bytes.size());
  const uint32_t segments = (total + FILE_SEGMENT_DATA_MAX - 1) / FILE_SEGMENT_DATA_MAX;
  std::vector<uint8_t> header(OwnOdsLength(FILE_HEADER_STRUCTURE));
  WriteLittleDword(header.data() + FILE_HEADER_SIZE_OFFSET, total);
  WriteLittleDword(header.data() + FILE_HEADER_SEGMENTS_OFFSET, segments);
  std::unique_ptr<CKRVCDRecord> record;
  if (KRVSTATUS status = MakeRecord(FILE_RECORD_HEADER, FILE_HEADER_STRUCTURE, header, nullptr, 0, &record))
    return status;
  // The composite starts from its header record's item value and takes the segments after it.
  std::vector<uint8_t> value(2 + record->GetLength());
  WriteLittleWord(value.data(), TYPE_COMPOSITE);
  std::copy(record->GetData(), record->GetData() + record->GetLength(), value.begin() + 2);
  KRVSTATUS status = 0;
  CKRVItemComposite composite(value.data(), static_cast<uint32_t>(value.size()), &status);
  if (status) return status;

  std::vector<uint8_t> chunk;
  for (uint32_t at = 0; at < total; at += FILE_SEGMENT_DATA_MAX) {
    const uint32_t dataSize = std::min<uint32_t>(FILE_SEGMENT_DATA_MAX, total - at);
    chunk.assign(bytes.begin() + at, bytes.begin() + at + dataSize);
    if (dataSize % 2) chunk.push_back(0);  // segments are stored at even length
    std::vector<uint8_t> segment(OwnOdsLength(FILE_SEGMENT_STRUCTURE));
    WriteLittleWord(segment.data() + FILE_SEGMENT_DATA_SIZE_OFFSET, static_cast<uint16_t>(dataSize));
    WriteLittleWord(segment.data() + FILE_SEGMENT_SIZE_OFFSET, static_cast<uint16_t>(chunk.size()));
    if (KRVSTATUS made = MakeRecord(FILE_RECORD_SEGMENT, FILE_SEGMENT_STRUCTURE, segment, chunk.data(),
                                    static_cast<uint16_t>(chunk.size()), &record))
      return made;
    composite.GetRecords().push_back(std::move(record));
  }
  if (KRVSTATUS deleted = DeleteItemAll(note, FILE_DATA_ITEM); deleted && ERR(deleted) != STATUS_ITEM_NOT_FOUND)
    return deleted;
  if (KRVSTATUS written = composite.WriteToNote(note, FILE_DATA_ITEM, kFileDataItemFlags)) return written;
  return ItemSetNumber(note, FILE_SIZE_ITEM, static_cast<double>(total));
}

KRVSTATUS WriteTextAsUtf8Item(NOTEHANDLE note, const std::string& text) {
  std::vector<uint8_t> utf8;
  TranslateText(text.data(), static_cast<uint32_t>(text.size()), TRANSLATE_LMBCS_TO_UTF8, utf8);
  return WriteFileData(note, utf8);
}

void SplitTextIntoPieces(const std::string& text, std::vector<std::string>* pieces) {
  pieces->clear();
  size_t at = 0;
  while (text.size() - at > FILE_TEXT_PIECE_MAX) {
    uint32_t piece = WholeCharBytes(text.data() + at, FILE_TEXT_PIECE_MAX, nullptr);
    if (piece == 0) piece = FILE_TEXT_PIECE_MAX;  // no whole character: never stand still
    pieces->push_back(text.substr(at, piece));
    at += piece;
  }
  pieces->push_back(text.substr(at));
}
