// The item cursor: attach, load and store one instance's value.
#include "design/itemvalues/ItemCursor.h"

#include <cstring>

#include "design/itemvalues/ItemComposite.h"
#include "design/itemvalues/ItemFactory.h"
#include "rivov/item.h"

// Replaces one item of a note in steps: attach to a name, work on the loaded value, then store it.
// Attaching finds the first instance and loads it, while loading alone relies on an item block set
// beforehand. Storing reuses the note, name, read flags and item flags left by the last load.
void CKRVItemCursor::SetTarget(NOTEHANDLE note, const char* itemName, uint16_t readFlags) {
  m_note = note;
  // Attach hands the cursor's own name on to Load, so the pointer can be this string's own buffer;
  // comparing addresses avoids copying it onto itself.
  if (itemName != m_itemName.GetText()) m_itemName.SetCString(itemName);
  m_readFlags = readFlags;
}

KRVSTATUS CKRVItemCursor::FindFirst() {
  return ItemInfo(m_note, m_itemName, static_cast<uint16_t>(m_itemName.GetLength()), &m_itemBlock, nullptr, nullptr,
                  nullptr);
}

KRVSTATUS CKRVItemCursor::Attach(NOTEHANDLE note, const char* itemName, uint16_t readFlags) {
  SetTarget(note, itemName, readFlags);
  if (KRVSTATUS status = FindFirst()) return status;
  return Load(note, m_itemName, readFlags);
}

KRVSTATUS CKRVItemCursor::Load(NOTEHANDLE note, const char* itemName, uint16_t readFlags) {
  SetTarget(note, itemName, readFlags);
  m_value.reset();
  char name[ITEM_NAME_MAX + 1];
  uint16_t nameLength = 0;
  uint16_t dataType = 0;
  DHANDLE valueBlock = NULLHANDLE;
  uint32_t valueLength = 0;
  ItemQuery(m_note, m_itemBlock, name, sizeof name, &nameLength, &m_itemFlags, &dataType, &valueBlock, &valueLength);
  return ReadItemValueAt(m_note, m_itemName, m_itemBlock, readFlags, dataType, valueBlock, valueLength, &m_value);
}

KRVSTATUS CKRVItemCursor::Store() {
  if (!m_value) return MSG_ITEM_UNCHANGED;
  BLOCKID first{};
  const auto nameLength = static_cast<uint16_t>(m_itemName.GetLength());
  // Only the status matters here: when the name is absent, the deletion is skipped and the value
  // is simply appended.
  if (ItemInfo(m_note, m_itemName, nameLength, &first, nullptr, nullptr, nullptr) == 0) {
    if (m_readFlags & ITEM_READ_FIRST_INSTANCE)
      ItemDeleteByBlock(m_note, m_itemBlock);
    else if (KRVSTATUS status = ItemDelete(m_note, m_itemName, nameLength))
      return status;
  }
  if (KRVSTATUS status = m_value->WriteToNote(m_note, m_itemName, m_itemFlags)) return status;
  // The old block went with the deleted item, so the cursor must be pointed at what now stands
  // first.
  FindFirst();
  return 0;
}

void CKRVItemCursor::NormaliseComposite() {
  if (auto* composite = dynamic_cast<CKRVItemComposite*>(m_value.get())) composite->Normalise();
}
