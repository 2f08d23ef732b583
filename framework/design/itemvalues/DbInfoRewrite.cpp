// Database information fields, each rewritten with its NUL and stored back.
#include "design/itemvalues/DbInfoRewrite.h"

#include <cstring>
#include <memory>

#include "richtext/buffer/GrowBuffer.h"
#include "richtext/location/LocationPath.h"
#include "rivov/db.h"

// Fields are rewritten one after another and each is stored back before the next is read, so a
// failure at field 2 leaves fields 0 and 1 already changed in the caller's buffer.
KRVSTATUS RewriteDbInfo(char* info, uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                        void* userData) {
  for (uint16_t field = 0; field < 4; ++field) {
    // The kind is set before the field is offered, so that the callback finds the right field in
    // the path; a null path is allowed.
    if (path) path->SetDetailKind(DB_INFO_DETAIL_KINDS[field]);
    if (KRVSTATUS status = RewriteDbInfoField(info, field, flags, path, callback, userData)) return status;
  }
  return 0;
}

KRVSTATUS RewriteDbInfoField(char* info, uint16_t field, uint32_t flags, CKRVLocationPath* path,
                             TextRewriteCallback callback, void* userData) {
  // The buffer is new for each field, so its first byte is the first byte of the field's text when
  // it is stored.
  std::unique_ptr<CKRVGrowBuffer> scratch;
  if (KRVSTATUS status = CKRVGrowBuffer::Create(&scratch)) return status;
  char text[DB_INFO_FIELD_MAX] = {};
  if (KRVSTATUS status = DbInfoFieldGet(info, field, text, sizeof text)) return status;
  // A field holding "abc" gives 4 and an empty one gives 1.
  uint16_t length = static_cast<uint16_t>(std::strlen(text) + 1);  // with its NUL
  if (KRVSTATUS status = RewriteTextPart(TEXT_PART_TEXT, text, &length, flags, scratch.get(), path, callback, userData))
    return status;
  if (KRVSTATUS status = scratch->AppendZeros(1)) return status;  // the stored text is NUL-terminated
  return DbInfoFieldSet(info, DB_INFO_SIZE, field, reinterpret_cast<const char*>(scratch->GetData()));
}
