// CKRVItemCursor: addresses one item instance of an open note and holds its value, so that
// the value can be read, replaced and stored back in the instance's place.
#pragma once
#include <cstdint>
#include <memory>

#include "core/string/KRVString.h"
#include "design/itemvalues/ItemValue.h"

class CKRVItemCursor {
 public:
  CKRVItemCursor() = default;
  CKRVItemCursor(const CKRVItemCursor&) = delete;
  CKRVItemCursor& operator=(const CKRVItemCursor&) = delete;

  // Finds the first item of the name (STATUS_ITEM_NOT_FOUND when there is none) and loads it.
  KRVSTATUS Attach(NOTEHANDLE note, const char* itemName, uint16_t readFlags);
  // Reads the instance at the stored item block into a new value.
  KRVSTATUS Load(NOTEHANDLE note, const char* itemName, uint16_t readFlags);
  // Deletes the item (by block with ITEM_READ_FIRST_INSTANCE, else by name), appends the
  // value with the stored item flags and addresses the new first instance. With no value
  // read there is nothing to put in the item's place: it stays, and the answer is
  // MSG_ITEM_UNCHANGED.
  KRVSTATUS Store();
  // Makes a rich-text value consistent after a rewrite (event code, embedded views); other
  // values stay as they are.
  void NormaliseComposite();

  // The addressed instance.
  void SetItemBlock(BLOCKID item) { m_itemBlock = item; }
  BLOCKID GetItemBlock() const { return m_itemBlock; }
  NOTEHANDLE GetNote() const { return m_note; }
  const CKRVString& GetItemName() const { return m_itemName; }
  uint16_t GetItemFlags() const { return m_itemFlags; }
  uint16_t GetReadFlags() const { return m_readFlags; }
  CKRVItemValue* GetValue() const { return m_value.get(); }

 private:
  NOTEHANDLE m_note = NULLHANDLE;
  CKRVString m_itemName;
  uint16_t m_itemFlags = 0;
  uint16_t m_readFlags = 0;
  std::unique_ptr<CKRVItemValue> m_value;
  BLOCKID m_itemBlock{};

  void SetTarget(NOTEHANDLE note, const char* itemName, uint16_t readFlags);
  KRVSTATUS FindFirst();
};
