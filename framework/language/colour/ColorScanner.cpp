// Shared scans of the colouring tokenizers.
#include "language/colour/ColorScanner.h"

#include <cstring>

namespace {

// Moves a single position through a text and turns the stretches it passes into runs. A tokenizer
// notes the position, lets a scan move past a word, number, quoted text or line, then calls Emit
// with the noted start; the scans themselves append nothing. The length is capped at INT32_MAX to
// fit the 32-bit positions, and a null text counts as empty.
int32_t TextLength(const char* text) {
  const size_t length = text ? std::strlen(text) : 0;
  return static_cast<int32_t>(length < INT32_MAX ? length : INT32_MAX);
}

}  // namespace

CColorScanner::CColorScanner(const char* text, CColorTokenList& runs)
    : m_text(text ? text : ""), m_chars(m_text, TextLength(text)), m_runs(runs) {}

bool CColorScanner::TakeByte(char c) {
  if (AtEnd() || Byte() != c) return false;
  ++m_at;
  return true;
}

bool CColorScanner::TakeAnyOf(const char* bytes) {
  // strchr would match a zero byte against the list's own terminator, so the end test comes first.
  if (AtEnd() || !std::strchr(bytes, Byte())) return false;
  ++m_at;
  return true;
}

void CColorScanner::ScanWord() {
  StepChar();
  while (!AtEnd() && (m_chars.IsLetterOrDigit(m_at) || Byte() == '_' || Byte() == '$')) StepChar();
}

bool CColorScanner::AtNumberStart() const {
  if (m_chars.IsDigit(m_at)) return true;
  return (Byte() == '+' || Byte() == '-') && m_chars.IsDigit(m_at + 1);
}

void CColorScanner::ScanNumber() {
  StepByte();
  while (!AtEnd() && (m_chars.IsDigit(m_at) || Byte() == '.')) StepChar();
  // In "1.5E-3" this takes "E", then "-" and "3" follow; an "E" without digits after it is taken
  // too.
  if (TakeAnyOf("Ee")) {
    TakeAnyOf("+-");
    while (m_chars.IsDigit(m_at)) StepChar();
  }
}

void CColorScanner::ScanQuoted(char close, bool stopAtLineEnd) {
  while (!AtEnd() && Byte() != close) {
    if (stopAtLineEnd && (Byte() == '\r' || Byte() == '\n')) return;
    if (Byte() == '\\') StepChar();
    StepChar();
  }
  TakeByte(close);
}

void CColorScanner::ScanToLineEnd() {
  while (!AtEnd() && Byte() != '\r' && Byte() != '\n') StepChar();
}

void CColorScanner::Emit(int32_t start, ColorTokenCategory category) {
  m_runs.push_back(CColorToken{m_at - start, category});
}

void CColorScanner::EmitChar(ColorTokenCategory category) {
  const int32_t start = m_at;
  StepChar();
  Emit(start, category);
}
