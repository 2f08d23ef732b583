// Record bytes for the tests, built over a zeroed fixed part: words set at their offsets,
// pieces appended, the length word filled in at the end.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class RecordImage {
 public:
  RecordImage(uint16_t signature, size_t fixedLength, bool header = true) : m_bytes(fixedLength), m_header(header) {
    if (header) Set(0, signature);
  }
  RecordImage& Set(size_t offset, uint16_t value) {
    m_bytes[offset] = static_cast<uint8_t>(value);
    m_bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
    return *this;
  }
  RecordImage& Append(const std::vector<uint8_t>& bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
  }
  RecordImage& Append(const std::string& text) { return Append(std::vector<uint8_t>(text.begin(), text.end())); }
  // A word header takes the whole length at 2; an outline entry its variable part at 2.
  std::vector<uint8_t> Bytes(size_t fixedLength = 0) const {
    std::vector<uint8_t> bytes = m_bytes;
    const size_t length = m_header ? bytes.size() : bytes.size() - fixedLength;
    bytes[2] = static_cast<uint8_t>(length);
    bytes[3] = static_cast<uint8_t>(length >> 8);
    return bytes;
  }

 private:
  std::vector<uint8_t> m_bytes;
  bool m_header;
};

