// CKRVCDAction: one action of an action bar ("$ACTIONS"): its title, its body (a compiled
// formula, RivovScript, a list of simple actions or a command copied as it is) and its
// hide-when formula. The body's kind is read by ClassifyActionBody, which the comparison of
// action records shares.
#pragma once
#include <cstdint>

#include "richtext/records/CDRecord.h"
#include "rivov/ods.h"

// Memory form (packed like the stored form) of structure type 340.
#pragma pack(push, 1)
struct ODS_ACTION_RECORD {
  uint16_t Signature;
  uint32_t Length;
  uint16_t Type;
  uint16_t IconIndex;
  uint32_t Flags;
  uint16_t TitleLength;
  uint16_t FormulaLength;
  uint32_t ShareId;
};

// Memory form of structure type 360, the action bar that heads an action-bar item (a byte
// header). ShareId is the last share id given out to an action of the item.
struct ODS_ACTION_BAR_RECORD {
  uint8_t Signature;
  uint8_t Length;
  uint16_t BackColor;
  uint16_t LineColor;
  uint16_t LineStyle;
  uint16_t BorderStyle;
  uint16_t BorderWidth;
  uint32_t Flags;
  uint32_t ShareId;
  uint32_t FontId;
  uint16_t ButtonHeight;
  uint16_t HeightSpacing;
};
#pragma pack(pop)

// The action flag of a shared action, or of an action linked to one.
constexpr uint32_t ACTION_FLAG_SHARED = 0x10000;

// Body classes: what ClassifyActionBody answers for a body that is offered; any other value
// (the action type itself) is a body copied unchanged.
enum : uint16_t { ACTION_BODY_FORMULA = 1, ACTION_BODY_SCRIPT = 2, ACTION_BODY_SIMPLE_ACTIONS = 3 };

// The body's length: the record less its fixed part, padded title and hide-when formula;
// false when these do not fit the record length.
bool GetActionBodyLength(const ODS_ACTION_RECORD& action, uint16_t* length);
// The class of the body that follows the padded title at `title`; the caller has checked
// that the record holds what its lengths say (GetActionBodyLength).
uint16_t ClassifyActionBody(const uint8_t* title, const ODS_ACTION_RECORD& action);

class CKRVCDAction : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  // The parts are offered under an "Action" entry named by the title, pinned while they are
  // rewritten so that simple actions of the body enter below it; it is left transient.
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
};
