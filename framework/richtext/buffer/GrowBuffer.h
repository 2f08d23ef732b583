// CKRVGrowBuffer: the byte block into which every rewrite writes its new bytes. Sizes are
// 16-bit; the block grows in fixed steps up to a maximum and never beyond, so a failed
// append leaves the bytes written so far for the caller to write out.
#pragma once
#include <cstdint>
#include <memory>

#include "core/messages/MessageTable.h"

// The two configurations. Stored items depend on the fixed piece size: the item layer
// writes one item instance of at most that many bytes.
enum : uint16_t {
  GROW_BUFFER_INITIAL_SIZE = 1024,
  GROW_BUFFER_STEP = 512,
  GROW_BUFFER_MAXIMUM = 65535,
  GROW_BUFFER_FIXED_PIECE = 65404,
};

class CKRVGrowBuffer {
 public:
  // Making. Create gives a growing buffer (1024 bytes, steps of 512, at most 65535), or
  // MSG_OUT_OF_MEMORY with a null out buffer. InitFixed makes an empty buffer a fixed one
  // of `size` bytes that never grows.
  static KRVSTATUS Create(std::unique_ptr<CKRVGrowBuffer>* out);
  // A growing buffer of the caller's own sizes.
  static KRVSTATUS Create(std::unique_ptr<CKRVGrowBuffer>* out, uint16_t initialSize, uint16_t step,
                          uint16_t maximum);
  CKRVGrowBuffer() = default;
  ~CKRVGrowBuffer();
  CKRVGrowBuffer(const CKRVGrowBuffer&) = delete;
  CKRVGrowBuffer& operator=(const CKRVGrowBuffer&) = delete;
  KRVSTATUS InitFixed(uint16_t size = GROW_BUFFER_FIXED_PIECE);

  // Growing and appending; each answers 0 or MSG_OUT_OF_MEMORY and, on failure, leaves the
  // buffer as it was. Grow makes at least `size` bytes allocated; the used size does not
  // change.
  KRVSTATUS Grow(uint32_t size);
  KRVSTATUS AppendBytes(const void* bytes, uint32_t length);
  KRVSTATUS AppendZeros(uint32_t length);
  // Structures in on-disk form: the platform converts types up to 471, the framework's own
  // length table gives the raw length of the types above; type 0 is one 16-bit word.
  KRVSTATUS AppendOds(uint16_t type, const void* structure);
  KRVSTATUS WriteOdsAt(uint32_t offset, uint16_t type, const void* structure);
  // One zero byte when the bytes written since `start` are odd.
  KRVSTATUS PadToEven(uint32_t start);

  // Reading and cutting back; SetUsed never goes past the allocation.
  uint8_t* GetData() const { return m_data; }
  uint16_t GetInitialSize() const { return m_initialSize; }
  uint16_t GetUsed() const { return m_used; }
  uint16_t GetAllocated() const { return m_allocated; }
  uint16_t GetMaximum() const { return m_maximum; }
  uint16_t GetStep() const { return m_step; }
  void SetUsed(uint16_t used);

 private:
  uint8_t* m_data = nullptr;
  uint16_t m_initialSize = 0;
  uint16_t m_allocated = 0;
  uint16_t m_used = 0;
  uint16_t m_step = 0;
  uint16_t m_maximum = 0;

  KRVSTATUS Allocate(uint16_t size, uint16_t step, uint16_t maximum);
};

// Appends NUL-separated text as CR LF lines; bytes after the last NUL go in without CR LF.
// The lines appended before a failure stay.
KRVSTATUS AppendLinesToBuffer(const void* data, uint32_t length, CKRVGrowBuffer* buffer);
