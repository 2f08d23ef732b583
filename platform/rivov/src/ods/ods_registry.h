// The registry of on-disk structures: for every structure type the platform converts,
// its name, its fields in stored order and its stored length. OdsRead, OdsWrite and
// OdsLength are driven by it; nothing else knows a structure's layout.
#pragma once
#include <cstdint>

namespace rivov {

// Field lists are runs separated by blanks: an optional repeat count, then the width of
// each field: b = 1 byte, w = 2, d = 4, q = 8 (a float or a 64-bit value). Texts, GUIDs
// and reserved areas are runs of bytes. The stored form is packed little-endian.
struct OdsStructure {
  uint16_t type;
  uint16_t length;     // stored length; always the sum of the field widths
  const char* name;
  const char* fields;
};

// The structure of `type`, or nullptr when the platform does not convert it.
const OdsStructure* FindOdsStructure(uint16_t type);

// Calls `visit(width)` for each field of `fields` in stored order.
template <class Visit>
constexpr void ForEachOdsField(const char* fields, Visit visit) {
  for (const char* p = fields; *p;) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    uint32_t count = 0;
    while (*p >= '0' && *p <= '9') count = count * 10 + static_cast<uint32_t>(*p++ - '0');
    if (count == 0) count = 1;
    const uint8_t width = *p == 'b' ? 1 : *p == 'w' ? 2 : *p == 'd' ? 4 : *p == 'q' ? 8 : 0;
    ++p;
    for (uint32_t i = 0; i < count; ++i) visit(width);
  }
}

// The stored length of a field list; 0 when a width letter is unknown.
constexpr uint32_t OdsFieldsLength(const char* fields) {
  uint32_t length = 0;
  bool valid = true;
  ForEachOdsField(fields, [&](uint8_t width) {
    if (width == 0) valid = false;
    length += width;
  });
  return valid ? length : 0;
}

}  // namespace rivov
