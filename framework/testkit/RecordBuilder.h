// Rich-text records built by hand for the framework's and the products' tests: little-endian
// words and longs, records in their three header forms (a byte, a word or a 32-bit length
// after the signature, the length filled in), a body built field by field, and a record laid
// over a zeroed fixed part.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Words and longs as stored, written into or read from a byte string.
inline std::string WordBytes(uint16_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}
inline std::string LongBytes(uint32_t value) {
  return WordBytes(static_cast<uint16_t>(value)) + WordBytes(static_cast<uint16_t>(value >> 16));
}
inline void PutWord(std::string& bytes, size_t offset, uint16_t value) {
  bytes[offset] = static_cast<char>(value & 0xFF);
  bytes[offset + 1] = static_cast<char>(value >> 8);
}
inline uint16_t GetWord(const std::string& bytes, size_t offset) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) | static_cast<uint8_t>(bytes[offset + 1]) << 8);
}
inline uint32_t GetLong(const std::string& bytes, size_t offset) {
  return GetWord(bytes, offset) | static_cast<uint32_t>(GetWord(bytes, offset + 2)) << 16;
}

// Header forms: a byte signature and byte length, a word signature (0xFFnn) and word length,
// or a word signature and 32-bit length; the length counts the header.
inline std::string ByteRecord(uint8_t signature, const std::string& body = "") {
  return std::string(1, static_cast<char>(signature)) + static_cast<char>(body.size() + 2) + body;
}
inline std::string WordRecord(uint16_t signature, const std::string& body) {
  return WordBytes(signature) + WordBytes(static_cast<uint16_t>(body.size() + 4)) + body;
}
inline std::string LongRecord(uint16_t signature, const std::string& body) {
  return WordBytes(signature) + LongBytes(static_cast<uint32_t>(body.size() + 6)) + body;
}

// A body built field by field, and the same header forms around it as record bytes.
class RecordBody {
 public:
  RecordBody& Byte(uint8_t value) {
    m_bytes.push_back(value);
    return *this;
  }
  RecordBody& Word(uint16_t value) { return Text(WordBytes(value)); }
  RecordBody& Dword(uint32_t value) { return Text(LongBytes(value)); }
  RecordBody& Text(const std::string& text) {
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    return *this;
  }
  RecordBody& Zeros(size_t count) {
    m_bytes.insert(m_bytes.end(), count, 0);
    return *this;
  }
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }
  std::string AsText() const { return {m_bytes.begin(), m_bytes.end()}; }

 private:
  std::vector<uint8_t> m_bytes;
};
inline std::vector<uint8_t> AsBytes(const std::string& record) { return {record.begin(), record.end()}; }
inline std::vector<uint8_t> ByteRecord(uint16_t signature, const RecordBody& body) {
  return AsBytes(ByteRecord(static_cast<uint8_t>(signature), body.AsText()));
}
inline std::vector<uint8_t> WordRecord(uint16_t signature, const RecordBody& body) {
  return AsBytes(WordRecord(signature, body.AsText()));
}
inline std::vector<uint8_t> LongRecord(uint16_t signature, const RecordBody& body) {
  return AsBytes(LongRecord(signature, body.AsText()));
}

// A record over a zeroed fixed part: words set at their offsets, pieces appended, the length
// word at 2 filled in at the end.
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

// The value of an agent's action item ("$AssistAction", TYPE_ACTION) whose one action is a
// RivovScript action holding `script`: the action header, then the script action (flags,
// the script's length, the script), padded to an even length.
inline std::string AgentScriptAction(const std::string& script) {
  std::string value = ByteRecord(0x81);
  value += WordRecord(0xFF85, LongBytes(0) + LongBytes(static_cast<uint32_t>(script.size())) + script);
  if (value.size() % 2) value += '\0';
  return value;
}
