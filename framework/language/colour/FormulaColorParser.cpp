// Colouring of formula text: @-names, bracketed words and five words as keywords, numbers
// and strings as directives.
#include <string_view>

#include "language/colour/ColorScanner.h"

namespace {

// Cuts formula text into coloured runs in one pass from left to right. The byte at the current
// position picks a branch, which scans onward and emits the stretch since the noted start; a byte
// that opens nothing becomes a plain run of one character. Words are compared with this list after
// folding to lower case, so its entries must be lower-case letters.
constexpr std::string_view kFormulaKeywords[] = {"default", "environment", "field", "rem", "select"};

bool IsFormulaKeyword(const char* word, int32_t length) {
  const std::string_view text(word, static_cast<size_t>(length));
  for (std::string_view keyword : kFormulaKeywords) {
    if (text.size() != keyword.size()) continue;
    bool same = true;
    // Setting bit 0x20 lowers an ASCII capital: "R" (0x52) becomes "r" (0x72).
    for (size_t i = 0; i < text.size() && same; ++i) same = (text[i] | 0x20) == keyword[i];
    if (same) return true;
  }
  return false;
}

// "[", the word up to "]" and the "]"; false when the text ended inside the brackets.
bool ScanBracketedWord(CColorScanner& scan) {
  scan.EmitChar(COLOR_PLAIN);
  const int32_t start = scan.Position();
  while (!scan.AtEnd() && scan.Byte() != ']') scan.StepChar();
  // For "[]" this run has length 0.
  scan.Emit(start, COLOR_KEYWORD);
  if (scan.AtEnd()) return false;
  scan.EmitChar(COLOR_PLAIN);
  return true;
}

}  // namespace

bool CFormulaParser::Tokenize(const char* text, CColorTokenList& runs) {
  CColorScanner scan(text, runs);
  while (!scan.AtEnd()) {
    const int32_t start = scan.Position();
    const char c = scan.Byte();
    if (c == '[') {
      // Without a "]" the keyword run already reaches the end of the text, so nothing is left to
      // scan.
      if (!ScanBracketedWord(scan)) break;
    } else if (c == '@') {
      scan.StepByte();
      while (scan.Chars().IsLetterOrDigit(scan.Position())) scan.StepChar();
      scan.Emit(start, COLOR_KEYWORD);
    } else if (scan.AtWordStart() || c == '_' || c == '$') {
      scan.ScanWord();
      const bool keyword = IsFormulaKeyword(scan.Text() + start, scan.Position() - start);
      scan.Emit(start, keyword ? COLOR_KEYWORD : COLOR_IDENTIFIER);
    } else if (scan.AtNumberStart()) {
      // A sign directly before a digit belongs to the number: "a-1" gives the identifier "a" and
      // the directive "-1".
      scan.ScanNumber();
      scan.Emit(start, COLOR_DIRECTIVE);
    } else if (c == '"' || c == '{') {
      scan.StepByte();
      scan.ScanQuoted(c == '"' ? '"' : '}');
      scan.Emit(start, COLOR_DIRECTIVE);
    } else {
      scan.EmitChar(COLOR_PLAIN);
    }
  }
  return true;
}
