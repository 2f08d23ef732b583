// Rich-text records built byte by byte for the composite tests: word and byte headers, the
// records the composite reads fields of, and item values made of them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "RecordBuilder.h"

namespace composite_test {

inline std::string Paragraph() { return ByteRecord(0x81); }
inline std::string Text(const std::string& text, uint32_t font = 0x0A000001) {
  std::string body;
  body += LongBytes(font);
  return WordRecord(0xFF85, body + text);
}
inline std::string HotspotBegin(uint16_t type, uint32_t flags = 0, const std::string& data = "",
                                uint16_t signature = 0xFFAD) {
  std::string body;
  body += WordBytes(type);
  body += LongBytes(flags);
  body += WordBytes(static_cast<uint32_t>(data.size()));
  return WordRecord(signature, body + data);
}
inline std::string HotspotEnd() { return ByteRecord(0xAE); }
// An event of `actionType` stating `actionLength` bytes of code (fixed part 32 bytes).
inline std::string Event(uint16_t actionType, uint32_t actionLength) {
  std::string body(6, '\0');
  body += WordBytes(actionType);
  body += LongBytes(actionLength);
  body.resize(28, '\0');
  return WordRecord(0xFFF9, body);
}
// A blob part stating `statedLength` code bytes in blocks of `blockSize` (fixed part 18).
inline std::string BlobPart(const std::string& code, uint16_t blockSize, int statedLength = -1) {
  std::string body(2, '\0');
  body += WordBytes(statedLength < 0 ? static_cast<uint32_t>(code.size()) : static_cast<uint32_t>(statedLength));
  body += WordBytes(blockSize);
  body.resize(14, '\0');
  return WordRecord(0xFFDC, body + code);
}
// A field named `name`; `flags` is the field's own flags word.
inline std::string Field(const std::string& name, uint16_t flags = 0) {
  std::string body;
  body += WordBytes(flags);
  body.resize(24, '\0');  // data type .. tab order
  body += WordBytes(0);       // input validation length
  body += WordBytes(static_cast<uint32_t>(name.size()));
  body += WordBytes(0);  // description
  body += WordBytes(0);  // text value
  return WordRecord(0xFF8A, body + name);
}
inline std::string EmbeddedView(uint32_t flags, uint16_t word) {
  std::string body;
  body += LongBytes(flags);
  body.resize(12, '\0');
  body += WordBytes(word);
  body.resize(28, '\0');
  return WordRecord(0xFFED, body);
}
inline std::string EmbeddedExtraInfo(uint16_t word) {
  std::string body;
  body += WordBytes(word);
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
  bytes += WordBytes(type);
  return bytes + records;
}

}  // namespace composite_test
