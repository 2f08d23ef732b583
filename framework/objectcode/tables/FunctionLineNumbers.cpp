// Lines by key, indexed once.
#include "objectcode/tables/FunctionLineNumbers.h"

#include "objectcode/stream/CheckedBytes.h"

// Answers line lookups from a map that FindLine fills from the raw pairs when it is empty; Clear
// drops it with the data, or old pairs would go on answering.
void CFunctionLineNumbers::Clear() {
  CMultiSection::Clear();
  m_lines.clear();
}

int32_t CFunctionLineNumbers::FindLine(uint16_t key) {
  if (GetLength() <= 0) return -1;
  if (m_lines.empty()) {
    CKRVCheckedBytes bytes(m_data.data(), static_cast<uint32_t>(m_data.size()));
    uint16_t pairKey = 0, line = 0;
    // Stops at the first pair that is not whole: 14 bytes give the pairs at 4 and 8.
    for (uint32_t at = LINE_TABLE_START; bytes.Word(at, &pairKey) && bytes.Word(at + 2, &line); at += LINE_PAIR_SIZE)
      m_lines[pairKey] = line;
  }
  const auto found = m_lines.find(key);
  return found == m_lines.end() ? -1 : found->second;
}
