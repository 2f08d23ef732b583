// Runs of equal styles.
#include "replace/DAXRLexer.h"

#include "core/string/LmbcsText.h"

// Turns one style per byte into runs for the sink, and gives a whole word the keyword or the
// default style after looking it up in lower case; the line's own bytes stay as they are.
void CDAXRLexer::EmitRuns(const std::vector<uint8_t>& styles, IStyleSink* editor) {
  size_t start = 0;
  // The index goes one past the last byte so that the final run is sent too; an empty line sends
  // nothing.
  for (size_t index = 1; index <= styles.size(); ++index) {
    if (index < styles.size() && styles[index] == styles[start]) continue;
    editor->SetStyling(static_cast<uint32_t>(index - start), styles[start]);
    start = index;
  }
}

uint32_t CDAXRLexer::StyleWord(const char* line, uint32_t length, uint32_t index, bool (*continues)(char),
                               bool (*isKeyword)(const std::string&), std::vector<uint8_t>* styles) {
  uint32_t end = index + 1;
  while (end < length && continues(line[end])) ++end;
  std::string word(line + index, end - index);
  for (char& c : word) c = AsciiLower(c);
  const uint8_t style = isKeyword(word) ? REPLACE_STYLE_KEYWORD : REPLACE_STYLE_DEFAULT;
  for (uint32_t at = index; at < end; ++at) (*styles)[at] = style;
  return end;
}
