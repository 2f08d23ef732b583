// Header updates, the check word and the writer's section order.
#include "hook/ModuleSerializer.h"

#include <algorithm>

#include "hook/ModuleLayout.h"
#include "richtext/buffer/RecordReader.h"

namespace {

// Kept section types, by the section they are written after.
enum : uint8_t { KEPT_AFTER_LABELS = 11, KEPT_AFTER_LINES = 2, KEPT_AFTER_JUMPS = 10 };

// Kept sections written at their place in the order.
void WriteKept(const CLSScriptModule& module, uint8_t type, std::vector<uint8_t>& out) {
  // Sections of the same type keep the order in which the module holds them.
  for (const auto& section : module.GetUnknownSections())
    if (section->GetType() == type) section->Write(out);
}

void WriteEmptyPairTable(uint16_t type, std::vector<uint8_t>& out) {
  // An offset is kept, not a pointer, because resize may move the buffer. The table takes 12
  // bytes: type word, length word and 8 zero bytes, the length not counting the first four.
  const size_t at = out.size();
  out.resize(at + 4 + PAIR_TABLE_EMPTY_LENGTH, 0);
  WriteLittleWord(out.data() + at, type);
  WriteLittleWord(out.data() + at + 2, PAIR_TABLE_EMPTY_LENGTH);
}

bool HasEntries(const CSection& section) { return section.GetLength() > 0; }

// One extended table with content is enough, or a plain string table past the limit: 64511 bytes
// stay plain, 64512 do not. The mark is only ever set here, not cleared.
void MarkExtended(CLSScriptModule& module) {
  CStringTable& strings = module.GetStringTable();
  if (!HasEntries(strings.GetExtendedStringTable()) && !HasEntries(module.GetExtendedSymbolTable()) &&
      strings.GetLength() <= static_cast<int32_t>(STRING_TABLE_PLAIN_MAX))
    return;
  CHeader& header = module.GetHeader();
  header.GetData()[HEADER_VERSION] = MODULE_VERSION_EXTENDED;
  header.SetWord(HEADER_FLAGS, header.GetWord(HEADER_FLAGS) | MODULE_FLAG_EXTENDED);
}

// The CRC-32 of the header (its check word taken as 0), the string tables, the byte code
// and the extended symbol table, stored as the header's first word.
void StoreCheckWord(CLSScriptModule& module) {
  CHeader& header = module.GetHeader();
  // The check word lies inside the header it covers, so both halves are zeroed first; otherwise
  // the result would depend on the previous value.
  header.SetWord(0, 0);
  header.SetWord(2, 0);
  uint32_t crc = header.UpdateCrc(0xFFFFFFFFu);
  for (const CSection* section : std::initializer_list<const CSection*>{
           &module.GetStringTable(), &module.GetStringTable().GetExtendedStringTable(), &module.GetByteCode(),
           &module.GetExtendedSymbolTable()})
    crc = section->UpdateCrc(crc);
  crc = ~crc;
  // Low half first: 0xAABBCCDD is stored as 0xCCDD at byte 0 and 0xAABB at byte 2.
  header.SetWord(0, static_cast<uint16_t>(crc));
  header.SetWord(2, static_cast<uint16_t>(crc >> 16));
}

void WritePrefixed(const std::vector<uint8_t>& prefix, std::vector<uint8_t>& out) {
  // Padding to an even size comes first so that both lengths count the added byte. They are
  // written after the copy because they replace the values saved in the prefix.
  if (out.size() % 2) out.push_back(0);
  std::copy(prefix.begin(), prefix.end(), out.begin());
  WriteLittleWord(out.data() + 4, static_cast<uint16_t>(out.size() - 2));
  WriteLittleWord(out.data() + 10, static_cast<uint16_t>(out.size() - OBJECT_PREFIX_SIZE));
}

}  // namespace

// Changes the module as well as reading it: the check word it stores is also the module id, so a
// caller needing the old id must read it beforehand. The extended mark is set first because the
// check word covers the header.
std::vector<uint8_t> SerializeModule(CLSScriptModule& module, bool withPrefix) {
  const std::vector<uint8_t>* prefix = withPrefix ? module.GetPrefix() : nullptr;
  MarkExtended(module);
  StoreCheckWord(module);
  const bool pairTables = module.GetHeader().GetData()[HEADER_VERSION] > 3;
  // Reserves zeroed room for the prefix, which is filled in last, once the total size is known.
  std::vector<uint8_t> out(prefix ? size_t{OBJECT_PREFIX_SIZE} : 0, 0);
  module.GetHeader().Write(out);
  if (pairTables) WriteEmptyPairTable(PAIR_TABLE_FIRST, out);
  module.GetStringTable().GetExtendedStringTable().Write(out);
  module.GetStringTable().Write(out);
  module.GetExtendedSymbolTable().Write(out);
  if (pairTables) WriteEmptyPairTable(PAIR_TABLE_SECOND, out);
  module.GetSymbolTable().Write(out);
  module.GetByteCode().Write(out);
  module.GetLabelOffsetTable().Write(out);
  WriteKept(module, KEPT_AFTER_LABELS, out);
  module.GetFunctionLineNumbers().Write(out);
  WriteKept(module, KEPT_AFTER_LINES, out);
  module.GetJumpTable().Write(out);
  WriteKept(module, KEPT_AFTER_JUMPS, out);
  module.GetProductMacros().Write(out);
  if (prefix) WritePrefixed(*prefix, out);
  return out;
}
