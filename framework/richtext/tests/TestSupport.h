// Shared helpers of the rich-text tests: English messages, captured host log lines, and the
// bytes of a buffer (records are built with the framework's test kit).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "RecordBuilder.h"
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

