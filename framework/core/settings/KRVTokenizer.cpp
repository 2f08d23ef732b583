/*
 * Cuts a text at each occurrence of a separator string, using one cursor that Next advances and
 * Count borrows and restores.
 */
#include "core/settings/KRVTokenizer.h"

#include <cstring>

// The pointers aim into the member copy m_text, so it must stay declared before them and never
// change afterwards.
CKRVTokenizer::CKRVTokenizer(const CKRVString& text, const CKRVString& separator)
    : m_text(text), m_separator(separator), m_current(m_text.GetText()), m_end(m_current + m_text.GetLength()) {}

CKRVString CKRVTokenizer::Next() {
  CKRVString token;
  if (m_current >= m_end || m_separator.IsEmpty()) return token;
  const char* found = std::strstr(m_current, m_separator);
  if (found) {
    token.Assign(m_current, static_cast<size_t>(found - m_current));
    m_current = found + m_separator.GetLength();
  } else {
    token.Assign(m_current, static_cast<size_t>(m_end - m_current));
    m_current = m_end;
  }
  return token;
}

int32_t CKRVTokenizer::Count() {
  if (m_separator.IsEmpty()) return 0;
  const char* saved = m_current;
  m_current = m_text.GetText();
  int32_t count = 0;
  // With "," as separator, "a,,b," counts 3.
  for (; m_current < m_end; ++count) Next();
  m_current = saved;
  return count;
}
