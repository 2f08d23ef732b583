// The grammar parser's node heap: a bump allocator over large blocks whose release-to-mark
// rolls a failed rule back in one step. Nodes are never freed one by one; destroying the
// heap frees them all, or keeps its blocks for the next heap of the same thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "heapapi.h"

// On a private heap without serialisation: a 16 MB first block that grows in place by
// 1 MB steps where it can, else continues in further 1 MB blocks (older blocks stay valid).
// A destroyed heap hands its private heap and blocks to the next heap made on its thread
// (up to kMaxSpareBytes), since a parse that writes fresh pages spends most of its time on
// them.
class CHeapImplWin32 {
 public:
  // Sizes of the blocks; nothing stored depends on them.
  static constexpr size_t kGrowthStep = 1u << 20;
  static constexpr size_t kFirstBlock = 16u << 20;
  static constexpr size_t kMaxSpareBytes = 64u << 20;

  // One block: where it starts and how many bytes it holds.
  struct Block {
    char* start;
    size_t size;
  };

  CHeapImplWin32();
  ~CHeapImplWin32();
  CHeapImplWin32(const CHeapImplWin32&) = delete;
  CHeapImplWin32& operator=(const CHeapImplWin32&) = delete;

  // A fresh block of `size` bytes, or nullptr when no memory is left.
  void* Allocate(size_t size) {
    size = (size + alignof(void*) - 1) & ~(alignof(void*) - 1);  // nodes hold pointers
    if (!m_next || static_cast<size_t>(m_blockEnd - m_next) < size) {
      if (!Grow(size)) return nullptr;
    }
    void* address = m_next;
    m_next += size;
    return address;
  }
  // Gives back everything allocated at and after `address`; a mark in an older block
  // releases the whole current block.
  void ReleaseTo(void* address) {
    char* mark = static_cast<char*>(address);
    m_next = mark >= m_blockStart && mark <= m_blockEnd ? mark : m_blockStart;
  }
  // Where the next allocation would start: a mark for ReleaseTo.
  void* Mark() const { return m_next; }

 private:
  bool Grow(size_t size);
  void EnterBlock(size_t index);

  size_t m_growthStep = kGrowthStep;
  HANDLE m_heap = nullptr;
  char* m_blockStart = nullptr;
  char* m_blockEnd = nullptr;
  char* m_next = nullptr;
  size_t m_blockSize = 0;
  // Every block in the order of first use, and the one in use.
  std::vector<Block> m_blocks;
  size_t m_blockIndex = 0;
};
