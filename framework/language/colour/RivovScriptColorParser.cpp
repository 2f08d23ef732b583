// Colouring of RivovScript text: keywords and operator characters, comments (', Rem and
// %REM blocks) and directive lines; strings and numbers stay plain.
#include "language/colour/ColorScanner.h"

namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// `word` (upper case) at `at`, in any case.
bool WordAt(const CColorScanner& scan, int32_t at, const char* word) {
  for (int32_t i = 0; word[i]; ++i)
    if (AsciiUpper(scan.Chars().Byte(at + i)) != word[i]) return false;
  return true;
}

// White space or the end of the text at `at`.
bool SpaceOrEndAt(const CColorScanner& scan, int32_t at) {
  return at >= scan.Chars().Length() || scan.Chars().IsSpace(at);
}

// At `at`: "%END", white space, then "REM" and white space or the end of the text.
bool ClosesRemBlock(const CColorScanner& scan, int32_t at) {
  if (!WordAt(scan, at, "%END")) return false;
  at += 4;
  while (scan.Chars().IsSpace(at)) at += scan.Chars().Step(at);
  return WordAt(scan, at, "REM") && SpaceOrEndAt(scan, at + 3);
}

// A %REM block: its opening line, its body, and its closing line when there is one.
void ScanRemBlock(CColorScanner& scan) {
  int32_t start = scan.Position();
  scan.ScanToLineEnd();
  scan.Emit(start, COLOR_DIRECTIVE);
  start = scan.Position();
  while (!scan.AtEnd() && !(scan.Byte() == '%' && ClosesRemBlock(scan, scan.Position()))) scan.StepChar();
  scan.Emit(start, COLOR_COMMENT);
  if (scan.AtEnd()) return;
  start = scan.Position();
  scan.ScanToLineEnd();
  scan.Emit(start, COLOR_DIRECTIVE);
}

// "&B", "&O" or "&H" and its digits; false (nothing taken) for any other "&".
bool ScanRadixNumber(CColorScanner& scan) {
  const char radix = AsciiUpper(scan.Byte(1));
  const char* digits = radix == 'B' ? "01" : radix == 'O' ? "01234567" : radix == 'H' ? "0123456789abcdefABCDEF" : nullptr;
  if (!digits) return false;
  scan.StepByte();
  scan.StepByte();
  while (scan.TakeAnyOf(digits)) {
  }
  return true;
}

constexpr char kTypeSuffixes[] = "%!@#&";
constexpr char kOperatorChars[] = "#&()*+,-/<=>\\^_";

}  // namespace

bool CRivovScriptParser::Tokenize(const char* text, CColorTokenList& runs) {
  CColorScanner scan(text, runs);
  while (!scan.AtEnd()) {
    const int32_t start = scan.Position();
    const char c = scan.Byte();
    if (c == '\'') {
      scan.ScanToLineEnd();
      scan.Emit(start, COLOR_COMMENT);
    } else if (scan.AtWordStart()) {
      scan.ScanWord();
      const int32_t length = scan.Position() - start;
      if (length == 3 && WordAt(scan, start, "REM")) {
        scan.ScanToLineEnd();
        scan.Emit(start, COLOR_COMMENT);
      } else {
        scan.Emit(start, IsRivovScriptKeyword(scan.Text() + start, length) ? COLOR_KEYWORD : COLOR_IDENTIFIER);
      }
    } else if (c == '%' && WordAt(scan, start, "%REM") && SpaceOrEndAt(scan, start + 4)) {
      ScanRemBlock(scan);
    } else if (c == '%') {
      scan.ScanToLineEnd();
      scan.Emit(start, COLOR_DIRECTIVE);
    } else if (c == '"' || c == '{' || c == '|') {
      scan.StepByte();
      scan.ScanQuoted(c == '{' ? '}' : c, c == '"');
      scan.Emit(start, COLOR_PLAIN);
    } else if (c == '&' && ScanRadixNumber(scan)) {
      scan.TakeAnyOf(kTypeSuffixes);
      scan.Emit(start, COLOR_PLAIN);
    } else if (scan.AtNumberStart()) {
      scan.ScanNumber();
      scan.TakeAnyOf(kTypeSuffixes);
      scan.Emit(start, COLOR_PLAIN);
    } else if (scan.TakeAnyOf(kOperatorChars)) {
      scan.Emit(start, COLOR_KEYWORD);
    } else {
      scan.EmitChar(COLOR_PLAIN);
    }
  }
  return true;
}
