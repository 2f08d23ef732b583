// Hand-made object code for the tests: segment streams built piece by piece, string
// tables of given texts, symbol entries with their fields, and an independent CRC-32.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "richtext/buffer/RecordReader.h"

namespace objectcode_test {

using Bytes = std::vector<uint8_t>;

inline void PutWord(Bytes& bytes, size_t at, uint16_t value) {
  if (bytes.size() < at + 2) bytes.resize(at + 2);
  WriteLittleWord(bytes.data() + at, value);
}
inline void PutDword(Bytes& bytes, size_t at, uint32_t value) {
  if (bytes.size() < at + 4) bytes.resize(at + 4);
  WriteLittleDword(bytes.data() + at, value);
}

// A segment stream.
class StreamBuilder {
 public:
  StreamBuilder& Raw(const Bytes& bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
  }
  StreamBuilder& Segment(uint16_t type, const Bytes& body) {
    const size_t at = m_bytes.size();
    PutWord(m_bytes, at, type);
    PutWord(m_bytes, at + 2, static_cast<uint16_t>(body.size()));
    return Raw(body);
  }
  StreamBuilder& Header(const Bytes& header = Bytes(300)) { return Segment(1, header); }
  // A piece of a multi-segment section at its 32-bit position.
  StreamBuilder& Piece(uint16_t type, uint32_t position, const Bytes& payload) {
    Bytes body(4);
    PutDword(body, 0, position);
    body.insert(body.end(), payload.begin(), payload.end());
    return Segment(type, body);
  }
  const Bytes& Get() const { return m_bytes; }

 private:
  Bytes m_bytes;
};

// A string-table entry (kind 0xFFFF) of ASCII or UTF-16 text; answers its identifier.
inline uint32_t AppendString(Bytes& table, const std::u16string& text) {
  const size_t entry = table.size();
  PutWord(table, entry, 0xFFFF);
  PutWord(table, entry + 2, static_cast<uint16_t>(text.size()));
  for (size_t i = 0; i < text.size(); ++i) PutWord(table, entry + 4 + 2 * i, text[i]);
  PutWord(table, entry + 4 + 2 * text.size(), 0);
  table.resize((table.size() + 3) / 4 * 4);
  return static_cast<uint32_t>(entry + 4);
}
inline uint32_t AppendString(Bytes& table, const std::string& text) {
  return AppendString(table, std::u16string(text.begin(), text.end()));
}

// A symbol entry of `size` zero bytes with its kind; answers its offset.
inline uint32_t AppendEntry(Bytes& table, uint16_t kind, size_t size) {
  const size_t at = table.size();
  table.resize(at + size, 0);
  PutWord(table, at, kind);
  return static_cast<uint32_t>(at);
}

// A module of one header and the given tables (each one piece; empty ones left out).
inline Bytes HandMadeModule(const Bytes& header, const Bytes& strings, const Bytes& symbols,
                            const Bytes& extendedSymbols = {}) {
  StreamBuilder stream;
  stream.Header(header);
  if (!extendedSymbols.empty()) stream.Piece(14, 0, extendedSymbols);
  if (!strings.empty()) stream.Piece(3, 0, strings);
  if (!symbols.empty()) stream.Piece(5, 0, symbols);
  return stream.Get();
}

// CRC-32 bit by bit (reflected, 0xEDB88320), without initial value or final inversion.
inline uint32_t ReferenceCrc(uint32_t crc, const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return crc;
}

// An action record holding `source`: an empty paragraph record, then the script record.
inline Bytes ActionRecord(const std::string& source) {
  Bytes action{0x81, 0x02};
  Bytes script{0x85, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  PutWord(script, 2, static_cast<uint16_t>(12 + source.size()));
  PutWord(script, 8, static_cast<uint16_t>(source.size()));
  script.insert(script.end(), source.begin(), source.end());
  if (script.size() % 2) script.push_back(0);
  action.insert(action.end(), script.begin(), script.end());
  return action;
}

}  // namespace objectcode_test
