// HeapCreate and its blocks: each heap tracks its blocks and the bytes they hold.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <unordered_map>

#include "heapapi.h"

namespace {

// Serves allocations from separate heaps on top of malloc, adding an optional size limit and a
// record of each live block. A handle is the address of its Heap, and the calls that take one
// first look it up in the shared set of live heaps. Allocation, resizing, freeing and size queries
// then hold that heap's own lock while they use its block table and byte count. Destroying a heap
// also frees the blocks still in it.
struct Heap {
  std::mutex lock;
  SIZE_T maximum;  // 0: no limit
  // Sum of the requested sizes in blocks; every change to the table must adjust it too.
  SIZE_T used = 0;
  std::unordered_map<void*, SIZE_T> blocks;
};

struct Heaps {
  std::mutex lock;
  std::set<Heap*> live;
};

Heaps& TheHeaps() {
  static auto* heaps = new Heaps;
  return *heaps;
}

// The handle is only compared with the live set, not dereferenced, so a stale or foreign value
// yields null. The set's lock is released on return, so it does not keep the heap alive
// afterwards.
Heap* Find(HANDLE handle) {
  auto& heaps = TheHeaps();
  std::lock_guard guard(heaps.lock);
  auto* heap = static_cast<Heap*>(handle);
  return heaps.live.count(heap) ? heap : nullptr;
}

// With a maximum of 100 and 70 used, 30 more bytes fit and 31 do not.
bool Fits(const Heap& heap, SIZE_T extra) { return heap.maximum == 0 || heap.used + extra <= heap.maximum; }

LPVOID Fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

}  // namespace

HANDLE HeapCreate(DWORD, SIZE_T, SIZE_T maximumSize) {
  auto* heap = new Heap;
  heap->maximum = maximumSize;
  auto& heaps = TheHeaps();
  std::lock_guard guard(heaps.lock);
  heaps.live.insert(heap);
  return heap;
}

HANDLE GetProcessHeap(void) {
  static HANDLE process = HeapCreate(0, 0, 0);
  return process;
}

BOOL HeapDestroy(HANDLE handle) {
  Heap* heap = Find(handle);
  if (!heap || handle == GetProcessHeap()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  {
    // The heap leaves the set before its memory goes, so later lookups reject the handle.
    auto& heaps = TheHeaps();
    std::lock_guard guard(heaps.lock);
    heaps.live.erase(heap);
  }
  for (auto& [block, size] : heap->blocks) std::free(block);
  delete heap;
  return TRUE;
}

LPVOID HeapAlloc(HANDLE handle, DWORD flags, SIZE_T size) {
  Heap* heap = Find(handle);
  if (!heap) return Fail(ERROR_INVALID_HANDLE);
  std::lock_guard guard(heap->lock);
  if (!Fits(*heap, size)) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  // A request for 0 bytes still allocates 1, so success gives a non-null address, while the table
  // records 0.
  void* block = (flags & HEAP_ZERO_MEMORY) ? std::calloc(1, size ? size : 1) : std::malloc(size ? size : 1);
  if (!block) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  heap->blocks[block] = size;
  heap->used += size;
  return block;
}

LPVOID HeapReAlloc(HANDLE handle, DWORD flags, LPVOID block, SIZE_T size) {
  Heap* heap = Find(handle);
  if (!heap) return Fail(ERROR_INVALID_HANDLE);
  std::lock_guard guard(heap->lock);
  const auto it = heap->blocks.find(block);
  if (it == heap->blocks.end()) return Fail(ERROR_INVALID_PARAMETER);
  const SIZE_T old = it->second;
  if (size <= old) {  // shrinking keeps the block where it is
    // Shrinking from 100 to 40 lowers used by 60.
    heap->used -= old - size;
    it->second = size;
    return block;
  }
  if (flags & HEAP_REALLOC_IN_PLACE_ONLY) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  if (!Fits(*heap, size - old)) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  void* moved = std::realloc(block, size);
  // A failed realloc leaves the old block valid, and the table still describes it.
  if (!moved) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  // Only the bytes past the old recorded size are cleared; the earlier content is kept.
  if (flags & HEAP_ZERO_MEMORY) std::memset(static_cast<char*>(moved) + old, 0, size - old);
  // Erase before inserting: realloc may return the same address, and erasing afterwards would drop
  // the new entry.
  heap->blocks.erase(it);
  heap->blocks[moved] = size;
  heap->used += size - old;
  return moved;
}

BOOL HeapFree(HANDLE handle, DWORD, LPVOID block) {
  if (!block) return TRUE;
  Heap* heap = Find(handle);
  if (!heap) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard guard(heap->lock);
  const auto it = heap->blocks.find(block);
  if (it == heap->blocks.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  heap->used -= it->second;
  heap->blocks.erase(it);
  std::free(block);
  return TRUE;
}

SIZE_T HeapSize(HANDLE handle, DWORD, LPCVOID block) {
  Heap* heap = Find(handle);
  // Failure is -1 because 0 is the valid size of an empty block.
  if (!heap) return static_cast<SIZE_T>(-1);
  std::lock_guard guard(heap->lock);
  const auto it = heap->blocks.find(const_cast<LPVOID>(block));
  return it == heap->blocks.end() ? static_cast<SIZE_T>(-1) : it->second;
}
