// Rewrite of the embedded outline: its three texts, then the image link of each level under
// that level's own entry.
#include "richtext/records/CDEmbeddedOutline.h"

#include "richtext/location/LocationPath.h"
#include "richtext/records/CDHRef.h"
#include "richtext/records/FixedPart.h"

namespace {

// Location codes of the location path (the system's location words).
constexpr int32_t kLocationEmbeddedOutline = 30;  // "Embedded Outline"
// "Control Image", then "Title Image", "Top-level Image" and "Sub-level Image".
constexpr int32_t kLocationFirstImageLevel = 33;
constexpr uint16_t kFixedLength = 270;
constexpr uint16_t kLinkHeaderLength = 4;

// The texts in stored order, each offered only when its flag is set.
struct OutlineText {
  uint32_t flag;
  uint16_t lengthOffset;
  int32_t detailKind;
};
constexpr OutlineText kTexts[] = {
    {EMBEDDED_OUTLINE_HAS_NAME, EMBEDDED_OUTLINE_NAME_LENGTH, 8},       // "Name"
    {EMBEDDED_OUTLINE_HAS_TARGET, EMBEDDED_OUTLINE_TARGET_LENGTH, 29},  // "Target Frame"
    {EMBEDDED_OUTLINE_HAS_ROOT, EMBEDDED_OUTLINE_ROOT_LENGTH, 30},      // "Root Name"
};

// A text whose flag is clear keeps its bytes and its stored length.
KRVSTATUS RewriteTexts(CKRVRecordReader& reader, uint8_t* fixed, const RecordPartWriter& writer) {
  const uint32_t outlineFlags = ReadLittleDword(fixed + EMBEDDED_OUTLINE_FLAGS);
  for (const OutlineText& text : kTexts) {
    uint16_t length = ReadLittleWord(fixed + text.lengthOffset);
    if (!(outlineFlags & text.flag)) {
      if (KRVSTATUS status = writer.Copy(reader, length)) return status;
      continue;
    }
    if (KRVSTATUS status = writer.Offer(reader, text.detailKind, TEXT_PART_TEXT, &length)) return status;
    WriteLittleWord(fixed + text.lengthOffset, length);
  }
  return 0;
}

// The image link at the reader, padded with "?" when what was written for it is odd; the
// stored pad after an odd link is stepped over. STATUS_RECORD_PAST_END when the link is
// empty or runs past the record.
KRVSTATUS RewriteImageLink(CKRVRecordReader& reader, const RecordPartWriter& writer) {
  if (reader.GetRemaining() < kLinkHeaderLength) return STATUS_RECORD_PAST_END;
  const uint16_t length = ReadLittleWord(reader.GetCursor() + 2);
  const uint8_t* bytes = nullptr;
  if (length < kLinkHeaderLength || !reader.Take(length, &bytes)) return STATUS_RECORD_PAST_END;
  const uint16_t start = writer.out->GetUsed();
  KRVSTATUS status = RewriteWrappedLink(bytes, length, writer);
  if (status == 0 && (writer.out->GetUsed() - start) % 2 != 0) {
    const uint8_t pad = EMBEDDED_OUTLINE_LINK_PAD;
    status = writer.out->AppendBytes(&pad, 1);
  }
  const uint8_t* storedPad = nullptr;
  if (length % 2 != 0 && reader.GetRemaining() > 0) reader.Take(1, &storedPad);
  return status;
}

// Every level in turn under its own entry, whether it has a link or not. A zero byte where
// the links would begin holds no links: what follows is carried unchanged.
KRVSTATUS RewriteImageLinks(CKRVRecordReader& reader, const uint8_t* fixed, const RecordPartWriter& writer) {
  if (reader.GetRemaining() == 0 || *reader.GetCursor() == 0) return 0;
  CKRVLocationPath* path = writer.path;
  const size_t depth = path ? path->GetDepth() : 0;
  for (uint16_t level = 0; level < EMBEDDED_OUTLINE_IMAGE_LEVELS; ++level) {
    if (path) path->Push(kLocationFirstImageLevel + level);
    KRVSTATUS status = 0;
    if (ReadLittleWord(fixed + EMBEDDED_OUTLINE_IMAGE_WORDS + 2 * level)) status = RewriteImageLink(reader, writer);
    // A link may leave a transient entry of its own above the level's: both go.
    while (path && path->GetDepth() > depth) CKRVLocationPath::Pop(path);
    if (status) return status;
  }
  return 0;
}

}  // namespace

KRVSTATUS CKRVCDEmbeddedOutline::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                         TextRewriteCallback callback, void* userData) {
  EnterTransientLocation(path, kLocationEmbeddedOutline);
  const uint16_t start = out->GetUsed();
  CKRVRecordReader reader(GetData(), GetLength());
  uint8_t fixed[kFixedLength];
  if (!reader.ReadOds(ODS_EMBEDDED_OUTLINE, fixed, sizeof fixed))
    return CopyDamaged(out, start, path, STATUS_RECORD_TOO_SHORT);
  uint32_t texts = 0;
  for (const OutlineText& text : kTexts) texts += ReadLittleWord(fixed + text.lengthOffset);
  if (ReadLittleWord(fixed + 2) > GetLength() || texts > reader.GetRemaining())
    return CopyDamaged(out, start, path, STATUS_RECORD_PAST_END);

  const RecordPartWriter writer{flags, out, path, callback, userData};
  KRVSTATUS status = out->AppendZeros(kFixedLength);
  if (status == 0) status = RewriteTexts(reader, fixed, writer);
  if (status == 0) status = RewriteImageLinks(reader, fixed, writer);
  if (status == STATUS_RECORD_PAST_END) return CopyDamaged(out, start, path, STATUS_RECORD_PAST_END);
  if (status == 0) status = writer.Copy(reader, reader.GetRemaining());
  if (status == 0 && (out->GetUsed() - start) % 2 != 0) status = out->AppendZeros(1);
  if (status) return status;
  WriteLittleWord(fixed + 2, static_cast<uint16_t>(out->GetUsed() - start));
  return out->WriteOdsAt(start, ODS_EMBEDDED_OUTLINE, fixed);
}
