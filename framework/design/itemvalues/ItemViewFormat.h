// CKRVItemViewFormat: a view's column design ($ViewFormat). Its rewrite walks the stored
// structures in order, offers every column text and formula under a "Column" path entry,
// hands images and constant values to their own rewrites, and rebuilds every length field.
#pragma once
#include <cstdint>

#include "design/itemvalues/ItemBinary.h"
#include "design/itemvalues/ViewFormatLayout.h"

class CKRVItemViewFormat : public CKRVItemBinary {
 public:
  CKRVItemViewFormat() : CKRVItemBinary(TYPE_VIEW_FORMAT) {}

  // The rewrite protocol; `state` is not used, the value always finishes in one call. A value
  // whose lengths run past its bytes is copied unchanged from the first damaged structure.
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData, void** state) override;

  // The column format 2 of column `column` (VIEW_FORMAT2_LENGTH bytes) and where that
  // column's hide formula and twistie image begin (null without format-2 data or without
  // that part). MSG_ENTRY_NOT_FOUND when the value has no column formats 2, a record lacks
  // its signature, or the records run past the value.
  KRVSTATUS FindFormat2Parts(uint16_t column, const uint8_t** format2, const uint8_t** hideFormula,
                             const uint8_t** twistie) const;
};
