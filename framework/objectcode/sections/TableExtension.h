// CTableExtention: a section of 32-bit little-endian entries indexed by a 16-bit
// identifier. It extends a table whose offsets outgrow 16 bits: an identifier that indexes
// an entry stands for the 32-bit offset stored there.
#pragma once
#include <cstdint>

#include "objectcode/sections/MultiSection.h"

// Entry layout, and the values that AddEntry stores rather than answers unchanged.
enum : uint32_t { TABLE_ENTRY_SIZE = 4, TABLE_PLAIN_VALUE_LIMIT = 0xFFFF, TABLE_LOW_INDEXES = 4 };

class CTableExtention : public CMultiSection {
 public:
  // Entries by index (GetEntry answers 0, SetEntry stores nothing, past the data).
  bool HasEntry(uint32_t index) const;
  uint32_t GetEntry(uint32_t index) const;
  void SetEntry(uint32_t index, uint32_t value);
  // The offset an identifier stands for: its entry when the table holds one, else itself.
  uint32_t Translate(uint32_t identifier) const;
  // The index holding `value`: the first above TABLE_LOW_INDEXES, else the last of the low
  // ones; false (index 0) when no entry holds it.
  bool FindIndex(uint32_t value, uint32_t* index) const;
  // The identifier for `value`: itself below TABLE_PLAIN_VALUE_LIMIT, else a new entry's index.
  uint32_t AddEntry(uint32_t value);
};

// The table extensions, by section type.
class CExtendedStringTable : public CTableExtention {
 public:
  uint8_t GetType() const override { return 9; }
};
class CExtendedSymbolTable : public CTableExtention {
 public:
  uint8_t GetType() const override { return 14; }
};
class CLabelOffsetTable : public CTableExtention {
 public:
  uint8_t GetType() const override { return 15; }
};
class CJumpTable : public CTableExtention {
 public:
  uint8_t GetType() const override { return 16; }
};
