// Reading and writing the segment stream of a compiled module. Every length and piece
// position comes from stored bytes and is checked before it is used.
#include "script/script_module.h"

#include <algorithm>

#include "bytes/little_endian.h"
#include "rivov/status.h"

namespace rivov::script {

// Holds a compiled module as sections and converts it from and to stored bytes. ReadScriptModule
// walks the stream segment by segment: the header and the kept sections are copied whole, while
// ReadPiece adds the others piece by piece to the section that Multi picks. WriteScriptModule
// stamps the check word into the header, then writes the sections in a fixed order. ForEachRun
// serves both the writer and the check word, so the two cover the same bytes and pass over the
// padding between segments.
MultiSection* ScriptModule::Multi(uint16_t type) {
  return const_cast<MultiSection*>(static_cast<const ScriptModule*>(this)->Multi(type));
}

const MultiSection* ScriptModule::Multi(uint16_t type) const {
  switch (type) {
    case kStringTable: return &strings;
    case kByteCode: return &byteCode;
    case kSymbolTable: return &symbols;
    case kProductMacros: return &productMacros;
    case kExtendedStringTable: return &extendedStrings;
    case kExtendedSymbolTable: return &extendedSymbols;
    case kLabelOffsets: return &labelOffsets;
    case kJumpTable: return &jumpTable;
    case kLineNumbers: return &lineNumbers;
    default: return nullptr;
  }
}

uint16_t HeaderWord(const ScriptModule& module, size_t at) { return ReadU16(module.header.data() + at); }
void SetHeaderWord(ScriptModule* module, size_t at, uint16_t value) { PutU16(&module->header, at, value); }

namespace {

bool IsKeptType(uint16_t type) { return type == 2 || type == 10 || type == 11 || type == 8 || type == 13; }

// One piece of a multi-segment section: its position is checked to lie at or after the
// data already read, so pieces never overlap and arrive in order.
bool ReadPiece(uint16_t type, const uint8_t* body, size_t length, MultiSection* section) {
  if (length < 4) return false;
  const uint32_t segmentNumber = ReadU16(body + 2);
  // The first word is an offset within a window and the second the window's number: offset 0x10 in
  // window 2 gives 0x20010. The largest pair, 0xFFFF twice, gives 0xFFFFFFFF, so the sum fits 32
  // bits.
  const uint32_t position = segmentNumber * kWindow + ReadU16(body);
  const size_t n = length - 4;
  // Must come before the resize below: it bounds what a tiny piece with a far position can make it
  // allocate, at most 4 MiB.
  if (position < section->data.size() || position + n > kMaxSectionSize) return false;
  // A piece in the window of the last segment extends it: with one segment held, a piece in window
  // 0 lengthens it and one in window 1 opens the second. Byte code stays a single segment across
  // windows.
  if (section->segments.empty()) {
    section->segments.push_back(static_cast<uint32_t>(n));
  } else if (type == kByteCode || section->segments.size() == segmentNumber + 1) {
    section->segments.back() += static_cast<uint32_t>(n);
  } else {
    section->segments.push_back(static_cast<uint32_t>(n));
  }
  // Zeros fill the gap up to the piece, so its bytes land at `position` itself. After a 0x20-byte
  // segment, a piece at 0x10000 first grows the data to 0x10000.
  section->data.resize(position, 0);
  section->data.insert(section->data.end(), body + 4, body + length);
  return true;
}

// Calls `visit(first, count)` for each logical segment's bytes in writing order.
template <typename Visit>
void ForEachRun(const MultiSection& section, Visit visit) {
  // With segments of 0x20 and 0x30 bytes this visits (0, 0x20), then rounds the cursor up to
  // 0x10000 and visits (0x10000, 0x30). Data without recorded segments is one run, and empty data
  // is none.
  const size_t total = section.data.size();
  size_t cursor = 0;
  size_t index = 0;
  while (cursor < total) {
    const size_t remaining = section.segments.empty() ? total : section.segments[index];
    const size_t count = std::min(remaining, total - cursor);
    visit(cursor, count);
    cursor += count;
    if (++index >= section.segments.size()) break;
    cursor = (cursor + kWindow - 1) / kWindow * kWindow;
  }
}

void AppendU32(std::vector<uint8_t>* out, uint32_t value) {
  AppendU16(out, static_cast<uint16_t>(value));
  AppendU16(out, static_cast<uint16_t>(value >> 16));
}

void WriteMulti(uint16_t type, const MultiSection& section, std::vector<uint8_t>* out) {
  ForEachRun(section, [&](size_t first, size_t count) {
    for (size_t done = 0; done < count;) {
      const size_t chunk = std::min(kMaxPiece, count - done);
      AppendU16(out, type);
      AppendU16(out, static_cast<uint16_t>(chunk + 4));
      // Low word first, the position splits into the offset and window number that ReadPiece puts
      // together again.
      AppendU32(out, static_cast<uint32_t>(first + done));
      out->insert(out->end(), section.data.begin() + first + done, section.data.begin() + first + done + chunk);
      done += chunk;
    }
  });
}

bool WriteSingle(uint16_t type, const std::vector<uint8_t>& data, std::vector<uint8_t>* out) {
  if (data.size() > 0xFFFF) return false;
  AppendU16(out, type);
  AppendU16(out, static_cast<uint16_t>(data.size()));
  out->insert(out->end(), data.begin(), data.end());
  return true;
}

// The reflected CRC-32 table (polynomial 0xEDB88320).
const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  return table;
}

// Takes and returns the raw running value, so that several buffers can be chained; the starting
// value and the final inversion are left to the caller.
uint32_t Crc(uint32_t crc, const uint8_t* bytes, size_t count) {
  const auto& table = CrcTable();
  for (size_t i = 0; i < count; ++i) crc = (crc >> 8) ^ table[(crc ^ bytes[i]) & 0xFF];
  return crc;
}

uint32_t CrcMulti(uint32_t crc, const MultiSection& section) {
  ForEachRun(section, [&](size_t first, size_t count) { crc = Crc(crc, section.data.data() + first, count); });
  return crc;
}

}  // namespace

STATUS ReadScriptModule(const uint8_t* bytes, size_t size, std::unique_ptr<ScriptModule>* module) {
  module->reset();
  if (size < kHeaderSize) return STATUS_VALUE_DAMAGED;
  auto result = std::make_unique<ScriptModule>();
  size_t position = 0;
  if (ReadU16(bytes) == kPrefixMarker) {
    result->prefix.assign(bytes, bytes + kPrefixSize);
    position = kPrefixSize;
  }
  if (size - position >= 8 && std::equal(bytes + position + 4, bytes + position + 8, "BOSL")) return STATUS_VALUE_DAMAGED;
  bool headerSeen = false;
  // One or two leftover bytes end the loop without error, so the byte the writer may pad with is
  // accepted; three are too few for a segment head and count as damage.
  while (position + 2 < size) {
    if (size - position < 4) return STATUS_VALUE_DAMAGED;
    const uint16_t type = ReadU16(bytes + position);
    const size_t length = ReadU16(bytes + position + 2);
    const uint8_t* body = bytes + position + 4;
    if (length > size - position - 4) return STATUS_VALUE_DAMAGED;
    if (type == kHeader) {
      if (headerSeen || length < kHeaderSize) return STATUS_VALUE_DAMAGED;
      result->header.assign(body, body + length);
      headerSeen = true;
    } else if (IsKeptType(type)) {
      result->kept.push_back({type, std::vector<uint8_t>(body, body + length)});
    } else if (MultiSection* section = result->Multi(type)) {
      if (!ReadPiece(type, body, length, section)) return STATUS_VALUE_DAMAGED;
    } else {
      return STATUS_VALUE_DAMAGED;
    }
    position += 4 + length;
  }
  if (!headerSeen) return STATUS_VALUE_DAMAGED;
  *module = std::move(result);
  return NOERROR;
}

uint32_t ModuleCheckWord(const ScriptModule& module) {
  uint32_t crc = 0xFFFFFFFFu;
  // Four zero bytes stand in for the place where the check word itself is stored, so that the
  // result does not depend on an earlier one.
  const uint8_t zero[4] = {};
  crc = Crc(crc, zero, 4);
  crc = Crc(crc, module.header.data() + 4, module.header.size() - 4);
  // A running CRC depends on order, so this order must stay as it is for stored check words to
  // match; it is not the order of the stream.
  for (const MultiSection* section : {&module.strings, &module.extendedStrings, &module.byteCode, &module.extendedSymbols})
    crc = CrcMulti(crc, *section);
  return crc ^ 0xFFFFFFFFu;
}

STATUS WriteScriptModule(ScriptModule* module, std::vector<uint8_t>* out) {
  const uint32_t check = ModuleCheckWord(*module);
  SetHeaderWord(module, 0, static_cast<uint16_t>(check));
  SetHeaderWord(module, 2, static_cast<uint16_t>(check >> 16));
  out->clear();
  out->insert(out->end(), module->prefix.begin(), module->prefix.end());
  if (!WriteSingle(kHeader, module->header, out)) return STATUS_ARGUMENT_INVALID;
  auto kept = [&](uint16_t type) {
    for (const RawSection& section : module->kept)
      if (section.type == type && !WriteSingle(type, section.data, out)) return false;
    return true;
  };
  auto kinds = [&](std::initializer_list<uint16_t> types) {
    for (uint16_t type : types) {
      if (const MultiSection* section = module->Multi(type)) WriteMulti(type, *section, out);
      else if (!kept(type)) return false;
    }
    return true;
  };
  // The writer's order; the pair tables only appear in version 4 modules, which keep them.
  if (!kinds({kPairTable8, kExtendedStringTable, kStringTable, kExtendedSymbolTable, kPairTable13, kSymbolTable,
              kByteCode, kLabelOffsets, 11, kLineNumbers, 2, kJumpTable, 10, kProductMacros}))
    return STATUS_ARGUMENT_INVALID;
  if (!module->prefix.empty()) {
    // The two words below are taken after padding: 1001 bytes become 1002 and give 1000 at offset
    // 4 and 988 at offset 10, both cut to 16 bits.
    if (out->size() % 2) out->push_back(0);
    PutU16(out, 4, static_cast<uint16_t>(out->size() - 2));
    PutU16(out, 10, static_cast<uint16_t>(out->size() - 14));
    module->prefix.assign(out->begin(), out->begin() + kPrefixSize);
  }
  return NOERROR;
}

}  // namespace rivov::script
