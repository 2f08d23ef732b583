// Reading symbol entries and strings with every offset checked against its table.
#include "script/symbol_view.h"

#include <strings.h>

#include "bytes/little_endian.h"
#include "script/name_units.h"

namespace rivov::script {

// Word and Long get an entry's position from Offset, which proves that the requested bytes lie
// inside the symbol table before they are read. Name picks the field that holds the string id by
// the entry's kind and passes that id to Text, which checks the string table itself. Find joins
// Walk, Name and SameScriptName to look up an entry along a chain. Outputs are written only after
// the checks pass, so a false result leaves the caller's variable untouched.
bool SameScriptName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool SymbolView::Offset(uint16_t id, size_t size, size_t* at) const {
  size_t offset = id;
  const std::vector<uint8_t>& extended = module_.extendedSymbols.data;
  // Id 3 reads bytes 12 to 15, so the extended table must hold 16 bytes; otherwise the id itself
  // serves as the byte offset.
  if (!extended.empty() && size_t{id} * 4 + 4 <= extended.size()) offset = ReadU32(extended.data() + size_t{id} * 4);
  const size_t length = module_.symbols.data.size();
  // Subtracting after the first test keeps the sum from wrapping: with length 100, offset 98 and
  // size 4, 4 > 2 fails.
  if (offset > length || size > length - offset) return false;
  *at = offset;
  return true;
}

bool SymbolView::Word(uint16_t id, size_t field, uint16_t* value) const {
  size_t at = 0;
  if (!Offset(id, field + 2, &at)) return false;
  *value = ReadU16(module_.symbols.data.data() + at + field);
  return true;
}

bool SymbolView::Long(uint16_t id, size_t field, uint32_t* value) const {
  size_t at = 0;
  if (!Offset(id, field + 4, &at)) return false;
  *value = ReadU32(module_.symbols.data.data() + at + field);
  return true;
}

bool SymbolView::Name(uint16_t id, std::string* name) const {
  uint16_t kind = 0, text = 0;
  if (!Word(id, 0, &kind)) return false;
  const size_t field = kind == kKindUsedModule ? kFieldUsedModuleName
                       : kind == kKindLibraryReference || kind == 22 ? kFieldLibraryName
                                                                     : kFieldName;
  return Word(id, field, &text) && Text(text, name);
}

bool SymbolView::Text(uint16_t stringId, std::string* text) const {
  const std::vector<uint8_t>& data = module_.strings.data;
  if (stringId < 4 || stringId % 4 || size_t{stringId} + 2 > data.size()) return false;
  const size_t count = ReadU16(data.data() + stringId - 2);
  // The id points at the first unit, with the count in the two bytes before it. Id 8 with 3 units
  // needs 8 + 6 + 2 = 16 bytes.
  if (stringId + 2 * count + 2 > data.size()) return false;
  std::u16string units(count, u'\0');
  for (size_t i = 0; i < count; ++i) units[i] = static_cast<char16_t>(ReadU16(data.data() + stringId + 2 * i));
  *text = NameText(units);
  return true;
}

uint16_t SymbolView::Find(uint16_t first, size_t nextAt, uint16_t lowKind, uint16_t highKind,
                          std::string_view name) const {
  uint16_t found = 0;
  Walk(first, nextAt, [&](uint16_t id) {
    uint16_t kind = 0;
    std::string text;
    // An entry whose name cannot be read is passed over and the walk goes on.
    if (Word(id, 0, &kind) && kind >= lowKind && kind <= highKind && Name(id, &text) && SameScriptName(text, name))
      found = id;
    return found == 0;
  });
  return found;
}

}  // namespace rivov::script
