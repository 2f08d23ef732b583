// The part steps shared by record rewriters.
#include "richtext/records/FixedPart.h"

#include "richtext/location/LocationPath.h"

KRVSTATUS RecordPartWriter::Offer(CKRVRecordReader& reader, int32_t detailKind, int32_t kind, uint16_t* length) const {
  const uint8_t* part = nullptr;
  if (!reader.Take(*length, &part)) return STATUS_RECORD_PAST_END;
  if (path && detailKind) path->SetDetailKind(detailKind);
  return RewriteTextPart(kind, part, length, flags, out, path, callback, userData);
}

KRVSTATUS RecordPartWriter::Copy(CKRVRecordReader& reader, uint32_t length) const {
  const uint8_t* part = nullptr;
  if (!reader.Take(length, &part)) return STATUS_RECORD_PAST_END;
  return out->AppendBytes(part, length);
}

KRVSTATUS RewriteSinglePart(CKRVRecordReader& reader, int32_t kind, uint16_t* length, uint32_t flags,
                            CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                            void* userData) {
  const uint32_t fixedLength = reader.GetOffset();
  const uint8_t* part = nullptr;
  if (!reader.Take(*length, &part)) return STATUS_RECORD_PAST_END;
  KRVSTATUS status = out->AppendZeros(fixedLength);
  if (status == 0) status = RewriteTextPart(kind, part, length, flags, out, path, callback, userData);
  if (status == 0) status = out->AppendBytes(reader.GetCursor(), reader.GetRemaining());
  return status;
}
