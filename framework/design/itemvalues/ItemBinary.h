// CKRVItemBinary: an item value held as one run of bytes, copied unchanged by its rewrite,
// and icons, which keep that form and rewrite. Classes with their own rewrite derive from it.
#pragma once
#include <cstdint>
#include <memory>

#include "design/itemvalues/ItemValue.h"

class CKRVItemBinary : public CKRVItemValue {
 public:
  explicit CKRVItemBinary(uint16_t dataType) : m_dataType(dataType) {}

  // The raw-byte rewrite: the bytes appended unchanged, so the item is always written back.
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData, void** state) override;
  KRVSTATUS WriteToNote(NOTEHANDLE note, const char* itemName, uint16_t itemFlags) override;
  uint16_t GetItemType() const override { return m_dataType; }

  // Replaces the bytes with a copy; MSG_OUT_OF_MEMORY (and an empty value) when memory runs out.
  virtual KRVSTATUS SetData(const void* bytes, uint16_t length);
  const uint8_t* GetData() const { return m_data.get(); }
  uint16_t GetLength() const { return m_length; }

 private:
  std::unique_ptr<uint8_t[]> m_data;
  uint16_t m_length = 0;
  uint16_t m_dataType;
};

class CKRVItemIcon : public CKRVItemBinary {
 public:
  CKRVItemIcon() : CKRVItemBinary(TYPE_ICON) {}
};

