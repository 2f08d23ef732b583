// The node heap on the operating system's private heaps, with one spare heap per thread.
#include "language/rivovscript/NodeHeap.h"

#include <utility>

namespace {

// The private heap and blocks the last heap destroyed on this thread left for the next.
struct SpareHeap {
  HANDLE heap = nullptr;
  std::vector<CHeapImplWin32::Block> blocks;
  ~SpareHeap() {
    if (heap) HeapDestroy(heap);
  }
};
thread_local SpareHeap t_spare;

}  // namespace

CHeapImplWin32::CHeapImplWin32() {
  if (t_spare.heap) {
    m_heap = std::exchange(t_spare.heap, nullptr);
    m_blocks = std::exchange(t_spare.blocks, {});
  } else {
    m_heap = HeapCreate(HEAP_NO_SERIALIZE, kFirstBlock, 0);
    if (!m_heap) return;
    auto* first = static_cast<char*>(HeapAlloc(m_heap, HEAP_NO_SERIALIZE, kFirstBlock));
    if (!first) return;
    m_blocks.push_back({first, kFirstBlock});
  }
  EnterBlock(0);
}

CHeapImplWin32::~CHeapImplWin32() {
  if (!m_heap) return;
  size_t bytes = 0;
  for (const Block& block : m_blocks) bytes += block.size;
  if (!t_spare.heap && !m_blocks.empty() && bytes <= kMaxSpareBytes) {
    t_spare.heap = m_heap;
    t_spare.blocks = std::move(m_blocks);
    return;
  }
  HeapDestroy(m_heap);
}

void CHeapImplWin32::EnterBlock(size_t index) {
  m_blockIndex = index;
  m_blockStart = m_next = m_blocks[index].start;
  m_blockSize = m_blocks[index].size;
  m_blockEnd = m_blockStart + m_blockSize;
}

// Room for `size` more bytes: the current block grown in place, else the next block kept
// from an earlier heap that holds them, else a fresh block.
bool CHeapImplWin32::Grow(size_t size) {
  if (!m_heap) return false;
  if (m_blockStart) {
    const size_t grown = m_blockSize + m_growthStep;
    if (HeapReAlloc(m_heap, HEAP_NO_SERIALIZE | HEAP_REALLOC_IN_PLACE_ONLY, m_blockStart, grown)) {
      m_blockSize = m_blocks[m_blockIndex].size = grown;
      m_blockEnd = m_blockStart + grown;
      if (static_cast<size_t>(m_blockEnd - m_next) >= size) return true;
    }
  }
  for (size_t index = m_blockStart ? m_blockIndex + 1 : 0; index < m_blocks.size(); ++index) {
    if (m_blocks[index].size >= size) {
      EnterBlock(index);
      return true;
    }
  }
  const size_t fresh = size > m_growthStep ? size : m_growthStep;
  auto* block = static_cast<char*>(HeapAlloc(m_heap, HEAP_NO_SERIALIZE, fresh));
  if (!block) return false;
  m_blocks.push_back({block, fresh});
  EnterBlock(m_blocks.size() - 1);
  return true;
}
