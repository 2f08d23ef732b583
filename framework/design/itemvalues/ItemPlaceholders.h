// Values that stand for items which are never rewritten: compiled RivovScript object code
// (offered empty, never written back) and CKRVItemNullEnum, which keeps only the item's
// data type and leaves the item as it is.
#pragma once
#include "design/itemvalues/ItemValue.h"

class CKRVItemLSObject : public CKRVItemValue {
 public:
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData, void** state) override;
  KRVSTATUS WriteToNote(NOTEHANDLE, const char*, uint16_t) override { return 0; }
  uint16_t GetItemType() const override { return TYPE_LSOBJECT; }
};

class CKRVItemNullEnum : public CKRVItemValue {
 public:
  explicit CKRVItemNullEnum(uint16_t dataType) : m_dataType(dataType) {}

  KRVSTATUS Rewrite(uint32_t, CKRVGrowBuffer*, CKRVLocationPath*, TextRewriteCallback, void*, void**) override {
    return MSG_ITEM_UNCHANGED;
  }
  KRVSTATUS WriteToNote(NOTEHANDLE, const char*, uint16_t) override { return 0; }
  uint16_t GetItemType() const override { return m_dataType; }

 private:
  uint16_t m_dataType;
};
