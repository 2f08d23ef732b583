// The text-property record's rewrite: both fields offered, the new texts fitted back in.
#include "richtext/records/CDTextProperty.h"

#include <cstring>

#include "core/string/LmbcsText.h"
#include "richtext/location/LocationPath.h"
#include "richtext/records/FixedPart.h"
#include "rivov/text.h"

namespace {

// Detail kinds of the two fields (kinds without a word).
constexpr struct {
  uint16_t offset;
  uint16_t size;
  int32_t detailKind;
} kFields[] = {{TEXT_PROPERTY_NAME_OFFSET, TEXT_PROPERTY_NAME_SIZE, 103},
               {TEXT_PROPERTY_CODE_OFFSET, TEXT_PROPERTY_CODE_SIZE, 104}};

// Puts the `length` bytes written for a field back into it.
void FitIntoField(uint8_t* field, uint16_t size, const uint8_t* written, uint16_t length, uint16_t offeredLength) {
  // Both length and bytes must match for the text to count as untouched. The field then keeps even
  // the bytes behind its NUL, which the refill below would clear.
  if (length == offeredLength && std::memcmp(field, written, length) == 0) return;
  const char* text = reinterpret_cast<const char*>(written);
  const uint32_t textLength = static_cast<uint32_t>(strnlen(text, length));
  // At most size - 1 bytes are kept, and fewer if the cut would split a character. In the 8-byte
  // code field a text of 10 single-byte characters is cut to 7, and one of 7 is kept whole.
  const uint32_t kept = WholeCharBytes(text, textLength < size ? textLength : size - 1u, NativeCharSetInfo());
  // Clearing first supplies the closing NUL. The new text must not lie in the field itself, or it
  // would be wiped here before being copied.
  std::memset(field, 0, size);
  std::memcpy(field, written, kept);
}

}  // namespace

KRVSTATUS CKRVCDTextProperty::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                      TextRewriteCallback callback, void* userData) {
  const uint16_t start = out->GetUsed();
  CKRVRecordReader reader(GetData(), GetLength());
  uint8_t fixed[TEXT_PROPERTY_LENGTH];
  if (!reader.ReadOds(ODS_TEXT_PROPERTY, fixed, sizeof fixed))
    return CopyDamaged(out, start, path, STATUS_RECORD_TOO_SHORT);
  for (const auto& field : kFields) {
    if (path) path->SetDetailKind(field.detailKind);
    const uint16_t partStart = out->GetUsed();
    uint16_t length = field.size;
    if (KRVSTATUS status = RewriteTextPart(TEXT_PART_TEXT, fixed + field.offset, &length, flags, out, path, callback,
                                           userData))
      return status;
    // In a find-only pass the fields keep the bytes that were read.
    if (!(flags & REWRITE_FIND_ONLY))
      FitIntoField(fixed + field.offset, field.size, out->GetData() + partStart, length, field.size);
    // The output buffer is only scratch for each field's text. Rewinding it lets the next field,
    // and finally the whole record, begin at start again.
    out->SetUsed(partStart);
  }
  if (KRVSTATUS status = out->AppendBytes(fixed, sizeof fixed)) return status;
  return out->AppendBytes(reader.GetCursor(), reader.GetRemaining());
}
