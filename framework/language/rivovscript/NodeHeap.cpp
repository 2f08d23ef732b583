// The node heap on the operating system's private heaps.
#include "language/rivovscript/NodeHeap.h"

CHeapImplWin32::CHeapImplWin32() {
  m_heap = HeapCreate(HEAP_NO_SERIALIZE, kFirstBlock, 0);
  if (!m_heap) return;
  m_blockStart = static_cast<char*>(HeapAlloc(m_heap, HEAP_NO_SERIALIZE, kFirstBlock));
  if (!m_blockStart) return;
  m_next = m_blockStart;
  m_blockEnd = m_blockStart + kFirstBlock;
  m_blockSize = kFirstBlock;
}

CHeapImplWin32::~CHeapImplWin32() {
  if (m_heap) HeapDestroy(m_heap);
}

// Room for `size` more bytes: the current block grown in place, else a fresh block.
bool CHeapImplWin32::Grow(size_t size) {
  if (!m_heap) return false;
  if (m_blockStart) {
    const size_t grown = m_blockSize + m_growthStep;
    if (HeapReAlloc(m_heap, HEAP_NO_SERIALIZE | HEAP_REALLOC_IN_PLACE_ONLY, m_blockStart, grown)) {
      m_blockSize = grown;
      m_blockEnd = m_blockStart + grown;
      if (static_cast<size_t>(m_blockEnd - m_next) >= size) return true;
    }
  }
  const size_t fresh = size > m_growthStep ? size : m_growthStep;
  char* block = static_cast<char*>(HeapAlloc(m_heap, HEAP_NO_SERIALIZE, fresh));
  if (!block) return false;
  m_blockStart = m_next = block;
  m_blockEnd = block + fresh;
  m_blockSize = fresh;
  return true;
}
