// JumpRelocator: the distances of a procedure's jumps rewritten after code was inserted
// into it. The offset map gives, for each instruction as decoded before the insertions,
// the bytes inserted in front of it; every target a jump had is found again through it.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "objectcode/code/OpcodeList.h"

class JumpRelocator {
 public:
  // The bytes inserted in front of the instruction that started at `offset`.
  void Record(uint32_t offset, uint32_t shift) { m_shifts[offset] = shift; }

  // Rewrites in `code` (the byte code after the insertions) the distances of every jump of
  // `ops`, read from `original` (the byte code before them). False when a jump or one of
  // its targets is not in the map, or a distance no longer fits its direction.
  bool Relocate(const OpcodeList& ops, const std::vector<uint8_t>& original, std::vector<uint8_t>& code) const;

 private:
  // One 16-bit distance: the old offsets of its jump, of the field and of the end it is
  // measured from, and the bytes inserted in front of the jump.
  struct Field {
    uint32_t opcode;
    uint32_t field;
    uint32_t end;
    uint32_t shift;
  };
  bool RelocateField(const Field& jump, const std::vector<uint8_t>& original, std::vector<uint8_t>& code) const;

  std::map<uint32_t, uint32_t> m_shifts;
};
