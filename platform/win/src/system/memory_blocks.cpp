// GlobalAlloc / LocalAlloc blocks: fixed blocks whose handle is their address.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "winbase.h"

namespace {

struct Blocks {
  std::mutex lock;
  std::unordered_map<void*, SIZE_T> sizes;
};

Blocks& TheBlocks() {
  static auto* blocks = new Blocks;
  return *blocks;
}

void* Allocate(UINT flags, SIZE_T size) {
  void* block = (flags & GMEM_ZEROINIT) ? std::calloc(1, size ? size : 1) : std::malloc(size ? size : 1);
  if (!block) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto& blocks = TheBlocks();
  std::lock_guard guard(blocks.lock);
  blocks.sizes[block] = size;
  return block;
}

// Null on success, the handle itself when it is not a live block.
void* Release(void* block) {
  if (!block) return nullptr;
  auto& blocks = TheBlocks();
  std::lock_guard guard(blocks.lock);
  if (!blocks.sizes.erase(block)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return block;
  }
  std::free(block);
  return nullptr;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T size) { return Allocate(flags, size); }
HLOCAL LocalAlloc(UINT flags, SIZE_T size) { return Allocate(flags, size); }
HGLOBAL GlobalFree(HGLOBAL memory) { return Release(memory); }
HLOCAL LocalFree(HLOCAL memory) { return Release(memory); }

LPVOID GlobalLock(HGLOBAL memory) {
  auto& blocks = TheBlocks();
  std::lock_guard guard(blocks.lock);
  if (!blocks.sizes.count(memory)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return memory;
}

BOOL GlobalUnlock(HGLOBAL) {
  SetLastError(ERROR_SUCCESS);  // fixed blocks keep no lock count: FALSE means "now unlocked"
  return FALSE;
}

SIZE_T GlobalSize(HGLOBAL memory) {
  auto& blocks = TheBlocks();
  std::lock_guard guard(blocks.lock);
  const auto it = blocks.sizes.find(memory);
  return it == blocks.sizes.end() ? 0 : it->second;
}
