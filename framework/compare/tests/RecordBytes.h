// Record bytes for the tests: a body built field by field, wrapped in the header form of
// its signature (byte, word or long length), the length filled in.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "richtext/records/CDRecord.h"

class RecordBody {
 public:
  RecordBody& Byte(uint8_t value) {
    m_bytes.push_back(value);
    return *this;
  }
  RecordBody& Word(uint16_t value) { return Byte(value & 0xFF).Byte(value >> 8); }
  RecordBody& Dword(uint32_t value) { return Word(value & 0xFFFF).Word(value >> 16); }
  RecordBody& Text(const std::string& text) {
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    return *this;
  }
  RecordBody& Zeros(size_t count) {
    m_bytes.insert(m_bytes.end(), count, 0);
    return *this;
  }
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
};

// Header forms: a byte signature and byte length, a word signature (0xFFnn) and word
// length, or a word signature and 32-bit length.
inline std::vector<uint8_t> ByteRecord(uint16_t signature, const RecordBody& body) {
  std::vector<uint8_t> bytes{static_cast<uint8_t>(signature), static_cast<uint8_t>(body.Bytes().size() + 2)};
  bytes.insert(bytes.end(), body.Bytes().begin(), body.Bytes().end());
  return bytes;
}
inline std::vector<uint8_t> WordRecord(uint16_t signature, const RecordBody& body) {
  RecordBody header;
  header.Word(signature).Word(static_cast<uint16_t>(body.Bytes().size() + 4));
  std::vector<uint8_t> bytes = header.Bytes();
  bytes.insert(bytes.end(), body.Bytes().begin(), body.Bytes().end());
  return bytes;
}
inline std::vector<uint8_t> LongRecord(uint16_t signature, const RecordBody& body) {
  RecordBody header;
  header.Word(signature).Dword(static_cast<uint32_t>(body.Bytes().size() + 6));
  std::vector<uint8_t> bytes = header.Bytes();
  bytes.insert(bytes.end(), body.Bytes().begin(), body.Bytes().end());
  return bytes;
}

inline std::unique_ptr<CKRVCDRecord> MakeRecord(uint16_t signature, const std::vector<uint8_t>& bytes) {
  return std::make_unique<CKRVCDRecord>(static_cast<int16_t>(signature), bytes.data(),
                                        static_cast<uint16_t>(bytes.size()));
}

// A simple-action list as hotspots and actions store it (its data type first), holding one
// delete action (its flags 5).
inline std::string DeleteActionList() {
  RecordBody list;
  list.Word(16).Byte(0x81).Byte(2).Byte(0x88).Byte(6).Dword(5);
  return std::string(list.Bytes().begin(), list.Bytes().end());
}
