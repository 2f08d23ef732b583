// The formula lexer's states: default, number, string (with its closing character) and
// @-name.
#include "replace/DAXRFormulaLexer.h"

namespace {

// The formula language's keywords, lower-case.
constexpr const char* kFormulaKeywords[] = {"default", "environment", "field", "rem", "select"};

bool ContinuesWord(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool IsKeyword(const std::string& word) {
  for (const char* keyword : kFormulaKeywords)
    if (word == keyword) return true;
  return false;
}
bool IsNumberByte(char c) { return c == '.' || (c >= '0' && c <= '9'); }
bool IsAlphanumeric(char c) { return ContinuesWord(c) && c != '_'; }

}  // namespace

void CDAXRFormulaLexer::ColourLine(int64_t, const char* line, uint32_t length, IStyleSink* editor) const {
  std::vector<uint8_t> styles(length, REPLACE_STYLE_DEFAULT);
  uint8_t state = REPLACE_STYLE_DEFAULT;
  char closing = '\0';
  uint32_t index = 0;
  while (index < length) {
    const char c = line[index];
    const char next = index + 1 < length ? line[index + 1] : '\0';
    if (state == REPLACE_STYLE_STRING) {
      styles[index] = REPLACE_STYLE_STRING;
      if (c == closing) state = REPLACE_STYLE_DEFAULT;
    } else if (state == REPLACE_STYLE_KEYWORD) {
      // An @-name ends at its first byte that is not alphanumeric, which stays default.
      if (IsAlphanumeric(c)) styles[index] = REPLACE_STYLE_KEYWORD;
      else state = REPLACE_STYLE_DEFAULT;
    } else if (c == '"' || c == '{') {
      styles[index] = REPLACE_STYLE_STRING;
      state = REPLACE_STYLE_STRING;
      closing = c == '"' ? '"' : '}';
    } else if (c == '@') {
      styles[index] = REPLACE_STYLE_KEYWORD;
      state = REPLACE_STYLE_KEYWORD;
    } else if (IsLetter(c)) {
      index = StyleWord(line, length, index, ContinuesWord, IsKeyword, &styles);
      continue;
    } else if (IsDigit(c) || ((c == '+' || c == '-' || c == '.') && IsDigit(next))) {
      // A number goes on while the next byte is a digit or a point.
      uint32_t end = index + 1;
      while (end < length && IsNumberByte(line[end])) ++end;
      for (uint32_t at = index; at < end; ++at) styles[at] = REPLACE_STYLE_NUMBER;
      index = end;
      continue;
    }
    ++index;
  }
  EmitRuns(styles, editor);
}
