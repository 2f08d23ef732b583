// CSymbolTable: one entry per declared thing of a module (procedures, classes, variables,
// used modules ...), linked into chains; and CSymbolTableView, the table with its extension
// through which every entry is reached by identifier, each field read checked.
#pragma once
#include <cstdint>

#include "objectcode/sections/MultiSection.h"
#include "objectcode/sections/TableExtension.h"
#include "objectcode/stream/CheckedBytes.h"

// Entry kinds with a role in the walk.
enum : uint16_t {
  SYMBOL_SKIPPED = 0,
  SYMBOL_CONSTANT = 2,
  SYMBOL_VARIABLE = 3,
  SYMBOL_PARAMETER = 4,
  SYMBOL_FUNCTION = 7,
  SYMBOL_SUB = 8,
  SYMBOL_PROPERTY = 9,
  SYMBOL_TYPE = 10,
  SYMBOL_CLASS = 11,
  SYMBOL_ALIAS = 15,
  SYMBOL_CONTAINER_EXTRA = 16,
  SYMBOL_CHAIN_END = 22,
  SYMBOL_USED_MODULE = 24,
  SYMBOL_LIBRARY_REFERENCE = 26,
};

// Entry fields by byte offset from the entry, as the module's compiler stores them.
enum : uint32_t {
  SYMBOL_FIELD_FLAGS = 2,
  SYMBOL_FIELD_SHORT_NEXT = 2,   // kinds 2 and 26
  SYMBOL_FIELD_NEXT = 4,
  SYMBOL_FIELD_SHORT_NAME = 4,   // kinds 22 and 26
  SYMBOL_FIELD_MODULE_NAME = 6,  // kind 24
  SYMBOL_FIELD_NAME = 8,
  SYMBOL_FIELD_TYPE = 10,        // kinds 3 and 4
  SYMBOL_FIELD_CONTAINER = 12,   // procedures
  SYMBOL_FIELD_VALUE = 16,       // kind 2
  SYMBOL_FIELD_FIRST_MEMBER = 20,
  SYMBOL_FIELD_START = 84,       // 32 bits
  SYMBOL_FIELD_LOCALS = 96,
  SYMBOL_FIELD_EXTRA = 128,      // kind 16
  SYMBOL_FIELD_EXTRA_CHAIN = 130,
  SYMBOL_PARTNER_DISTANCE = 152,  // a property Get's Set entry follows it
  SYMBOL_OWNER_DISTANCE = 6,      // an entry of another module: its owner's word this far before it
  SYMBOL_FIELD_CONSTRUCTOR = 84,  // classes: the constructor procedure (16 bits)
  SYMBOL_FIELD_LIBRARY = 24,      // kind 15: its library reference
  SYMBOL_SKIPPED_PREFIX = 4,      // table bytes the CRC leaves out
};

// Procedure flags.
enum : uint16_t {
  SYMBOL_FLAG_ALTERNATE = 0x10,  // taken under the collector's alternate option
  SYMBOL_FLAG_FOREIGN = 0x40,
  SYMBOL_FLAG_PROPERTY_SET = 0x200,
  SYMBOL_FLAG_PROPERTY = 0x400,
};

class CSymbolTable : public CMultiSection {
 public:
  uint8_t GetType() const override { return 5; }
  // The payload without the table's first SYMBOL_SKIPPED_PREFIX bytes.
  uint32_t UpdateCrc(uint32_t crc) const override;
};

class CSymbolTableView {
 public:
  CSymbolTableView(CSymbolTable& symbols, const CExtendedSymbolTable& extended)
      : m_symbols(symbols), m_extended(extended) {}

  uint32_t GetTableLength() const { return static_cast<uint32_t>(m_symbols.GetData().size()); }
  // Field access: false when the field lies outside the table.
  bool Word(uint32_t identifier, uint32_t field, uint16_t* value) const;
  bool Dword(uint32_t identifier, uint32_t field, uint32_t* value) const;
  bool SetWord(uint32_t identifier, uint32_t field, uint16_t value);

  // The fields whose place depends on the kind.
  bool GetKind(uint32_t identifier, uint16_t* kind) const { return Word(identifier, 0, kind); }
  bool GetNameIndex(uint32_t identifier, uint16_t* name) const;
  bool GetNextIndex(uint32_t identifier, uint16_t* next) const;
  bool GetFirstMemberIndex(uint32_t identifier, uint16_t* first) const;
  // The owner of an entry of another module: the word SYMBOL_OWNER_DISTANCE bytes before it.
  bool GetOwnerIndex(uint32_t identifier, uint16_t* owner) const;
  // The identifier of the entry `distance` bytes after this one.
  bool GetFollowingIndex(uint32_t identifier, uint32_t distance, uint32_t* following) const;

 private:
  // The byte offset of `field` of the entry, when `size` bytes there lie inside the table.
  bool FieldOffset(uint32_t identifier, uint32_t field, uint32_t size, uint32_t* at) const;
  CKRVCheckedBytes Bytes() const;

  CSymbolTable& m_symbols;
  const CExtendedSymbolTable& m_extended;
};
