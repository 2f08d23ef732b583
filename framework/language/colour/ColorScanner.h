// The scanning steps the colouring tokenizers share: words, numbers, quoted texts and the
// rest of a line, over one text, with the runs appended as they are recognised.
#pragma once
#include <cstdint>

#include "language/colour/ColorParser.h"
#include "language/text/ScriptChars.h"

class CColorScanner {
 public:
  CColorScanner(const char* text, CColorTokenList& runs);

  // Position and bytes.
  bool AtEnd() const { return m_at >= m_chars.Length(); }
  int32_t Position() const { return m_at; }
  char Byte(int32_t offset = 0) const { return m_chars.Byte(m_at + offset); }
  const char* Text() const { return m_text; }
  const CScriptChars& Chars() const { return m_chars; }

  // Steps: one character, one byte, or one byte when it is `c`.
  void StepChar() { m_at += m_chars.Step(m_at); }
  void StepByte() { ++m_at; }
  bool TakeByte(char c);
  bool TakeAnyOf(const char* bytes);

  // Shared scans, from the current position.
  void ScanWord();                        // a character, then letters, digits, "_" and "$"
  bool AtNumberStart() const;             // a digit, or "+" or "-" before a digit
  void ScanNumber();                      // digits and points, then an exponent
  void ScanQuoted(char close, bool stopAtLineEnd = false);  // after the opening delimiter
  void ScanToLineEnd();                   // up to CR, LF or the end, not including them
  bool AtWordStart() const { return m_chars.IsLetter(m_at); }

  // Runs: from `start` to the current position (a run of length 0 is kept).
  void Emit(int32_t start, ColorTokenCategory category);
  void EmitChar(ColorTokenCategory category);  // one character from here

 private:
  const char* m_text;
  CScriptChars m_chars;
  int32_t m_at = 0;
  CColorTokenList& m_runs;
};
