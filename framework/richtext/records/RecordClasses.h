// The record classes the factory makes whose own operations are not built yet: each copies
// itself unchanged through the base, so every item rewrites whole. A class that gains its own
// operations moves to a file of its own.
#pragma once
#include "richtext/records/CDAction.h"
#include "richtext/records/CDActionJavaAgent.h"
#include "richtext/records/CDActionRecords.h"
#include "richtext/records/CDButton.h"
#include "richtext/records/CDElementPartRecords.h"
#include "richtext/records/CDEmbeddedOutline.h"
#include "richtext/records/CDEmbeddedRecords.h"
#include "richtext/records/CDEventRecords.h"
#include "richtext/records/CDField.h"
#include "richtext/records/CDFieldExtensions.h"
#include "richtext/records/CDFrame.h"
#include "richtext/records/CDHRef.h"
#include "richtext/records/CDHotspotBegin.h"
#include "richtext/records/CDOutlineEntry.h"
#include "richtext/records/CDQueryRecords.h"
#include "richtext/records/CDRecord.h"
#include "richtext/records/CDSimpleActions.h"
#include "richtext/records/CDStyleRecords.h"
#include "richtext/records/CDTextBearingRecords.h"
#include "richtext/records/CDTextProperty.h"
#include "richtext/records/CDTextRecords.h"
#include "richtext/records/CDViewMapRecords.h"

#define KRV_COPYING_RECORD(name)          \
  class name : public CKRVCDRecord {      \
   public:                                \
    using CKRVCDRecord::CKRVCDRecord;     \
  };

// The outline header record (item data type 26).
KRV_COPYING_RECORD(CKRVCDOutlineHeader)

// Rich-text records.
KRV_COPYING_RECORD(CKRVCDFontTable)
KRV_COPYING_RECORD(CKRVCDFrameset)

#undef KRV_COPYING_RECORD
