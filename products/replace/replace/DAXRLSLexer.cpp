// The script lexer's states: default, "..." string, %REM block and the two delimited
// strings; a line goes on in the state of the byte before it when that is a block or a
// delimited string.
#include "replace/DAXRLSLexer.h"

#include "core/string/LmbcsText.h"
#include "replace/ScriptKeywords.h"

namespace {

// The state inside a "..." string (its bytes keep the default style).
constexpr uint8_t kQuoteState = REPLACE_STYLE_STRING;
// The bytes of the block markers compared.
constexpr uint32_t kMarkerLength = 4;

bool ContinuesWord(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '$' || c == '_'; }
bool IsKeyword(const std::string& word) { return ScriptKeywords().count(word) != 0; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool MarkerAt(const char* line, uint32_t length, uint32_t index, const char* marker) {
  if (length - index < kMarkerLength) return false;
  for (uint32_t at = 0; at < kMarkerLength; ++at)
    if (AsciiLower(line[index + at]) != marker[at]) return false;
  return true;
}

void StyleRest(uint32_t from, uint8_t style, std::vector<uint8_t>* styles) {
  for (uint32_t at = from; at < styles->size(); ++at) (*styles)[at] = style;
}

uint8_t StartState(int64_t lineStart, const IStyleSink& editor) {
  if (lineStart <= 0) return REPLACE_STYLE_DEFAULT;
  const uint8_t before = editor.StyleAt(lineStart - 1);
  const bool carries = before == REPLACE_STYLE_REM_BLOCK || before == REPLACE_STYLE_BRACE_STRING ||
                       before == REPLACE_STYLE_BAR_STRING;
  return carries ? before : static_cast<uint8_t>(REPLACE_STYLE_DEFAULT);
}

}  // namespace

void CDAXRLSLexer::ColourLine(int64_t lineStart, const char* line, uint32_t length, IStyleSink* editor) const {
  std::vector<uint8_t> styles(length, REPLACE_STYLE_DEFAULT);
  uint8_t state = StartState(lineStart, *editor);
  uint32_t index = 0;
  while (index < length) {
    const char c = line[index];
    const char next = index + 1 < length ? line[index + 1] : '\0';
    if (state == REPLACE_STYLE_DEFAULT) {
      if (c == '\'') {
        StyleRest(index, REPLACE_STYLE_COMMENT, &styles);
        break;
      }
      if (c == '%' && MarkerAt(line, length, index, "%rem")) {
        StyleRest(index, REPLACE_STYLE_REM_BLOCK, &styles);
        break;
      }
      if (IsLetter(c)) {
        index = StyleWord(line, length, index, ContinuesWord, IsKeyword, &styles);
        continue;
      }
      if (c == '"') state = kQuoteState;
      if (c == '{') state = REPLACE_STYLE_BRACE_STRING;
      if (c == '|') state = REPLACE_STYLE_BAR_STRING;
    } else if (state == kQuoteState) {
      if (c == '"') state = REPLACE_STYLE_DEFAULT;
    } else if (state == REPLACE_STYLE_REM_BLOCK) {
      if (c == '%' && MarkerAt(line, length, index, "%end")) {
        StyleRest(index, REPLACE_STYLE_REM_BLOCK, &styles);
        styles.back() = REPLACE_STYLE_DEFAULT;
        break;
      }
      if (!IsBlank(c)) {
        StyleRest(index, REPLACE_STYLE_REM_BLOCK, &styles);
        break;
      }
      styles[index] = REPLACE_STYLE_REM_BLOCK;
    } else {
      // A delimited string; a doubled closing character stays inside it.
      const char closing = state == REPLACE_STYLE_BRACE_STRING ? '}' : '|';
      styles[index] = state;
      if (c == closing && next == closing) {
        styles[++index] = state;
      } else if (c == closing) {
        state = REPLACE_STYLE_DEFAULT;
      }
    }
    ++index;
  }
  EmitRuns(styles, editor);
}
