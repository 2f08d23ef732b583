// Symbol entries by identifier, translated through the extension and bounds-checked.
#include "objectcode/tables/SymbolTable.h"

#include "objectcode/stream/CheckedBytes.h"
#include "objectcode/stream/Crc32.h"
#include "richtext/buffer/RecordReader.h"

// Reaches symbol entries by identifier and folds the table into a CRC. The view's field readers
// and its one writer get their place from FieldOffset, which translates the identifier and checks
// the bounds, while GetOwnerIndex reads the word ahead of the entry instead. Name, next and
// first-member lookups read the kind first, because it decides where the field lies.
uint32_t CSymbolTable::UpdateCrc(uint32_t crc) const {
  ForEachRun([&](uint32_t first, uint32_t count) {
    // A run at offset 0 skips 4 bytes, one at 2 skips 2, and one at 4 or later skips none.
    const uint32_t skip = first < SYMBOL_SKIPPED_PREFIX ? SYMBOL_SKIPPED_PREFIX - first : 0;
    // Both are unsigned: a run no longer than its skip must be left out, or the subtraction would
    // wrap to a huge length.
    if (count > skip) crc = UpdateCrc32(crc, m_data.data() + first + skip, count - skip);
  });
  return crc;
}

bool CSymbolTableView::FieldOffset(uint32_t identifier, uint32_t field, uint32_t size, uint32_t* at) const {
  // Summed in 64 bits, so a large translated offset cannot wrap round to a small one and pass the
  // check.
  const uint64_t offset = uint64_t{m_extended.Translate(identifier)} + field;
  // In a table of 100 bytes a word at 98 passes and one at 99 fails.
  if (offset + size > m_symbols.GetData().size()) return false;
  *at = static_cast<uint32_t>(offset);
  return true;
}

CKRVCheckedBytes CSymbolTableView::Bytes() const {
  return CKRVCheckedBytes(m_symbols.GetData().data(), static_cast<uint32_t>(m_symbols.GetData().size()));
}

bool CSymbolTableView::Word(uint32_t identifier, uint32_t field, uint16_t* value) const {
  uint32_t at = 0;
  *value = 0;
  return FieldOffset(identifier, field, 2, &at) && Bytes().Word(at, value);
}

bool CSymbolTableView::Dword(uint32_t identifier, uint32_t field, uint32_t* value) const {
  uint32_t at = 0;
  *value = 0;
  return FieldOffset(identifier, field, 4, &at) && Bytes().Dword(at, value);
}

bool CSymbolTableView::SetWord(uint32_t identifier, uint32_t field, uint16_t value) {
  uint32_t at = 0;
  if (!FieldOffset(identifier, field, 2, &at)) return false;
  WriteLittleWord(m_symbols.GetData().data() + at, value);
  return true;
}

bool CSymbolTableView::GetNameIndex(uint32_t identifier, uint16_t* name) const {
  uint16_t kind = 0;
  if (!GetKind(identifier, &kind)) return false;
  const uint32_t field = kind == SYMBOL_CHAIN_END || kind == SYMBOL_LIBRARY_REFERENCE ? SYMBOL_FIELD_SHORT_NAME
                         : kind == SYMBOL_USED_MODULE                                  ? SYMBOL_FIELD_MODULE_NAME
                                                                                       : SYMBOL_FIELD_NAME;
  return Word(identifier, field, name);
}

bool CSymbolTableView::GetNextIndex(uint32_t identifier, uint16_t* next) const {
  uint16_t kind = 0;
  *next = 0;
  if (!GetKind(identifier, &kind)) return false;
  // Answering true with 0 lets a caller tell the end of a chain from an unreadable entry.
  if (kind == SYMBOL_CHAIN_END) return true;
  const bool shortEntry = kind == SYMBOL_CONSTANT || kind == SYMBOL_LIBRARY_REFERENCE;
  return Word(identifier, shortEntry ? SYMBOL_FIELD_SHORT_NEXT : SYMBOL_FIELD_NEXT, next);
}

bool CSymbolTableView::GetFirstMemberIndex(uint32_t identifier, uint16_t* first) const {
  uint16_t kind = 0;
  *first = 0;
  if (!GetKind(identifier, &kind)) return false;
  // Kinds 7 to 11 and 16; others answer true with 0, so having no members is not a fault.
  const bool hasMembers = (kind >= SYMBOL_FUNCTION && kind <= SYMBOL_CLASS) || kind == SYMBOL_CONTAINER_EXTRA;
  return !hasMembers || Word(identifier, SYMBOL_FIELD_FIRST_MEMBER, first);
}

bool CSymbolTableView::GetFollowingIndex(uint32_t identifier, uint32_t distance, uint32_t* following) const {
  const uint64_t offset = uint64_t{m_extended.Translate(identifier)} + distance;
  *following = static_cast<uint32_t>(offset);
  if (offset >= m_symbols.GetData().size()) return false;
  // An offset up to 0xFFFF is its own identifier; a larger one, such as 0xFF80 + 152 = 0x10018,
  // needs an index in the extension.
  return offset <= 0xFFFF || m_extended.FindIndex(static_cast<uint32_t>(offset), following);
}

bool CSymbolTableView::GetOwnerIndex(uint32_t identifier, uint16_t* owner) const {
  const uint32_t entry = m_extended.Translate(identifier);
  *owner = 0;
  // Compared before subtracting: an entry at 4 would otherwise wrap to 0xFFFFFFFE.
  return entry >= SYMBOL_OWNER_DISTANCE && Bytes().Word(entry - SYMBOL_OWNER_DISTANCE, owner);
}
