// The multi-segment sections that add nothing to reading and writing but their type: the
// byte code (always one logical segment) and the product macros (kept, not interpreted,
// fed to the CRC whole as the single sections are).
#pragma once
#include "objectcode/sections/MultiSection.h"
#include "objectcode/stream/Crc32.h"

class CByteCode : public CMultiSection {
 public:
  uint8_t GetType() const override { return SECTION_TYPE_BYTE_CODE; }
};

class CProductMacros : public CMultiSection {
 public:
  uint8_t GetType() const override { return 7; }
  uint32_t UpdateCrc(uint32_t crc) const override { return UpdateCrc32(crc, m_data.data(), m_data.size()); }
};
