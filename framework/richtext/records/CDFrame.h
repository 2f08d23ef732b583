// CKRVCDFrame: one frame of a frameset's layout: the frame's name, the frame its links
// target, and an optional border caption (a formula, its settings, font and font name).
#pragma once
#include <cstdint>

#include "richtext/records/CDRecord.h"

// Raw structure type 628 and where its stored fields stand. Stored records depend on them.
enum : uint16_t {
  ODS_FRAME = 628,
  FRAME_DATA_FLAGS = 8,
  FRAME_NAME_LENGTH = 22,
  FRAME_TARGET_LENGTH = 26,
};
// Data flags: which caption blocks follow the target, and the fixed sizes of the two blocks
// without a length of their own.
enum : uint16_t {
  FRAME_CAPTION_FORMULA = 0x2000,
  FRAME_CAPTION_FONT = 0x4000,
  FRAME_CAPTION_FONT_NAME = 0x1000,
  FRAME_CAPTION_SETTINGS_SIZE = 6,
  FRAME_CAPTION_FONT_SIZE = 16,
};

// Caption blocks are read only when the stored record length reaches past the target.
class CKRVCDFrame : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
};
