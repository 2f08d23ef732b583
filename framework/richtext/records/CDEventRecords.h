// The code attached to an element's events: an event record names the event and holds a
// formula or RivovScript action; a JavaScript action follows it in blob-part records. The
// event leaves the detail kind "JavaScript" on the path, which makes the blob parts after
// it offer their bytes as JavaScript.
#pragma once
#include <cstdint>

#include "richtext/records/CDRecord.h"

// Raw structure types 637 and 695 and where their stored fields stand. Stored records
// depend on them.
enum : uint16_t {
  ODS_EVENT = 637,
  EVENT_TYPE = 8,
  EVENT_ACTION_TYPE = 10,
  EVENT_ACTION_LENGTH = 12,  // 32 bits
  EVENT_SIGNATURE_LENGTH = 16,
  ODS_BLOB_PART = 695,
  BLOB_PART_LENGTH = 6,
};
// Action types: what the action bytes after the fixed part hold.
enum : uint16_t {
  EVENT_ACTION_FORMULA = 1,
  EVENT_ACTION_OPAQUE = 2,
  EVENT_ACTION_SCRIPT = 3,
  EVENT_ACTION_JAVASCRIPT = 4,  // in the blob parts that follow
};
// The named events are 1 to EVENT_TYPE_LAST; their location codes follow on from 50.
enum : uint16_t { EVENT_TYPE_LAST = 21 };

// The action and the signature bytes after it are kept whatever the action type; an action
// that is not a formula or RivovScript is copied unchanged with its length.
class CKRVCDEvent : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
};

// Offered as JavaScript without a path or when the path's detail kind is "JavaScript", else
// copied unchanged.
class CKRVCDBlobPart : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
};
