// Entries of a table extension, looked up, translated and appended.
#include "objectcode/sections/TableExtension.h"

#include "richtext/buffer/RecordReader.h"

// Treats the section's data as an array of 32-bit entries. HasEntry guards the reads and writes by
// index, counting whole entries, so a partial one at the end is out of reach. With three entries,
// Translate(2) answers the stored offset and Translate(3) answers 3 itself.
bool CTableExtention::HasEntry(uint32_t index) const {
  return !m_data.empty() && index < m_data.size() / TABLE_ENTRY_SIZE;
}

uint32_t CTableExtention::GetEntry(uint32_t index) const {
  return HasEntry(index) ? ReadLittleDword(m_data.data() + size_t{index} * TABLE_ENTRY_SIZE) : 0;
}

void CTableExtention::SetEntry(uint32_t index, uint32_t value) {
  if (HasEntry(index)) WriteLittleDword(m_data.data() + size_t{index} * TABLE_ENTRY_SIZE, value);
}

uint32_t CTableExtention::Translate(uint32_t identifier) const {
  return HasEntry(identifier) ? GetEntry(identifier) : identifier;
}

bool CTableExtention::FindIndex(uint32_t value, uint32_t* index) const {
  bool found = false;
  *index = 0;
  const uint32_t count = static_cast<uint32_t>(m_data.size() / TABLE_ENTRY_SIZE);
  for (uint32_t i = 0; i < count; ++i) {
    if (GetEntry(i) != value) continue;
    *index = i;
    found = true;
    // A match at index 4 or below is kept while the search goes on: matches at 2, 5 and 9 answer
    // 5, matches at 1 and 3 answer 3.
    if (i > TABLE_LOW_INDEXES) break;
  }
  return found;
}

uint32_t CTableExtention::AddEntry(uint32_t value) {
  if (value < TABLE_PLAIN_VALUE_LIMIT) return value;
  const uint32_t index = static_cast<uint32_t>(m_data.size() / TABLE_ENTRY_SIZE);
  std::vector<uint8_t> data = m_data;
  data.resize((size_t{index} + 1) * TABLE_ENTRY_SIZE);
  WriteLittleDword(data.data() + size_t{index} * TABLE_ENTRY_SIZE, value);
  SetData(std::move(data));
  return index;
}
