// Rewrite of the frame record.
#include "richtext/records/CDFrame.h"

#include <iterator>

#include "richtext/location/LocationPath.h"
#include "richtext/records/FixedPart.h"

namespace {

constexpr int32_t kLocationFrame = 40;            // "Frame"
constexpr int32_t kDetailCaptionFormula = 123;    // "Caption Formula"
constexpr int32_t kDetailCaptionFontName = 124;   // "Caption Font Name"
constexpr RawPart kFrameParts[] = {{FRAME_NAME_LENGTH, 8, TEXT_PART_TEXT},      // "Name"
                                   {FRAME_TARGET_LENGTH, 14, TEXT_PART_TEXT}};  // "Target frame"

// Runs on the reader the name and target were read from, so it starts where the target ends. The
// bound is the length word stored in the record's header, not the bytes the reader holds: when it
// equals the offset nothing follows the target, and caption flags are ignored.
KRVSTATUS WriteCaption(CKRVRecordReader& reader, uint8_t* fixed, const RecordPartWriter& writer, void*) {
  if (ReadLittleWord(fixed + 2) <= reader.GetOffset()) return 0;
  const uint16_t dataFlags = ReadLittleWord(fixed + FRAME_DATA_FLAGS);
  KRVSTATUS status = 0;
  // The blocks carry no tags, so the flags must be tested in stored order; skipping a present
  // block would make the next one start at the wrong byte. The settings exist only together with
  // the formula, while font and font name each depend on their own flag.
  if (dataFlags & FRAME_CAPTION_FORMULA) {
    status = writer.OfferCounted(reader, kDetailCaptionFormula, TEXT_PART_FORMULA);
    if (status == 0) status = writer.Copy(reader, FRAME_CAPTION_SETTINGS_SIZE);
  }
  if (status == 0 && (dataFlags & FRAME_CAPTION_FONT)) status = writer.Copy(reader, FRAME_CAPTION_FONT_SIZE);
  if (status == 0 && (dataFlags & FRAME_CAPTION_FONT_NAME))
    status = writer.OfferCounted(reader, kDetailCaptionFontName, TEXT_PART_TEXT);
  return status;
}

}  // namespace

KRVSTATUS CKRVCDFrame::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                               TextRewriteCallback callback, void* userData) {
  EnterTransientLocation(path, kLocationFrame);
  const RawTail tail{WriteCaption, nullptr};
  return RewriteRawRecord(ODS_FRAME, nullptr, 0, kFrameParts, std::size(kFrameParts), flags, out, path, callback,
                          userData, &tail);
}
