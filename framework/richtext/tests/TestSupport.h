// Shared helpers of the rich-text tests: English messages, captured host log lines, and
// byte helpers for records built by hand.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/hostui/HostUICallback.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/buffer/RecordReader.h"

// Captures the host callback's log lines (kind 1) for the life of the object.
class LogCapture {
 public:
  struct Line {
    HUIVALUE level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  const std::vector<Line>& Lines() const;
};

// The used bytes of a buffer.
inline std::string Bytes(const CKRVGrowBuffer& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetUsed());
}

// Little-endian words for records built by hand.
inline void PutWord(std::string& bytes, size_t offset, uint16_t value) {
  WriteLittleWord(reinterpret_cast<uint8_t*>(bytes.data() + offset), value);
}
inline uint16_t GetWord(const std::string& bytes, size_t offset) {
  return ReadLittleWord(reinterpret_cast<const uint8_t*>(bytes.data() + offset));
}
