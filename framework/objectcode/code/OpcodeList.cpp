// Finding instructions by offset; the list is in offset order, so by binary search.
#include "objectcode/code/OpcodeList.h"

#include <algorithm>

#include "objectcode/code/IllegalArgumentException.h"

namespace {

// The file name of the check, without its folders.
const char* SourceName(const char* path) {
  // The result points into the path itself, at the character after the last slash of either sort.
  const char* name = path;
  for (const char* at = path; *at; ++at)
    if (*at == '/' || *at == '\\') name = at + 1;
  return name;
}

}  // namespace

// With instructions at 0, 3 and 6, offset 4 stops at 6, does not match and gives the count.
// Comparing in 64 bits lets a negative offset match nothing.
size_t OpcodeList::Find(int64_t offset) const {
  const auto at = std::lower_bound(m_items.begin(), m_items.end(), offset,
                                   [](const auto& op, int64_t wanted) { return op->GetOffset() < wanted; });
  return at != m_items.end() && (*at)->GetOffset() == offset ? static_cast<size_t>(at - m_items.begin())
                                                             : m_items.size();
}

uint32_t OpcodeList::LastOffset() const { return m_items.empty() ? 0 : m_items.back()->GetOffset(); }

// The pointer stays owned by the list, so it is valid until Clear or the list's end.
COpCode* OpcodeList::InstructionAt(int64_t offset) const {
  const size_t index = Find(offset);
  if (index == m_items.size())
    throw CIllegalArgumentException::Formatted("%s(%d) - Invalid jump target : 0x%X (should be < 0x%X)\n",
                                               SourceName(__FILE__), __LINE__, static_cast<unsigned>(offset),
                                               LastOffset());
  return m_items[index].get();
}

// The count never comes back as a position, so callers can pass the result to At unchecked. In the
// message a negative offset appears as its unsigned 32-bit form.
size_t OpcodeList::IndexOf(int64_t offset) const {
  const size_t index = Find(offset);
  if (index == m_items.size())
    throw CIllegalArgumentException::Formatted("%s (%d): Invalid jump target : 0x%X (should be < 0x%X)\n",
                                               SourceName(__FILE__), __LINE__, static_cast<unsigned>(offset),
                                               LastOffset());
  return index;
}
