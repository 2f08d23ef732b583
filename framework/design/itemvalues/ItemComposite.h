// CKRVItemComposite: the value of a record-structured item (rich text, query, action,
// navigator data, outline data), read from every instance of its name. Until its records
// are read one by one, it keeps each instance's bytes and rewrites the item unchanged, one
// instance per piece.
#pragma once
#include <cstdint>

#include "core/string/KRVString.h"
#include "design/itemvalues/ItemMultiBinary.h"

class CKRVItemComposite : public CKRVItemValue {
 public:
  // Reads every instance of the name; STATUS_ITEM_NOT_FOUND when the note has none.
  CKRVItemComposite(NOTEHANDLE note, const char* itemName, KRVSTATUS* status);

  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData, void** state) override;
  KRVSTATUS WriteToNote(NOTEHANDLE note, const char* itemName, uint16_t itemFlags) override;
  uint16_t GetItemType() const override { return m_dataType; }
  const CKRVString& GetItemName() const { return m_itemName; }

 private:
  uint16_t m_dataType = 0;
  CKRVString m_itemName;
  CKRVItemMultiBinary m_instances;

  KRVSTATUS ReadInstances(NOTEHANDLE note);
};
