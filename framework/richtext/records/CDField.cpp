// The field record: the older layout's conversion and the visitor hand-off.
#include "richtext/records/CDField.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "richtext/buffer/OdsLengths.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/records/FixedPart.h"

namespace {

// Bytes the current layout adds: the text-value length.
constexpr uint16_t kAddedBytes = sizeof(ODS_FIELD_RECORD) - sizeof(ODS_OLD_FIELD_RECORD);

bool IsConvertible(int16_t kind, uint16_t length) {
  return static_cast<uint16_t>(kind) == SIG_FIELD_OLD && length >= OdsStructureLength(ODS_OLD_FIELD) &&
         length <= 0xFFFF - kAddedBytes;
}

}  // namespace

CKRVCDField::CKRVCDField(int16_t kind, const void* bytes, uint16_t length)
    : CKRVCDRecord(IsConvertible(kind, length) ? static_cast<int16_t>(SIG_FIELD) : kind) {
  if (IsConvertible(kind, length))
    ConvertOlderLayout(static_cast<const uint8_t*>(bytes), length);
  else
    CopyBytes(bytes, length);
}

// The older fixed part read as type 112 and written as type 118 with the current signature,
// a header length two bytes longer and no text values; the variable data follows unchanged.
void CKRVCDField::ConvertOlderLayout(const uint8_t* bytes, uint16_t length) {
  CKRVRecordReader reader(bytes, length);
  ODS_FIELD_RECORD field{};
  if (!reader.ReadOds<ODS_OLD_FIELD_RECORD>(ODS_OLD_FIELD, &field)) return;
  field.Header.Signature = SIG_FIELD;
  field.Header.Length = static_cast<uint16_t>(field.Header.Length + kAddedBytes);
  field.TextValueLength = 0;

  const uint16_t converted = static_cast<uint16_t>(length + kAddedBytes);
  auto* owned = static_cast<uint8_t*>(std::malloc(converted));
  if (!owned) return;
  void* target = owned;
  OdsWrite(&target, ODS_FIELD, &field, 1);
  std::memcpy(static_cast<uint8_t*>(target), reader.GetCursor(), reader.GetRemaining());
  AdoptBytes(owned, converted);
}

int CKRVCDField::Accept(IKRVCDRecordVisitor* visitor) { return visitor ? visitor->VisitField(this) : 0; }

void CKRVCDField::RemapFontIds(const uint8_t* faceMap) {
  RemapFaceByte(GetOwnBytes(), GetLength(), ODS_FIELD, offsetof(ODS_FIELD_RECORD, FontId), faceMap);
}
