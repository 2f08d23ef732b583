// CKRVCDFrame: one frame of a frameset's layout: the frame's name, the frame its links
// target, and an optional border caption (a formula, its settings, font and font name).
#pragma once
#include <cstdint>

#include "richtext/records/CDRecord.h"
#include "richtext/records/FramesetLayout.h"

// Caption blocks are read only when the stored record length reaches past the target.
class CKRVCDFrame : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
};
