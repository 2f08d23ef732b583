// Colouring of Java text: keywords, literals as directives, both comment forms.
#include "language/colour/ColorScanner.h"

namespace {

// Cuts Java text into coloured runs, choosing a branch from the current byte and, for comments and
// hexadecimal numbers, the byte after it. Each branch scans past its whole token before the
// stretch since the noted start is emitted. An unclosed block comment simply runs to the end of
// the text.
void ScanBlockComment(CColorScanner& scan) {
  scan.StepByte();  // "/"
  scan.StepByte();  // "*"
  while (!scan.AtEnd() && !(scan.Byte() == '*' && scan.Byte(1) == '/')) scan.StepChar();
  if (!scan.AtEnd()) {
    scan.StepByte();
    scan.StepByte();
  }
}

void ScanHexNumber(CColorScanner& scan) {
  scan.StepByte();
  scan.StepByte();
  while (scan.TakeAnyOf("0123456789abcdefABCDEF")) {
  }
  scan.TakeAnyOf("lL");
}

}  // namespace

bool CJavaParser::Tokenize(const char* text, CColorTokenList& runs) {
  CColorScanner scan(text, runs);
  while (!scan.AtEnd()) {
    const int32_t start = scan.Position();
    const char c = scan.Byte();
    if (scan.AtWordStart()) {
      scan.ScanWord();
      const bool keyword = IsJavaKeyword(scan.Text() + start, scan.Position() - start);
      scan.Emit(start, keyword ? COLOR_KEYWORD : COLOR_IDENTIFIER);
    } else if (c == '"' || c == '\'') {
      scan.StepByte();
      scan.ScanQuoted(c);
      scan.Emit(start, COLOR_DIRECTIVE);
    } else if (c == '/' && scan.Byte(1) == '/') {
      scan.ScanToLineEnd();
      scan.Emit(start, COLOR_COMMENT);
    } else if (c == '/' && scan.Byte(1) == '*') {
      ScanBlockComment(scan);
      scan.Emit(start, COLOR_COMMENT);
    } else if (c == '0' && (scan.Byte(1) == 'x' || scan.Byte(1) == 'X')) {
      // Tried before the number branch, which would stop after the "0" of "0x1F".
      ScanHexNumber(scan);
      scan.Emit(start, COLOR_DIRECTIVE);
    } else if (scan.AtNumberStart()) {
      scan.ScanNumber();
      scan.TakeAnyOf("lLdDfF");
      scan.Emit(start, COLOR_DIRECTIVE);
    } else {
      scan.EmitChar(COLOR_PLAIN);
    }
  }
  return true;
}
