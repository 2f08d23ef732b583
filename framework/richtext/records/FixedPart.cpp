// The single-part rewrite shared by records whose fixed part is followed by one part.
#include "richtext/records/FixedPart.h"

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
