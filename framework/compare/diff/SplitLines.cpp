/*
 * Picks the separator from the first line end, cuts there throughout, then adjusts the line starts
 * in a second pass.
 */
#include "compare/diff/SplitLines.h"

#include <cstring>

int32_t SplitLines(char* text, std::vector<char*>& lines) {
  lines.clear();
  const char* firstEnd = std::strpbrk(text, "\r\n");
  const char separator = firstEnd && *firstEnd == '\r' ? '\r' : '\n';
  lines.push_back(text);
  for (char* at = text; (at = std::strchr(at, separator)) != nullptr;) {
    *at++ = '\0';
    lines.push_back(at);
  }
  // Cutting "a\r\nb" at \r leaves "\nb"; this skip makes it "b".
  for (char*& line : lines) line += std::strspn(line, "\r\n");
  return static_cast<int32_t>(lines.size());
}
