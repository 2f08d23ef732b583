// Measured reads through the framework's record reader.
#include "objectcode/stream/CheckedBytes.h"

#include "richtext/buffer/RecordReader.h"

// Funnels the word and dword reads through Span, which compares the offset with the length first
// so that the subtraction cannot wrap. A failed read replaces m_status and a later good one does
// not reset it, so callers may test it after several reads.
bool CKRVCheckedBytes::Span(uint32_t offset, uint32_t size, const uint8_t** span) {
  *span = nullptr;
  if (offset <= m_length) {
    CKRVRecordReader reader(m_bytes + offset, m_length - offset);
    if (reader.Take(size, span)) return true;
  }
  m_status = CObjectCodeStatus(ObjectCodeFault::kOutOfBounds, offset, size);
  return false;
}

bool CKRVCheckedBytes::Word(uint32_t offset, uint16_t* value) {
  const uint8_t* span = nullptr;
  *value = Span(offset, 2, &span) ? ReadLittleWord(span) : 0;
  return span != nullptr;
}

bool CKRVCheckedBytes::Dword(uint32_t offset, uint32_t* value) {
  const uint8_t* span = nullptr;
  *value = Span(offset, 4, &span) ? ReadLittleDword(span) : 0;
  return span != nullptr;
}
