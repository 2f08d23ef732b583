// The button record's rewrite: a transient "Button" entry, the caption offered as its title,
// and the header length corrected by what the callback wrote.
#include "richtext/records/CDButton.h"

#include <cstddef>

#include "richtext/buffer/GrowBuffer.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/location/LocationPath.h"
#include "richtext/records/FixedPart.h"
#include "rivov/records.h"

namespace {
// The entry and the detail kind the caption is offered under.
constexpr int32_t kLocationButton = 2;  // "Button"
constexpr int32_t kDetailTitle = 13;    // "Title"
}  // namespace

KRVSTATUS CKRVCDButton::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                TextRewriteCallback callback, void* userData) {
  const uint16_t start = out->GetUsed();
  CKRVRecordReader reader(GetData(), GetLength());
  ODS_BUTTON_RECORD button;
  if (!reader.ReadOds(ODS_BUTTON, &button)) return CopyDamaged(out, start, path, STATUS_RECORD_TOO_SHORT);
  if (button.Header.Length > GetLength()) return CopyDamaged(out, start, path, STATUS_RECORD_PAST_END);
  if (path) {
    path->Unwind();
    path->Push(kLocationButton);
    path->MarkTopTransient();
    path->SetDetailKind(kDetailTitle);
  }
  uint16_t captionLength = static_cast<uint16_t>(reader.GetRemaining());
  KRVSTATUS status = out->AppendZeros(reader.GetOffset());  // the fixed part, written last
  if (status == 0)
    status = RewriteTextPart(TEXT_PART_TEXT, reader.GetCursor(), &captionLength, flags, out, path, callback, userData);
  if (status == 0) {
    button.Header.Length = static_cast<uint16_t>(out->GetUsed() - start);
    status = out->WriteOdsAt(start, ODS_BUTTON, &button);
  }
  if (path) path->Unwind();
  return status;
}

void CKRVCDButton::RemapFontIds(const uint8_t* faceMap) {
  RemapFaceByte(GetOwnBytes(), GetLength(), ODS_BUTTON, offsetof(ODS_BUTTON_RECORD, FontId), faceMap);
}
