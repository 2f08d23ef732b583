#include "common/MatchWildcard.h"

#include "core/string/LmbcsText.h"

namespace {

bool SameByte(char patternByte, char textByte) {
  return patternByte == '?' || AsciiLower(patternByte) == AsciiLower(textByte);
}

}  // namespace

bool MatchWildcard(const char* pattern, const char* text) {
  while (*text && *pattern != '*') {
    if (!SameByte(*pattern, *text)) return false;
    ++pattern;
    ++text;
  }
  // From the first star on: on a mismatch, the last star takes one more character.
  const char* afterStar = nullptr;
  const char* retry = nullptr;
  while (*text) {
    if (*pattern == '*') {
      if (!*++pattern) return true;
      afterStar = pattern;
      retry = text + 1;
    } else if (*pattern && SameByte(*pattern, *text)) {
      ++pattern;
      ++text;
    } else {
      pattern = afterStar;
      text = retry++;
    }
  }
  while (*pattern == '*') ++pattern;
  return !*pattern;
}
