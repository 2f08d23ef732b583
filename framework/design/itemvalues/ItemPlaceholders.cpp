// Object code is offered as an empty part of kind 5 and never written back.
#include "design/itemvalues/ItemPlaceholders.h"

#include "richtext/buffer/GrowBuffer.h"

KRVSTATUS CKRVItemLSObject::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                    TextRewriteCallback callback, void* userData, void**) {
  const uint16_t start = out->GetUsed();
  if ((flags & REWRITE_OFFER_OBJECT_CODE) && callback) {
    if (KRVSTATUS status = callback(TEXT_PART_OBJECT_CODE, nullptr, 0, flags, out, path, userData)) return status;
  }
  if (flags & REWRITE_FIND_ONLY) {
    out->SetUsed(start);
    return 0;
  }
  return MSG_ITEM_UNCHANGED;
}
