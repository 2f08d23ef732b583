// The record node-data base: its key, type path and caption, the hex dump of an
// undescribed record and the byte comparison.
#include "compare/records/CDRecordNodeData.h"

#include <algorithm>
#include <cstring>

#include "core/messages/MessageText.h"
#include "richtext/buffer/RecordReader.h"

// Holds the key and the byte view that record nodes share. Comparison, hex dump and GetRecordPart
// all go through GetRecordBytes, so once ClearRecordByte has made its copy they all see the
// cleared byte. The constructor sets a first key, which a derived class can replace through
// SetLabelledKey; type path and caption use whatever the key is when they are asked.
CDIFFCDRecordNodeData::CDIFFCDRecordNodeData(const CDRecordNodeSource& source) : m_record(source.record) {
  if (source.keyId == MSG_CD_RECORD_UNKNOWN_KEY)
    FormatMessageString(MSG_CD_RECORD_UNKNOWN_KEY, &m_key, static_cast<unsigned>(GetRecordSignature()));
  else
    LoadMessageString(source.keyId, &m_key);
}

CDIFFCDRecordNodeData::~CDIFFCDRecordNodeData() = default;

std::span<const uint8_t> CDIFFCDRecordNodeData::GetRecordBytes() const {
  if (!m_clearedCopy.empty()) return m_clearedCopy;
  if (!m_record->GetData()) return {};
  return {m_record->GetData(), m_record->GetLength()};
}

std::span<const uint8_t> CDIFFCDRecordNodeData::GetRecordPart(uint32_t offset, uint32_t length) const {
  const std::span<const uint8_t> bytes = GetRecordBytes();
  // The offset is checked first because subspan must not start past the end. With 10 bytes, offset
  // 8 and length 5 give the last 2 bytes.
  if (offset >= bytes.size()) return {};
  return bytes.subspan(offset, std::min<size_t>(length, bytes.size() - offset));
}

void CDIFFCDRecordNodeData::SetLabelledKey(KRVSTATUS keyId, std::span<const uint8_t> text) {
  // An empty span may carry a null pointer, so an empty text is passed in its place.
  const char* start = text.empty() ? "" : reinterpret_cast<const char*>(text.data());
  FormatLabelledText(keyId, start, static_cast<uint16_t>(text.size()), m_key);
}

void CDIFFCDRecordNodeData::ClearRecordByte(uint32_t offset) {
  const std::span<const uint8_t> bytes = GetRecordBytes();
  if (offset >= bytes.size()) return;
  // The copy is made on the first call alone, so a second cleared byte does not bring back the
  // first.
  if (m_clearedCopy.empty()) m_clearedCopy.assign(bytes.begin(), bytes.end());
  m_clearedCopy[offset] = 0;
}

void CDIFFCDRecordNodeData::CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t) {
  // Kind 6 is only ever a record node; anything else simply differs.
  const auto* record = dynamic_cast<const CDIFFCDRecordNodeData*>(other);
  // A null or non-record payload makes the cast null and counts as different.
  bool same = record != nullptr;
  if (same) {
    const std::span<const uint8_t> mine = GetRecordBytes();
    const std::span<const uint8_t> theirs = record->GetRecordBytes();
    // Sizes are compared first, since std::equal reads as many bytes from theirs as mine holds.
    same = mine.size() == theirs.size() && std::equal(mine.begin(), mine.end(), theirs.begin());
  }
  *exact = *significant = same ? COMPARE_STATE_SAME : COMPARE_STATE_DIFFERENT;
}

void CDIFFCDRecordNodeData::AddUndescribedLines() {
  m_lines.AddProperty(MSG_CD_RECORD_UNDESCRIBED, "");
  const std::span<const uint8_t> bytes = GetRecordBytes();
  CKRVRecordReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  AddPropertyHexDump(MSG_CD_RECORD_DATA, reader, static_cast<uint16_t>(bytes.size()));
}

void CDIFFCDRecordNodeData::GetPropertyLines(std::vector<const char*>& lines) {
  AddUndescribedLines();
  HandOutLines(lines);
}

void CDIFFCDRecordNodeData::GetTypePath(CKRVString& path) const { path.AssignConcat("CDRecord/", m_key); }

void CDIFFCDRecordNodeData::GetCaption(CKRVString& caption) const {
  CKRVString name;
  LoadMessageString(MSG_CD_RECORD_CAPTION, &name);
  caption.AssignConcat(CKRVString::Concat(name, ": "), m_key);
}

CDIFFCDLSObjectNodeData::~CDIFFCDLSObjectNodeData() = default;
