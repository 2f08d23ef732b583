// CKRVCDEmbeddedOutline: an outline embedded in rich text: its name, target frame and root
// entry, then up to four links to the background images of its levels (control, title, top
// level, sub level), each a complete resource record.
#pragma once
#include <cstdint>

#include "richtext/records/CDRecord.h"

// Raw structure type 620 (270 bytes) and where its stored fields stand. Stored records
// depend on these offsets.
enum : uint16_t {
  ODS_EMBEDDED_OUTLINE = 620,
  EMBEDDED_OUTLINE_FLAGS = 4,
  EMBEDDED_OUTLINE_NAME_LENGTH = 46,
  EMBEDDED_OUTLINE_TARGET_LENGTH = 48,
  EMBEDDED_OUTLINE_IMAGE_WORDS = 202,  // four words, non-zero when that level has an image link
  EMBEDDED_OUTLINE_ROOT_LENGTH = 246,
  EMBEDDED_OUTLINE_IMAGE_LEVELS = 4,
};
// Flags saying which texts the outline offers.
enum : uint32_t {
  EMBEDDED_OUTLINE_HAS_NAME = 0x400,
  EMBEDDED_OUTLINE_HAS_TARGET = 0x800,
  EMBEDDED_OUTLINE_HAS_ROOT = 0x80000,
};
// The byte that pads an image link of odd length; the platform writes "?" there.
enum : uint8_t { EMBEDDED_OUTLINE_LINK_PAD = 0x3F };

// Texts whose flag is clear are carried unchanged. Image links are rewritten by a temporary
// resource record, or, while references are collected, read by it and copied. The record
// pads itself to even length.
class CKRVCDEmbeddedOutline : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
};
