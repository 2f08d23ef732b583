// OpcodeList: the decoded instructions of one procedure in byte-code order, owned by the
// list, found by position or by the offset a jump aims at.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "objectcode/code/OpCode.h"

class OpcodeList {
 public:
  // Filling and emptying (the instructions are deleted with the list).
  void Append(std::unique_ptr<COpCode> op) { m_items.push_back(std::move(op)); }
  void Clear() { m_items.clear(); }

  // Positions: At throws std::out_of_range past the end.
  size_t GetCount() const { return m_items.size(); }
  bool IsEmpty() const { return m_items.empty(); }
  COpCode* At(size_t index) const { return m_items.at(index).get(); }

  // The instruction starting at `offset`, or its position; both throw
  // CIllegalArgumentException naming the offset when no instruction starts there.
  COpCode* InstructionAt(int64_t offset) const;
  size_t IndexOf(int64_t offset) const;

 private:
  // The position of the instruction at `offset`, or GetCount().
  size_t Find(int64_t offset) const;
  uint32_t LastOffset() const;

  std::vector<std::unique_ptr<COpCode>> m_items;
};
