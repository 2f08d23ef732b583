// CKRVCDTextProperty: the text-property record, whose two short texts live inside its
// fixed part (structure type 833, copied raw), so the record keeps its length whatever
// the texts become.
#pragma once
#include <cstdint>

#include "richtext/records/CDRecord.h"

// Structure type 833 and its two text fields (offset, size). Stored records depend on them.
enum : uint16_t {
  ODS_TEXT_PROPERTY = 833,
  TEXT_PROPERTY_LENGTH = 156,
  TEXT_PROPERTY_NAME_OFFSET = 4,
  TEXT_PROPERTY_NAME_SIZE = 128,
  TEXT_PROPERTY_CODE_OFFSET = 132,
  TEXT_PROPERTY_CODE_SIZE = 8,
};

// A changed text is cut at a whole character so that its field keeps a closing NUL, and the
// field is zero-filled behind it; a text the callback left as it was keeps its field.
class CKRVCDTextProperty : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
};
