// Collation item values (type 2): a header, one descriptor per sort key, then the keys'
// item names. The rewrite offers each name as a part of kind 3 and moves the descriptors'
// name offsets and the header's size with the new name lengths.
#pragma once
#include "design/itemvalues/ItemBinary.h"

class CKRVItemCollation : public CKRVItemBinary {
 public:
  CKRVItemCollation() : CKRVItemBinary(TYPE_COLLATION) {}

  // A collation whose descriptors do not fit its bytes gives MSG_UNSUPPORTED_DATATYPE and
  // appends nothing.
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData, void** state) override;
};
