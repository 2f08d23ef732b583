// CKRVCDOutlineEntry: one entry of an outline's navigation tree (item "$SiteMapList"): its
// title, link source, image, target frame, hide-when formula, alias, further data and popup
// formula. Outlines are only ever searched, so entries are rewritten in find-only mode.
#pragma once
#include <cstdint>

#include "richtext/records/CDRecord.h"

// Raw structure type 702 (72 bytes): the word at 2 counts the bytes after the fixed part;
// the parts' lengths stand at the offsets below. Stored entries depend on these offsets.
enum : uint16_t {
  ODS_OUTLINE_ENTRY = 702,
  OUTLINE_ENTRY_TITLE_LENGTH = 16,
  OUTLINE_ENTRY_SOURCE_LENGTH = 20,
  OUTLINE_ENTRY_IMAGE_LENGTH = 24,
  OUTLINE_ENTRY_TARGET_LENGTH = 28,
  OUTLINE_ENTRY_HIDE_LENGTH = 32,
  OUTLINE_ENTRY_ALIAS_LENGTH = 36,
  OUTLINE_ENTRY_DATA_LENGTH = 58,
  OUTLINE_ENTRY_POPUP_LENGTH = 18,
};

// Every part but the further data begins with its platform data type; a text part of type
// TYPE_FORMULA is a compiled formula (the alias never is). Links of the source and image
// are rewritten by a temporary resource record, or, while references are collected, read
// by it and copied. No entry the rewrite pushes stays on the path.
class CKRVCDOutlineEntry : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;

 private:
  // The rewrite under the entry's own place.
  KRVSTATUS RewriteParts(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                         void* userData);
};
