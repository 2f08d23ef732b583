// Rewrites of the caption, alternate-text, table-label, identity and object-code records.
#include "richtext/records/CDTextBearingRecords.h"

#include <cstring>
#include <iterator>

#include "core/messages/FrameworkMessageIds.h"
#include "richtext/location/LocationPath.h"
#include "richtext/records/FixedPart.h"

namespace {

// Location codes and detail kinds of these records.
constexpr int32_t kLocationGraphic = 24;        // "Graphic"
constexpr int32_t kLocationTable = 25;          // "Table"
constexpr int32_t kLocationIDName = 37;         // "IDName"
constexpr int32_t kLocationAlternateText = 41;  // "Alternate Text"
constexpr int32_t kDetailText = 12;             // "Text"
constexpr int32_t kDetailCaption = 15;          // "Caption"
constexpr int32_t kDetailTabLabel = 22;         // "Tab Label"
constexpr int32_t kDetailRowLabel = 23;         // "Row Label"

// The first value of each entry is the offset of the text's stored length in the fixed part, not
// of the text itself.
constexpr RawPart kCaptionParts[] = {{CAPTION_LENGTH, kDetailCaption, TEXT_PART_TEXT}};
constexpr RawPart kAltTextParts[] = {{ALT_TEXT_LENGTH, kDetailText, TEXT_PART_TEXT}};
// ID, Class, Style, Title, Other, Name.
constexpr RawPart kIDNameParts[] = {
    {ID_NAME_LENGTHS, 16, TEXT_PART_TEXT},     {ID_NAME_LENGTHS + 2, 17, TEXT_PART_TEXT},
    {ID_NAME_LENGTHS + 4, 18, TEXT_PART_TEXT}, {ID_NAME_LENGTHS + 6, 19, TEXT_PART_TEXT},
    {ID_NAME_LENGTHS + 8, 20, TEXT_PART_TEXT}, {ID_NAME_LENGTHS + 10, 21, TEXT_PART_TEXT},
};

// The object code runs to the record's end; its new length goes into the 32-bit field.
KRVSTATUS WriteObjectCode(CKRVRecordReader& reader, uint8_t* fixed, const RecordPartWriter& writer, void*) {
  // The stored length is only checked against the bytes left. With 100 bytes left, a stored 101 is
  // damage, while a stored 90 passes and all 100 bytes are still offered as object code.
  if (ReadLittleDword(fixed + LS_OBJECT_LENGTH) > reader.GetRemaining()) return STATUS_RECORD_PAST_END;
  uint16_t length = static_cast<uint16_t>(reader.GetRemaining());
  const KRVSTATUS status = writer.Offer(reader, 0, TEXT_PART_OBJECT_CODE, &length);
  // Offer changes length to that of the new code, so the field is set after the call. It is set
  // even when status is an error, which the caller then receives.
  WriteLittleDword(fixed + LS_OBJECT_LENGTH, length);
  return status;
}

}  // namespace

KRVSTATUS CKRVCDCaption::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                 TextRewriteCallback callback, void* userData) {
  // A caption directly under a graphic's entry keeps that entry, so its text is reported there;
  // with anything else on top the path is unwound first. The depth is tested before the entry is
  // fetched, so an empty path is never indexed at -1.
  if (path && !(path->GetDepth() > 0 && path->GetEntry(path->GetDepth() - 1).code == kLocationGraphic)) path->Unwind();
  return RewriteRawRecord(ODS_CAPTION, nullptr, 0, kCaptionParts, std::size(kCaptionParts), flags, out, path,
                          callback, userData);
}

KRVSTATUS CKRVCDAltText::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                 TextRewriteCallback callback, void* userData) {
  EnterTransientLocation(path, kLocationAlternateText);
  return RewriteRawRecord(ODS_ALT_TEXT, nullptr, 0, kAltTextParts, std::size(kAltTextParts), flags, out, path,
                          callback, userData);
}

KRVSTATUS CKRVCDIDName::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                TextRewriteCallback callback, void* userData) {
  // This entry is pushed and popped within the call, whatever the status, so it does not stay on
  // the path for the next record as a transient entry would.
  if (path) path->Push(kLocationIDName);
  const KRVSTATUS status = RewriteRawRecord(ODS_ID_NAME, nullptr, 0, kIDNameParts, std::size(kIDNameParts), flags,
                                            out, path, callback, userData);
  CKRVLocationPath::Pop(path);
  return status;
}

KRVSTATUS CKRVCDLSObject::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                  TextRewriteCallback callback, void* userData) {
  // The parts table stays empty because the code's length is a 32-bit field and the code runs to
  // the record's end; WriteObjectCode handles both as the record's tail.
  const RawTail tail{WriteObjectCode, nullptr};
  return RewriteRawRecord(ODS_LS_OBJECT, nullptr, 0, nullptr, 0, flags, out, path, callback, userData, &tail);
}

// The label is rewritten in place inside its field: bytes of the field after the new label
// keep their values, and the record keeps its length. Bytes after the fixed part are kept.
KRVSTATUS CKRVCDTableLabel::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                    TextRewriteCallback callback, void* userData) {
  // Everything this method appends before the final copy is scratch that starts here, and
  // SetUsed(start) discards it.
  const uint16_t start = out->GetUsed();
  CKRVRecordReader reader(GetData(), GetLength());
  uint8_t fixed[RAW_FIXED_PART_MAX];
  if (!reader.ReadOds(ODS_TABLE_LABEL, fixed, sizeof fixed))
    return CopyDamaged(out, start, path, STATUS_RECORD_TOO_SHORT);
  // The word at offset 2 is the length the record claims for itself; it may not exceed the bytes
  // really held.
  if (ReadLittleWord(fixed + 2) > GetLength()) return CopyDamaged(out, start, path, STATUS_RECORD_PAST_END);
  EnterTransientLocation(path, kLocationTable);
  if (path) path->SetDetailKind((ReadLittleWord(fixed + TABLE_LABEL_FLAGS) & TABLE_LABEL_ROW) ? kDetailRowLabel
                                                                                               : kDetailTabLabel);
  uint16_t length = TABLE_LABEL_TEXT_SIZE;
  // The label lies inside the fixed part, so it is taken from the record at its offset and not
  // from the reader's cursor. All 128 bytes are offered, including those behind a short label.
  KRVSTATUS status = RewriteTextPart(TEXT_PART_TEXT, GetData() + TABLE_LABEL_TEXT, &length, flags, out, path, callback,
                                     userData);
  if (status) return status;
  // A label of exactly 128 bytes still fits and fills the field. At 129 the scratch text is
  // dropped first, so that the old record is appended at start and not behind the refused label.
  // The message is returned only if that copy worked; otherwise the copy's own error is.
  if (length > TABLE_LABEL_TEXT_SIZE) {
    out->SetUsed(start);
    status = AppendTo(out);
    return status ? status : MSG_TABLE_LABEL_TOO_LONG;
  }
  // The new label must be copied out of the buffer before SetUsed gives its space back, because
  // the appends below write over it. A 5-byte label replaces bytes 4 to 8 of the fixed part and
  // leaves 9 to 131 as they were.
  std::memcpy(fixed + TABLE_LABEL_TEXT, out->GetData() + start, length);
  out->SetUsed(start);
  status = out->AppendBytes(fixed, reader.GetOffset());
  return status ? status : out->AppendBytes(reader.GetCursor(), reader.GetRemaining());
}
