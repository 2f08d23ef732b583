// The multi-segment sections that add little to reading and writing but their type: the
// byte code (always one logical segment, decoded procedure by procedure) and the product
// macros (kept, not interpreted, fed to the CRC whole as the single sections are).
#pragma once
#include "objectcode/sections/MultiSection.h"
#include "objectcode/stream/Crc32.h"

class CLSScriptModule;
class OpcodeList;

class CByteCode : public CMultiSection {
 public:
  uint8_t GetType() const override { return SECTION_TYPE_BYTE_CODE; }

  // Decodes the procedure `procedure` of `module` into `list` up to its OpEndSub, then
  // marks its control structures. Throws CIllegalArgumentException when the code does
  // not decode or a jump aims where no instruction starts.
  void Disassemble(uint32_t procedure, CLSScriptModule& module, OpcodeList& list) const;
  static void MarkControlStructures(uint32_t procedure, CLSScriptModule& module, OpcodeList& list);
};

class CProductMacros : public CMultiSection {
 public:
  uint8_t GetType() const override { return 7; }
  uint32_t UpdateCrc(uint32_t crc) const override { return UpdateCrc32(crc, m_data.data(), m_data.size()); }
};
