// Links that stand in text records, and the link records that refer to the note's link table
// or carry their own note link, followed by their three strings (file hint, server hint,
// anchor text).
#include <cstring>
#include <string>
#include <vector>

#include "richtext/RichTextLinkReaders.h"
#include "richtext/records/FixedPart.h"
#include "rivov/ods.h"

namespace {

// Text records: the fixed part's length, and the most bytes their text becomes once its
// NUL-separated pieces are lines ending in a carriage return and line feed.
constexpr uint32_t kTextFixedLength = 8;
constexpr size_t kLineTextMax = 65406;
// Link records: the links index (Link2) and the note link (LinkExport2) after the header.
constexpr uint16_t kLinkIndexAt = 4;
constexpr uint16_t kExportNoteLinkAt = 4;

// The text's pieces as lines; false when they do not fit the buffer.
bool PiecesToLines(const uint8_t* text, uint32_t length, std::string* lines) {
  for (uint32_t at = 0; at < length; ++at) {
    if (text[at] == 0)
      lines->append("\r\n");
    else
      lines->push_back(static_cast<char>(text[at]));
    if (lines->size() > kLineTextMax) return false;
  }
  return true;
}

// The three strings after a link's fixed part: the file hint always, the server hint and
// anchor text only when they begin inside the record.
void ReadLinkStrings(LinkRecord& link, CKRVRecordReader& reader) {
  link.fileHint = TakeRecordString(reader);
  if (reader.GetRemaining() > 0) link.serverHint = TakeRecordString(reader);
  if (reader.GetRemaining() > 0) link.anchorText = TakeRecordString(reader);
}

}  // namespace

CKRVString RecordText(const CKRVCDRecord& record) {
  if (record.GetLength() < kTextFixedLength) return CKRVString();
  const auto* text = reinterpret_cast<const char*>(record.GetData()) + kTextFixedLength;
  return CKRVString(text, record.GetLength() - kTextFixedLength);
}

CKRVString TakeRecordString(CKRVRecordReader& reader) {
  const uint32_t remaining = reader.GetRemaining();
  const void* nul = std::memchr(reader.GetCursor(), 0, remaining);
  const uint32_t length =
      nul ? static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - reader.GetCursor()) : remaining;
  const uint8_t* text = nullptr;
  reader.Take(length, &text);
  CKRVString result(reinterpret_cast<const char*>(text), length);
  if (nul) reader.Take(1, &text);
  return result;
}

bool ReadTextRecord(LinkRecord& link, const CompositeRecordList&, RecordAt& position, const LinkReadContext&) {
  const CKRVCDRecord& record = **position;
  CKRVRecordReader reader(record.GetData(), record.GetLength());
  alignas(8) uint8_t fixed[LINK_FIXED_PART_MAX];
  if (!reader.ReadOds(ODS_TEXT, fixed, sizeof fixed)) return false;
  std::string lines;
  if (!PiecesToLines(reader.GetCursor(), reader.GetRemaining(), &lines)) return false;
  return link.ScanText(CKRVString(lines.data(), lines.size()));
}

bool ReadLink2(LinkRecord& link, const CompositeRecordList& records, RecordAt& position, const LinkReadContext&) {
  const CKRVCDRecord& record = **position;
  CKRVRecordReader reader(record.GetData(), record.GetLength());
  alignas(8) uint8_t fixed[LINK_FIXED_PART_MAX];
  if (!reader.ReadOds(ODS_LINK2, fixed, sizeof fixed)) return false;
  link.kind = LINK_KIND_INDEXED;
  link.linksIndex = GetFieldWord(fixed, kLinkIndexAt);
  ReadLinkStrings(link, reader);
  link.GatherDisplayText(records, records.end(), position);
  return true;
}

bool ReadLinkExport2(LinkRecord& link, const CompositeRecordList& records, RecordAt& position, const LinkReadContext&) {
  const CKRVCDRecord& record = **position;
  CKRVRecordReader reader(record.GetData(), record.GetLength());
  alignas(8) uint8_t fixed[LINK_FIXED_PART_MAX];
  if (!reader.ReadOds(ODS_LINK_EXPORT2, fixed, sizeof fixed)) return false;
  link.kind = LINK_KIND_DOCLINK;
  std::memcpy(link.noteLink, fixed + kExportNoteLinkAt, NOTE_LINK_SIZE);
  ReadLinkStrings(link, reader);
  link.GatherDisplayText(records, records.end(), position);
  return true;
}
