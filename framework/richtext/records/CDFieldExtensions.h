// The records that extend a field: its dialog-list lookup (database and view, and its
// HTML attributes formula), its second extension's formulas, its hint text and its
// data-connection names. None names a place of its own; each labels its parts.
#pragma once
#include <cstdint>

#include "richtext/records/CDRecord.h"
#include "richtext/records/FieldExtensionLayout.h"

#define KRV_FIELD_EXTENSION(name)                                                                                 \
  class name : public CKRVCDRecord {                                                                              \
   public:                                                                                                        \
    using CKRVCDRecord::CKRVCDRecord;                                                                             \
    KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback, \
                      void* userData) override;                                                                   \
  };

KRV_FIELD_EXTENSION(CKRVCDExtField)
KRV_FIELD_EXTENSION(CKRVCDExt2Field)
KRV_FIELD_EXTENSION(CKRVCDFieldHint)
KRV_FIELD_EXTENSION(CKRVCDDECSField)

#undef KRV_FIELD_EXTENSION
