// CKRVCDButton: the button record (signature 0xFFAB), a fixed part of structure type 237
// followed by the caption, which its rewrite offers as plain text under the "Button" entry.
#pragma once
#include <cstdint>

#include "richtext/records/CDRecord.h"
#include "rivov/ods.h"

// Memory form of structure type 237 (packed like its stored form).
#pragma pack(push, 1)
struct ODS_BUTTON_RECORD {
  RECORD_WORD_HEADER Header;
  uint16_t Flags;
  uint16_t Width;
  uint16_t Height;
  uint16_t Lines;
  uint32_t FontId;
};
#pragma pack(pop)

class CKRVCDButton : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
  void RemapFontIds(const uint8_t* faceMap) override;
};
