// CKRVCDActionJavaAgent: the action of an agent whose program is Java: the class name, the
// code path, the file list and the list of script libraries. The Java source lives in the
// agent's attachments; the record only tells the callback, with an empty part, that one
// belongs here.
#pragma once
#include <cstdint>

#include "richtext/records/CDRecord.h"

// Raw structure type 562 and where its four texts' lengths stand (class name, code path,
// file list, library list). Stored records depend on them.
enum : uint16_t { ODS_ACTION_JAVA_AGENT = 562, JAVA_AGENT_LENGTHS = 4 };

// The "Java Agent" entry is pushed for the rewrite and popped again, whatever happened.
class CKRVCDActionJavaAgent : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
};
