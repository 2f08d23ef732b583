// Raw-byte values: a copy of the bytes, appended unchanged and written with their type.
#include "design/itemvalues/ItemBinary.h"

#include <cstring>
#include <new>

#include "richtext/buffer/GrowBuffer.h"

KRVSTATUS CKRVItemBinary::SetData(const void* bytes, uint16_t length) {
  // The old bytes go before the new ones are allocated, so the source must not point into this
  // value's own data.
  m_data.reset();
  m_length = 0;
  // An empty value holds a null pointer, and the source is not read.
  if (length == 0) return 0;
  m_data.reset(new (std::nothrow) uint8_t[length]);
  if (!m_data) return MSG_OUT_OF_MEMORY;
  std::memcpy(m_data.get(), bytes, length);
  // Set last, so a length other than zero means that the bytes are there.
  m_length = length;
  return 0;
}

KRVSTATUS CKRVItemBinary::Rewrite(uint32_t, CKRVGrowBuffer* out, CKRVLocationPath*, TextRewriteCallback, void*,
                                  void**) {
  return out->AppendBytes(m_data.get(), m_length);
}

KRVSTATUS CKRVItemBinary::WriteToNote(NOTEHANDLE note, const char* itemName, uint16_t itemFlags) {
  return AppendItem(note, itemFlags, itemName, m_dataType, m_data.get(), m_length);
}
