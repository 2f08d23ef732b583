// The records that extend a field: its dialog-list lookup (database and view, and its
// HTML attributes formula), its second extension's formulas, its hint text and its
// data-connection names. None names a place of its own; each labels its parts.
#pragma once
#include <cstdint>

#include "richtext/records/CDRecord.h"
#include "rivov/ods.h"

// Memory form (packed like the stored form) of structure type 342.
#pragma pack(push, 1)
struct ODS_EXTENDED_FIELD_RECORD {
  RECORD_WORD_HEADER Header;
  uint32_t Flags1;
  uint32_t Flags2;
  uint16_t EntryHelper;
  uint16_t DatabaseNameLength;
  uint16_t ViewNameLength;
  uint16_t ColumnNumber;
};
#pragma pack(pop)
// The low byte of Flags2 has this bit when an HTML attributes part follows.
enum : uint32_t { EXTENDED_FIELD_HTML_ATTRIBUTES = 0x02 };

// Raw structure types and where their stored part lengths stand. Stored records depend on
// these offsets.
enum : uint16_t {
  ODS_FIELD_EXT2 = 672,  // eight lengths of leading data from 40, the four parts' from 56
  FIELD_EXT2_LEADING_LENGTHS = 40,
  FIELD_EXT2_PART_LENGTHS = 56,
  ODS_FIELD_HINT = 742,  // the hint's length at 4, its flags at 6
  FIELD_HINT_LENGTH = 4,
  FIELD_HINT_FLAGS = 6,
  ODS_DECS_FIELD = 767,  // the three names' lengths from 8
  DECS_FIELD_LENGTHS = 8,
};
// Hint flags: the hint is the light help text of a rich-text field.
enum : uint16_t { FIELD_HINT_RICH_TEXT_LIGHT = 0x0001 };

#define KRV_FIELD_EXTENSION(name)                                                                                 \
  class name : public CKRVCDRecord {                                                                              \
   public:                                                                                                        \
    using CKRVCDRecord::CKRVCDRecord;                                                                             \
    KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback, \
                      void* userData) override;                                                                   \
  };

KRV_FIELD_EXTENSION(CKRVCDExtField)
KRV_FIELD_EXTENSION(CKRVCDExt2Field)
KRV_FIELD_EXTENSION(CKRVCDFieldHint)
KRV_FIELD_EXTENSION(CKRVCDDECSField)

#undef KRV_FIELD_EXTENSION
