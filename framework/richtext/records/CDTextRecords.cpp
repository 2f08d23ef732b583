// Rewrites of text runs, section bars and headers, and the font remapping of the records
// that carry a font id.
#include "richtext/records/CDTextRecords.h"

#include <cstddef>

#include "richtext/location/LocationPath.h"
#include "richtext/records/FixedPart.h"

namespace {

// Location codes and detail kinds of these records' texts.
constexpr int32_t kLocationTopLevel = 0;
constexpr int32_t kLocationField = 4;  // "Field"
constexpr int32_t kLocationText = 85;  // "Text"
constexpr int32_t kDetailText = 12;    // "Text"
constexpr int32_t kDetailTitle = 13;   // "Title"

// The depth test comes first so that an empty path is not indexed; it simply matches no code.
bool TopHasCode(const CKRVLocationPath* path, int32_t code) {
  return path->GetDepth() > 0 && path->GetEntry(path->GetDepth() - 1).code == code;
}

// A text run leaves a field's entry; at an element's top level it pushes a transient
// "Text" entry, which stays until the next record unwinds; elsewhere it labels the part.
void EnterTextLocation(CKRVLocationPath* path) {
  // The order matters: the second test looks at the path as this step leaves it, so a run that
  // follows a field can still be found at the top level and get its own entry.
  if (TopHasCode(path, kLocationField)) path->Unwind();
  if (TopHasCode(path, kLocationTopLevel)) {
    path->Unwind();
    path->Push(kLocationText);
    path->MarkTopTransient();
  } else {
    path->SetDetailKind(kDetailText);
  }
}

}  // namespace

KRVSTATUS CKRVCDText::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                              TextRewriteCallback callback, void* userData) {
  const uint16_t start = out->GetUsed();
  CKRVRecordReader reader(GetData(), GetLength());
  ODS_TEXT_RECORD text;
  if (uint16_t damage = ReadFixedPart(reader, ODS_TEXT, &text, GetLength()))
    return CopyDamaged(out, start, path, damage);
  if (path) EnterTextLocation(path);
  // A text run stores no text length, so all bytes behind the fixed part are its text.
  uint16_t textLength = static_cast<uint16_t>(reader.GetRemaining());
  // REWRITE_TEXT_RECORD is added to the caller's flags here alone; section titles and header texts
  // are offered without it.
  const KRVSTATUS status = RewriteSinglePart(reader, TEXT_PART_TEXT, &textLength, flags | REWRITE_TEXT_RECORD, out,
                                             path, callback, userData);
  return status ? status : WriteFixedPart(out, start, ODS_TEXT, &text);
}

// This changes the record's own bytes in place, unlike Rewrite, which builds a new record in out.
void CKRVCDText::RemapFontIds(const uint8_t* faceMap) {
  RemapFaceByte(GetOwnBytes(), GetLength(), ODS_TEXT, offsetof(ODS_TEXT_RECORD, FontId), faceMap);
}

KRVSTATUS CKRVCDBar::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                             TextRewriteCallback callback, void* userData) {
  const uint16_t start = out->GetUsed();
  CKRVRecordReader reader(GetData(), GetLength());
  ODS_SECTION_BAR_RECORD bar;
  if (uint16_t damage = ReadFixedPart(reader, ODS_SECTION_BAR, &bar, GetLength()))
    return CopyDamaged(out, start, path, damage);
  // A null prefix also serves as the mark that the bar has none. The two bytes are taken before
  // the title is measured, so they are not offered as part of it: with 20 bytes behind the fixed
  // part and the flag set, the title is 18 bytes long.
  const uint8_t* prefix = nullptr;
  if ((bar.Flags & BAR_HAS_PREFIX_WORD) && !reader.Take(2, &prefix))
    return CopyDamaged(out, start, path, STATUS_RECORD_TOO_SHORT);
  // The zeros hold the place of the fixed part, so that prefix and title land at their final
  // offsets. The real values are written over them at the end. After a failed step the later
  // writes are skipped.
  KRVSTATUS status = out->AppendZeros(OdsStructureLength(ODS_SECTION_BAR));
  if (status == 0 && prefix) status = out->AppendBytes(prefix, 2);
  if (path) path->SetDetailKind(kDetailTitle);
  const int32_t kind = (bar.Flags & BAR_TITLE_IS_FORMULA) ? TEXT_PART_FORMULA : TEXT_PART_TEXT;
  uint16_t titleLength = static_cast<uint16_t>(reader.GetRemaining());
  // The reader is not moved past the title, which is the last part of the record, so nothing is
  // read after it.
  if (status == 0) status = RewriteTextPart(kind, reader.GetCursor(), &titleLength, flags, out, path, callback, userData);
  return status ? status : WriteFixedPart(out, start, ODS_SECTION_BAR, &bar);
}

void CKRVCDBar::RemapFontIds(const uint8_t* faceMap) {
  RemapFaceByte(GetOwnBytes(), GetLength(), ODS_SECTION_BAR, offsetof(ODS_SECTION_BAR_RECORD, FontId), faceMap);
}

// Bytes after the header's text, which the stored length leaves out, are copied unchanged.
KRVSTATUS CKRVCDHeader::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                TextRewriteCallback callback, void* userData) {
  const uint16_t start = out->GetUsed();
  CKRVRecordReader reader(GetData(), GetLength());
  ODS_HEADER_FOOTER_RECORD header;
  if (uint16_t damage = ReadFixedPart(reader, ODS_HEADER_FOOTER, &header, GetLength()))
    return CopyDamaged(out, start, path, damage);
  // Checked before the text is offered, so the callback never gets bytes from beyond the record: a
  // stored length of 12 with 10 bytes left is reported as damage.
  if (header.TextLength > reader.GetRemaining()) return CopyDamaged(out, start, path, STATUS_RECORD_PAST_END);
  uint16_t textLength = header.TextLength;
  const KRVSTATUS status = RewriteSinglePart(reader, TEXT_PART_TEXT, &textLength, flags, out, path, callback, userData);
  // textLength now holds the length of the new text. It has to reach the header before the fixed
  // part is written, or the record would still describe the old text.
  header.TextLength = textLength;
  return status ? status : WriteFixedPart(out, start, ODS_HEADER_FOOTER, &header);
}

void CKRVCDKeyword::RemapFontIds(const uint8_t* faceMap) {
  RemapFaceByte(GetOwnBytes(), GetLength(), ODS_KEYWORD, offsetof(ODS_KEYWORD_RECORD, FontId), faceMap);
}

void CKRVCDTextEffect::RemapFontIds(const uint8_t* faceMap) {
  // No structure is declared for this record, so the font id is found by its raw offset.
  RemapFaceByte(GetOwnBytes(), GetLength(), ODS_TEXT_EFFECT, TEXT_EFFECT_FONT_OFFSET, faceMap);
}
