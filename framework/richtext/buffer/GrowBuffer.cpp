// The grow buffer: allocation in steps, appends and on-disk structures.
#include "richtext/buffer/GrowBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/messages/FrameworkMessageIds.h"
#include "richtext/buffer/OdsLengths.h"
#include "rivov/ods.h"
#include "rivov/status.h"

KRVSTATUS CKRVGrowBuffer::Create(std::unique_ptr<CKRVGrowBuffer>* out) {
  return Create(out, GROW_BUFFER_INITIAL_SIZE, GROW_BUFFER_STEP, GROW_BUFFER_MAXIMUM);
}

KRVSTATUS CKRVGrowBuffer::Create(std::unique_ptr<CKRVGrowBuffer>* out, uint16_t initialSize, uint16_t step,
                                 uint16_t maximum) {
  out->reset();
  std::unique_ptr<CKRVGrowBuffer> buffer(new (std::nothrow) CKRVGrowBuffer);
  if (!buffer || buffer->Allocate(initialSize, step, maximum) != 0) return MSG_OUT_OF_MEMORY;
  *out = std::move(buffer);
  return 0;
}

CKRVGrowBuffer::~CKRVGrowBuffer() { std::free(m_data); }

// A step of 0 makes Grow refuse anything beyond `size`.
KRVSTATUS CKRVGrowBuffer::InitFixed(uint16_t size) { return Allocate(size, 0, size); }

KRVSTATUS CKRVGrowBuffer::Allocate(uint16_t size, uint16_t step, uint16_t maximum) {
  // malloc(0) may return null, which would pass for a lack of memory.
  auto* data = static_cast<uint8_t*>(std::malloc(size ? size : 1));
  if (!data) return MSG_OUT_OF_MEMORY;
  // The old block goes only once the new one exists, so a failed call changes nothing.
  std::free(m_data);
  m_data = data;
  m_initialSize = m_allocated = size;
  m_used = 0;
  m_step = step;
  m_maximum = maximum;
  return 0;
}

// `size` is the total wanted, not the addition. From 100 bytes with step 50 and maximum 220, a
// request for 210 steps through 150 and 200 to 250 and is cut to 220. Pointers into the data may
// be stale afterwards, since realloc can move it.
KRVSTATUS CKRVGrowBuffer::Grow(uint32_t size) {
  if (size <= m_allocated) return 0;
  // The step test also keeps the loop below from running without end.
  if (m_step == 0 || size > m_maximum) return MSG_OUT_OF_MEMORY;
  uint32_t allocation = m_allocated;
  while (allocation < size) allocation += m_step;
  if (allocation > m_maximum) allocation = m_maximum;  // the last step stops at the maximum
  auto* data = static_cast<uint8_t*>(std::realloc(m_data, allocation));
  if (!data) return MSG_OUT_OF_MEMORY;
  m_data = data;
  m_allocated = static_cast<uint16_t>(allocation);
  return 0;
}

KRVSTATUS CKRVGrowBuffer::AppendBytes(const void* bytes, uint32_t length) {
  if (length == 0) return 0;
  // Summed in 32 bits: 65000 + 1000 is refused as 66000 instead of wrapping to 464.
  if (KRVSTATUS status = Grow(uint32_t{m_used} + length)) return status;
  std::memcpy(m_data + m_used, bytes, length);
  m_used = static_cast<uint16_t>(m_used + length);
  return 0;
}

KRVSTATUS CKRVGrowBuffer::AppendZeros(uint32_t length) {
  if (length == 0) return 0;
  if (KRVSTATUS status = Grow(uint32_t{m_used} + length)) return status;
  std::memset(m_data + m_used, 0, length);
  m_used = static_cast<uint16_t>(m_used + length);
  return 0;
}

KRVSTATUS CKRVGrowBuffer::AppendOds(uint16_t type, const void* structure) {
  const uint16_t length = OdsStructureLength(type);
  if (KRVSTATUS status = WriteOdsAt(m_used, type, structure)) return status;
  m_used = static_cast<uint16_t>(m_used + length);
  return 0;
}

// Does not move m_used, so it can rewrite a structure already in place; AppendOds moves it after
// the write.
KRVSTATUS CKRVGrowBuffer::WriteOdsAt(uint32_t offset, uint16_t type, const void* structure) {
  const uint16_t length = OdsStructureLength(type);
  if (length == 0) return 0;
  if (KRVSTATUS status = Grow(offset + length)) return status;
  if (type <= ODS_LAST_PLATFORM_TYPE) {
    void* target = m_data + offset;
    OdsWrite(&target, type, structure, 1);
  } else {
    std::memcpy(m_data + offset, structure, length);
  }
  return 0;
}

KRVSTATUS CKRVGrowBuffer::PadToEven(uint32_t start) {
  // Parity is measured from `start`, not from the buffer's beginning: start 3 and used 8 leave 5
  // bytes, so one zero follows.
  if (((m_used - start) & 1) == 0) return 0;
  return AppendZeros(1);
}

// Moves the mark without growing; a value past the allocation is held at it.
void CKRVGrowBuffer::SetUsed(uint16_t used) { m_used = used <= m_allocated ? used : m_allocated; }

// Turns each NUL into CR LF. The piece after the last NUL gets no line end, so a, NUL, b becomes
// a, CR, LF, b. On failure the pieces already appended stay.
KRVSTATUS AppendLinesToBuffer(const void* data, uint32_t length, CKRVGrowBuffer* buffer) {
  static const char kLineEnd[2] = {'\r', '\n'};
  const auto* bytes = static_cast<const uint8_t*>(data);
  uint32_t lineStart = 0;
  for (uint32_t at = 0; at < length; ++at) {
    if (bytes[at] != 0) continue;
    if (KRVSTATUS status = buffer->AppendBytes(bytes + lineStart, at - lineStart)) return status;
    if (KRVSTATUS status = buffer->AppendBytes(kLineEnd, sizeof kLineEnd)) return status;
    lineStart = at + 1;
  }
  return buffer->AppendBytes(bytes + lineStart, length - lineStart);
}
