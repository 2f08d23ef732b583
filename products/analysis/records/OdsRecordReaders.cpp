// On-disk structure readers, as thin wrappers of the framework's checked record reader.
#include "records/OdsRecordReaders.h"

#include "core/messages/FrameworkMessageIds.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/buffer/RecordReader.h"

// Reads through a checked reader over the bytes from *position to `end`, and moves *position only
// after the last structure was read, so a failed call can be followed by another attempt at the
// same place.
KRVSTATUS ReadOdsRecord(const uint8_t** position, const uint8_t* end, uint16_t type, void* out, uint32_t outSize,
                        uint16_t count) {
  // A zero count would divide by zero below, and an `end` before the position would turn the
  // difference into a huge unsigned length.
  if (count == 0 || !*position || end < *position) return MSG_ENTRY_NOT_FOUND;
  CKRVRecordReader reader(*position, static_cast<uint32_t>(end - *position));
  // With outSize 64 and count 2 each structure gets 32 bytes, the second written at target + 32.
  const uint32_t size = outSize / count;
  auto* target = static_cast<uint8_t*>(out);
  for (uint16_t i = 0; i < count; ++i)
    if (!reader.ReadOds(type, target + i * size, size)) return MSG_ENTRY_NOT_FOUND;
  *position = reader.GetCursor();
  return 0;
}

namespace {

KRVSTATUS ReadFixedPartOf(const CKRVCDRecord& record, uint16_t type, void* out, uint32_t outSize,
                          const uint8_t** after) {
  const uint8_t* position = record.GetData();
  KRVSTATUS status = ReadOdsRecord(&position, position + record.GetLength(), type, out, outSize);
  // `after` is set on success only, so callers must look at the status before using it.
  if (status == 0 && after) *after = position;
  return status;
}

}  // namespace

KRVSTATUS ReadTextFixedPart(const CKRVCDRecord& record, ODS_TEXT_RECORD* out, const uint8_t** after) {
  return ReadFixedPartOf(record, ODS_TEXT, out, sizeof *out, after);
}

KRVSTATUS ReadHeaderFooterFixedPart(const CKRVCDRecord& record, ODS_HEADER_FOOTER_RECORD* out, const uint8_t** after) {
  return ReadFixedPartOf(record, ODS_HEADER_FOOTER, out, sizeof *out, after);
}

KRVSTATUS ReadStyleNameFixedPart(const CKRVCDRecord& record, ODS_STYLE_NAME_RECORD* out) {
  return ReadFixedPartOf(record, ODS_STYLE_NAME, out, sizeof *out, nullptr);
}

bool ReadCountedText(const CKRVCDRecord& record, uint16_t odsType, std::string* text) {
  constexpr uint16_t kTextLengthAt = 4;
  RecordFixedPart part(RecordSpan(record), odsType);
  const uint8_t* bytes = nullptr;
  const uint16_t length = part.Word(kTextLengthAt);
  // The length counts only once IsRead confirms the fixed part; Take then refuses a length that
  // runs past the record, and `text` stays as it was.
  if (!part.IsRead() || !part.Cursor().Take(length, &bytes)) return false;
  text->assign(reinterpret_cast<const char*>(bytes), length);
  return true;
}
