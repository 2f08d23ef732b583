// Records that name or compute a part of an element, each under a transient entry of its
// own: an image-map element's map name, a link's or a double-click's target frame (text or
// formula), the record before a table (name, image packet, row-label data) and an HTML
// formula (attributes or alternate HTML).
#pragma once
#include <cstdint>

#include "richtext/records/CDRecord.h"
#include "richtext/records/ResourceImageLayout.h"

// Raw structure types (lengths from the framework's table) and where their stored fields
// stand. Stored records depend on these offsets.
enum : uint16_t {
  ODS_PRE_TABLE_BEGIN = 640,  // name, image packet and row-label lengths from 38
  PRE_TABLE_LENGTHS = 38,
  ODS_HTML_FORMULA = 566,  // flags at 4; the formula runs to the record's end
  HTML_FORMULA_FLAGS = 4,
};
// HTML formula flags (low word): the formula computes attributes, else alternate HTML.
enum : uint16_t { HTML_FORMULA_ATTRIBUTES = 0x0001 };

#define KRV_ELEMENT_PART_RECORD(name)                                                                             \
  class name : public CKRVCDRecord {                                                                              \
   public:                                                                                                        \
    using CKRVCDRecord::CKRVCDRecord;                                                                             \
    KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback, \
                      void* userData) override;                                                                   \
  };

KRV_ELEMENT_PART_RECORD(CKRVCDMapElement)
KRV_ELEMENT_PART_RECORD(CKRVCDTarget)
KRV_ELEMENT_PART_RECORD(CKRVCDPreTableBegin)
KRV_ELEMENT_PART_RECORD(CKRVCDHTMLFormula)

#undef KRV_ELEMENT_PART_RECORD
