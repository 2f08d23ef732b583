// Simple actions that carry texts: the records of an action list (an agent's simple actions,
// an action-bar action's body, an action hotspot's list), one action each. Every one enters
// the list's "Simple Action" entry and its own, and offers its addresses, names, bodies and
// values; the folder, modify-by-form, newsletter and run-agent actions name design elements.
#pragma once
#include <cstdint>

#include "richtext/records/CDRecord.h"

struct SimpleActionLayout;

class CKRVCDSimpleAction : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
  // Reports the folder, form, view or agent the action names (actions that name none add
  // nothing); always 0.
  KRVSTATUS CollectReferences(uint32_t flags, CKRVLocationPath* path, DesignReferenceList* references) override;

 protected:
  // The layout of the record's fixed part and parts; null for a kind without one.
  virtual const SimpleActionLayout* GetLayout() const = 0;
};

#define KRV_SIMPLE_ACTION(name)                             \
  class name : public CKRVCDSimpleAction {                  \
   public:                                                  \
    using CKRVCDSimpleAction::CKRVCDSimpleAction;           \
                                                            \
   protected:                                               \
    const SimpleActionLayout* GetLayout() const override;   \
  };
KRV_SIMPLE_ACTION(CKRVCDSimpleActionSendMail)
KRV_SIMPLE_ACTION(CKRVCDSimpleActionDBCopy)
KRV_SIMPLE_ACTION(CKRVCDSimpleActionFolder)
KRV_SIMPLE_ACTION(CKRVCDSimpleActionByForm)
KRV_SIMPLE_ACTION(CKRVCDSimpleActionModifyField)
KRV_SIMPLE_ACTION(CKRVCDSimpleActionReply)
KRV_SIMPLE_ACTION(CKRVCDSimpleActionNewsLetter)
KRV_SIMPLE_ACTION(CKRVCDSimpleActionRunAgent)
KRV_SIMPLE_ACTION(CKRVCDSimpleActionJava)
#undef KRV_SIMPLE_ACTION
