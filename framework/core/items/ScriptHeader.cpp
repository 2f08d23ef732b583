// Fields are looked for only inside the header line, so a short header never takes a colon
// or a number from the script below it, and nothing past the text's end is read.
#include "core/items/ScriptHeader.h"

#include <cstring>

namespace {

// A cursor over the header line [at, end).
struct HeaderLine {
  const char* at;
  const char* end;

  // Moves past the next colon; false when the line has none.
  bool SkipPastColon() {
    const void* colon = std::memchr(at, ':', static_cast<size_t>(end - at));
    if (!colon) return false;
    at = static_cast<const char*>(colon) + 1;
    return true;
  }

  // An unsigned decimal number after optional blanks, kept to 16 bits; the field keeps its
  // value when no digit follows.
  void ReadNumber(uint16_t& field) const {
    const char* p = at;
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    if (p == end || *p < '0' || *p > '9') return;
    uint32_t value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) value = (value * 10 + static_cast<uint32_t>(*p - '0')) & 0xFFFF;
    field = static_cast<uint16_t>(value);
  }
};

const char* LineEnd(const char* text) {
  const char* end = text;
  while (*end && *end != '\n' && *end != '\r') ++end;
  return end;
}

}  // namespace

void ParseRivovScriptHeader(const char* text, RivovScriptHeader& header) {
  if (!text || std::strncmp(text, SCRIPT_HEADER_MARKER, SCRIPT_HEADER_MARKER_COMPARED) != 0) return;
  HeaderLine line{text, LineEnd(text)};
  if (!line.SkipPastColon()) return;
  line.ReadNumber(header.Number1);
  if (!line.SkipPastColon()) return;
  line.ReadNumber(header.Number2);
  if (!line.SkipPastColon()) return;
  const char* nameStart = line.at;
  if (!line.SkipPastColon()) return;
  header.PartName.Assign(nameStart, static_cast<size_t>(line.at - 1 - nameStart));
  line.ReadNumber(header.Number3);
  if (!line.SkipPastColon()) return;
  line.ReadNumber(header.Number4);
}
