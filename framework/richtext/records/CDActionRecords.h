// What an action runs, stored after the action's header in an action item: a compiled
// formula or RivovScript source. Neither record names a place of its own; the enclosing
// action's entry is on the path already.
#pragma once
#include <cstdint>

#include "richtext/records/CDRecord.h"
#include "rivov/ods.h"

// Memory forms (packed like the stored forms) of structure types 332 and 333; the part's
// length is the 16-bit length field (the script's 32-bit field is used as 16 bits).
#pragma pack(push, 1)
struct ODS_ACTION_FORMULA_RECORD {
  RECORD_WORD_HEADER Header;
  uint32_t Flags;
  uint16_t FormulaLength;
};
struct ODS_ACTION_SCRIPT_RECORD {
  RECORD_WORD_HEADER Header;
  uint32_t Flags;
  uint32_t ScriptLength;
};
#pragma pack(pop)

class CKRVCDActionFormula : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
};

// The script is always offered in trailing-NUL mode.
class CKRVCDActionRivovScript : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
};
