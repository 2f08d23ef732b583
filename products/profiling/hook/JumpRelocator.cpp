// Single- and multi-target jumps, each distance checked against its direction.
#include "hook/JumpRelocator.h"

#include <algorithm>

#include "richtext/buffer/RecordReader.h"

namespace {

// Opcodes whose last two bytes are a distance, and those ending in a table of distances.
constexpr int kSingleTargetJumps[] = {11, 15, 52, 53, 54, 55, 56, 57, 58, 60};
constexpr int kMultiTargetJumps[] = {59, 61};
// A multi-target jump: opcode, count byte, then the distances.
constexpr uint32_t kMultiTargetHead = 2;

template <size_t N>
bool IsOneOf(const int (&opcodes)[N], int opcode) {
  return std::find(std::begin(opcodes), std::end(opcodes), opcode) != std::end(opcodes);
}

}  // namespace

// The old target is the field's end plus its distance; the new distance is the same two places
// compared after the insertions. With end 13, distance 7, 4 bytes inserted before the jump and 10
// before the target, old target 20 gives 20 + 10 - (13 + 4) = 13.
bool JumpRelocator::RelocateField(const Field& jump, const std::vector<uint8_t>& original,
                                  std::vector<uint8_t>& code) const {
  const uint32_t field = jump.field, end = jump.end, shift = jump.shift;
  if (uint64_t{field} + 2 > original.size()) return false;
  const int64_t distance = static_cast<int16_t>(ReadLittleWord(original.data() + field));
  const int64_t target = int64_t{end} + distance;
  // A negative target would wrap to a large offset in the cast, so it counts as not found.
  const auto found = target < 0 ? m_shifts.end() : m_shifts.find(static_cast<uint32_t>(target));
  if (found == m_shifts.end()) return false;
  const int64_t moved = target + found->second - (int64_t{end} + shift);
  const bool forward = target >= jump.opcode;
  // A distance beyond 16 bits would wrap and change direction when written.
  if (forward ? moved > INT16_MAX || moved < 0 : moved >= 0 || moved < INT16_MIN) return false;
  const uint64_t at = uint64_t{field} + shift;
  if (at + 2 > code.size()) return false;
  WriteLittleWord(code.data() + at, static_cast<uint16_t>(moved));
  return true;
}

// A failure can leave `code` partly rewritten; InstrumentLines then restores the saved sections.
bool JumpRelocator::Relocate(const OpcodeList& ops, const std::vector<uint8_t>& original,
                             std::vector<uint8_t>& code) const {
  for (size_t i = 0; i < ops.GetCount(); ++i) {
    const COpCode& op = *ops.At(i);
    const bool single = IsOneOf(kSingleTargetJumps, op.GetOpcode());
    if (!single && !IsOneOf(kMultiTargetJumps, op.GetOpcode())) continue;
    const auto own = m_shifts.find(op.GetOffset());
    if (own == m_shifts.end()) return false;
    const uint32_t end = op.GetOffset() + op.GetLength();
    if (single) {
      if (op.GetLength() < 3 || !RelocateField({op.GetOffset(), end - 2, end, own->second}, original, code))
        return false;
      continue;
    }
    // Each distance is measured from its own end: for a jump at 20 the fields at 22 and 24 count
    // from 24 and 26.
    for (uint32_t field = op.GetOffset() + kMultiTargetHead; field + 2 <= end; field += 2)
      if (!RelocateField({op.GetOffset(), field, field + 2, own->second}, original, code)) return false;
  }
  return true;
}
