// Image-map records for the image tests: an area's block (its begin record, the area with
// its shape, tab index and points, its end record), alternate text, a target and an event.
#pragma once
#include <cstdint>
#include <string>

#include "LinkRecordBuilders.h"
#include "RecordBuilder.h"

namespace qord_test {

inline std::string Begin() { return ByteRecord(0xDD, WordBytes(0) + WordBytes(0xFFF5)); }
inline std::string End() { return EndRecord(0xFFF5); }
// An area (fixed part 30 bytes): its shape and tab index, then the points as given.
inline std::string Area(uint16_t shape, uint16_t tab, const std::string& points) {
  std::string body(26, '\0');
  PutWord(body, 4, shape);
  PutWord(body, 6, tab);
  return WordRecord(0xFFF5, body + points);
}
inline std::string Point(int16_t x, int16_t y) {
  return WordBytes(static_cast<uint16_t>(x)) + WordBytes(static_cast<uint16_t>(y));
}
inline std::string AltText(const std::string& text) {
  return WordRecord(0xFFF8, RecordBody().Word(static_cast<uint16_t>(text.size())).Zeros(6).Text(text).AsText());
}
inline std::string TargetRecord(const std::string& value) {
  return WordRecord(0xFFF2, RecordBody().Word(static_cast<uint16_t>(value.size())).Word(0).Dword(0).Text(value).AsText());
}
// An event (fixed part 32 bytes) with its action type and code.
inline std::string EventRecord(uint16_t action, const std::string& code) {
  std::string body(28, '\0');
  PutWord(body, 4, 1);
  PutWord(body, 6, action);
  body.replace(8, 4, LongBytes(static_cast<uint32_t>(code.size())));
  return WordRecord(0xFFF9, body + code);
}

}  // namespace qord_test
