// A compiled RivovScript module held as its sections: the segment stream taken apart
// by a bounds-checked reader and put back together by a writer that gives the same bytes
// for a module it wrote. The compiler builds these; the runner and the profiler read them.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "rivov/types.h"

namespace rivov::script {

// Section types of the segment stream; stored modules depend on these values.
enum SectionType : uint16_t {
  kHeader = 1,
  kStringTable = 3,
  kByteCode = 4,
  kSymbolTable = 5,
  kProductMacros = 7,
  kPairTable8 = 8,
  kExtendedStringTable = 9,
  kPairTable13 = 13,
  kExtendedSymbolTable = 14,
  kLabelOffsets = 15,
  kJumpTable = 16,
  kLineNumbers = 17,
};

// Stream layout: the optional prefix and its marker word, the header size, the largest
// piece a multi-segment section is written in, and the window its 16-bit offsets address.
inline constexpr uint16_t kPrefixMarker = 641;
inline constexpr size_t kPrefixSize = 14;
inline constexpr size_t kHeaderSize = 300;
inline constexpr size_t kMaxPiece = 0xFF8;
inline constexpr uint32_t kWindow = 0x10000;
// A multi-segment section larger than this is refused as damaged rather than allocated.
inline constexpr uint32_t kMaxSectionSize = 64u * kWindow;

// One section made of pieces: its data with each logical segment at its position, and
// the lengths of those segments (the byte code is always one segment).
struct MultiSection {
  std::vector<uint8_t> data;
  std::vector<uint32_t> segments;
  bool empty() const { return data.empty(); }
};

// A section kept as read (types 2, 10, 11, and the pair tables 8 and 13).
struct RawSection {
  uint16_t type = 0;
  std::vector<uint8_t> data;
};

// The whole module.
struct ScriptModule {
  std::vector<uint8_t> prefix;  // empty, or the 14 bytes before the segments
  std::vector<uint8_t> header = std::vector<uint8_t>(kHeaderSize);
  MultiSection strings, byteCode, symbols, productMacros, extendedStrings, extendedSymbols, labelOffsets,
      jumpTable, lineNumbers;
  std::vector<RawSection> kept;  // in stream order

  MultiSection* Multi(uint16_t type);
  const MultiSection* Multi(uint16_t type) const;
};

// Reading and writing the segment stream.
// Takes `size` bytes of object code apart; STATUS_VALUE_DAMAGED names a stream that is
// short, marked "BOSL", has a second header, an unknown type, or a piece out of bounds.
STATUS ReadScriptModule(const uint8_t* bytes, size_t size, std::unique_ptr<ScriptModule>* module);
// Recomputes the check word into the header and writes the stream in the writer's
// section order; STATUS_ARGUMENT_INVALID when a kept section does not fit one segment.
STATUS WriteScriptModule(ScriptModule* module, std::vector<uint8_t>* out);

// The check word: a CRC-32 over the header (its first word taken as zero), the string
// table, the extended string table, the byte code and the extended symbol table.
uint32_t ModuleCheckWord(const ScriptModule& module);

// Header words by byte offset.
uint16_t HeaderWord(const ScriptModule& module, size_t at);
void SetHeaderWord(ScriptModule* module, size_t at, uint16_t value);

}  // namespace rivov::script
