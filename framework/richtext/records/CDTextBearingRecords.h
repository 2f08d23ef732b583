// Records whose texts name or label an element: a graphic's caption, an alternate text, a
// table's tab or row label, an element's identity attributes (ID, class, style, title,
// other attributes, name), and RivovScript object code carried in rich text.
#pragma once
#include <cstdint>

#include "richtext/records/CDRecord.h"

// Raw structure types (lengths from the framework's table) and where their stored lengths
// stand. Stored records depend on these offsets.
enum : uint16_t {
  ODS_LS_OBJECT = 482,  // the object code's 32-bit length at 4
  LS_OBJECT_LENGTH = 4,
  ODS_CAPTION = 728,  // the caption's length at 4
  CAPTION_LENGTH = 4,
  ODS_ALT_TEXT = 561,  // the text's length at 4
  ALT_TEXT_LENGTH = 4,
  ODS_TABLE_LABEL = 583,  // a 128-byte label field from 4, flags at 138
  TABLE_LABEL_TEXT = 4,
  TABLE_LABEL_TEXT_SIZE = 128,
  TABLE_LABEL_FLAGS = 138,
  ODS_ID_NAME = 708,  // the six texts' lengths from 4
  ID_NAME_LENGTHS = 4,
};
// Table label flags: a row's label, else a tab's.
enum : uint16_t { TABLE_LABEL_ROW = 0x0001 };

#define KRV_TEXT_BEARING_RECORD(name)                                                                             \
  class name : public CKRVCDRecord {                                                                              \
   public:                                                                                                        \
    using CKRVCDRecord::CKRVCDRecord;                                                                             \
    KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback, \
                      void* userData) override;                                                                   \
  };

// Reported under the graphic it follows, or else with the transient entries left.
KRV_TEXT_BEARING_RECORD(CKRVCDCaption)
KRV_TEXT_BEARING_RECORD(CKRVCDAltText)
// A new label longer than the field is refused (MSG_TABLE_LABEL_TOO_LONG), the record
// written unchanged.
KRV_TEXT_BEARING_RECORD(CKRVCDTableLabel)
KRV_TEXT_BEARING_RECORD(CKRVCDIDName)
KRV_TEXT_BEARING_RECORD(CKRVCDLSObject)

#undef KRV_TEXT_BEARING_RECORD
