// The outcome of reading object code: which check failed, and the offset and size of the
// bytes that failed it, so a refused module says where it is damaged.
#pragma once
#include <cstdint>

#include "core/string/KRVString.h"

// What was wrong; kObjectCodeOk when nothing was.
enum class ObjectCodeFault : uint8_t {
  kObjectCodeOk,
  kValueTooShort,       // shorter than a prefix and a header segment
  kMarkedInvalid,       // the header begins with the "BOSL" marker
  kOutOfBounds,         // bytes past the end of the value or of a section
  kHeaderMissing,       // the first segment is not a header of 300 bytes or more
  kSecondHeader,        // a header segment after the first
  kUnknownSegmentType,  // a segment type outside the stream's table
  kPieceOutOfPlace,     // a piece that does not continue its section where it ended
  kSectionTooLarge,     // a section grown past the largest one a module can hold
  kSymbolChainBroken,   // a symbol chain leaving its table or coming back on itself
};

class CObjectCodeStatus {
 public:
  CObjectCodeStatus() = default;
  CObjectCodeStatus(ObjectCodeFault fault, uint32_t offset, uint32_t size)
      : m_fault(fault), m_offset(offset), m_size(size) {}

  bool IsOk() const { return m_fault == ObjectCodeFault::kObjectCodeOk; }
  ObjectCodeFault GetFault() const { return m_fault; }
  uint32_t GetOffset() const { return m_offset; }
  uint32_t GetSize() const { return m_size; }
  // "<what was wrong> at offset <n>, <n> bytes".
  CKRVString Describe() const;

 private:
  ObjectCodeFault m_fault = ObjectCodeFault::kObjectCodeOk;
  uint32_t m_offset = 0;
  uint32_t m_size = 0;
};
