// Rich-text records built byte by byte for the composite tests: word and byte headers, the
// records the composite reads fields of, and item values made of them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace composite_test {

inline void PutWord(std::string& bytes, uint32_t value) {
  bytes.push_back(static_cast<char>(value & 0xFF));
  bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
}
inline void PutLong(std::string& bytes, uint32_t value) {
  PutWord(bytes, value & 0xFFFF);
  PutWord(bytes, value >> 16);
}
inline uint16_t WordAt(const std::string& bytes, size_t offset) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) | static_cast<uint8_t>(bytes[offset + 1]) << 8);
}
inline uint32_t LongAt(const std::string& bytes, size_t offset) {
  return WordAt(bytes, offset) | static_cast<uint32_t>(WordAt(bytes, offset + 2)) << 16;
}

// A record with a word header (signature 0xFFnn) and one with a byte header (0x00nn).
inline std::string WordRecord(uint16_t signature, const std::string& body) {
  std::string bytes;
  PutWord(bytes, signature);
  PutWord(bytes, static_cast<uint32_t>(body.size() + 4));
  return bytes + body;
}
inline std::string ByteRecord(uint8_t signature, const std::string& body = "") {
  std::string bytes;
  bytes.push_back(static_cast<char>(signature));
  bytes.push_back(static_cast<char>(body.size() + 2));
  return bytes + body;
}

inline std::string Paragraph() { return ByteRecord(0x81); }
inline std::string Text(const std::string& text, uint32_t font = 0x0A000001) {
  std::string body;
  PutLong(body, font);
  return WordRecord(0xFF85, body + text);
}
inline std::string HotspotBegin(uint16_t type, uint32_t flags = 0, const std::string& data = "",
                                uint16_t signature = 0xFFAD) {
  std::string body;
  PutWord(body, type);
  PutLong(body, flags);
  PutWord(body, static_cast<uint32_t>(data.size()));
  return WordRecord(signature, body + data);
}
inline std::string HotspotEnd() { return ByteRecord(0xAE); }
// An event of `actionType` stating `actionLength` bytes of code (fixed part 32 bytes).
inline std::string Event(uint16_t actionType, uint32_t actionLength) {
  std::string body(6, '\0');
  PutWord(body, actionType);
  PutLong(body, actionLength);
  body.resize(28, '\0');
  return WordRecord(0xFFF9, body);
}
// A blob part stating `statedLength` code bytes in blocks of `blockSize` (fixed part 18).
inline std::string BlobPart(const std::string& code, uint16_t blockSize, int statedLength = -1) {
  std::string body(2, '\0');
  PutWord(body, statedLength < 0 ? static_cast<uint32_t>(code.size()) : static_cast<uint32_t>(statedLength));
  PutWord(body, blockSize);
  body.resize(14, '\0');
  return WordRecord(0xFFDC, body + code);
}
// A field named `name`; `flags` is the field's own flags word.
inline std::string Field(const std::string& name, uint16_t flags = 0) {
  std::string body;
  PutWord(body, flags);
  body.resize(24, '\0');  // data type .. tab order
  PutWord(body, 0);       // input validation length
  PutWord(body, static_cast<uint32_t>(name.size()));
  PutWord(body, 0);  // description
  PutWord(body, 0);  // text value
  return WordRecord(0xFF8A, body + name);
}
inline std::string EmbeddedView(uint32_t flags, uint16_t word) {
  std::string body;
  PutLong(body, flags);
  body.resize(12, '\0');
  PutWord(body, word);
  body.resize(28, '\0');
  return WordRecord(0xFFED, body);
}
inline std::string EmbeddedExtraInfo(uint16_t word) {
  std::string body;
  PutWord(body, word);
  body.resize(26, '\0');
  return WordRecord(0xFF64, body);
}

// An item value (after its type word): the records, each padded to even length.
inline std::string Records(const std::vector<std::string>& records) {
  std::string bytes;
  for (const auto& record : records) {
    bytes += record;
    if (record.size() & 1) bytes.push_back('\0');
  }
  return bytes;
}
// A complete value: type word first.
inline std::string WithType(uint16_t type, const std::string& records) {
  std::string bytes;
  PutWord(bytes, type);
  return bytes + records;
}

}  // namespace composite_test
