// Memory blocks: owned byte vectors or borrowed spans behind memory handles.
#include "memory/memory_blocks.h"

#include <mutex>
#include <new>

#include "handles/handle_table.h"
#include "rivov/memory.h"
#include "rivov/status.h"

namespace rivov {
namespace {

struct Block {
  std::mutex lock;
  std::vector<uint8_t> owned;
  uint8_t* borrowed = nullptr;  // set for a borrowed block until its owner forgets it
  uint32_t borrowed_size = 0;
  bool is_borrowed = false;

  uint8_t* Data() { return is_borrowed ? borrowed : owned.data(); }
  uint32_t Size() const { return is_borrowed ? borrowed_size : static_cast<uint32_t>(owned.size()); }
};

HandleTable<Block>& Blocks() {
  static HandleTable<Block> table(HandleKind::kMemory);
  return table;
}

}  // namespace

DHANDLE BorrowBlock(void* data, uint32_t size) {
  auto block = std::make_shared<Block>();
  block->is_borrowed = true;
  block->borrowed = static_cast<uint8_t*>(data);
  block->borrowed_size = size;
  return Blocks().Add(std::move(block));
}

void ForgetBorrowed(DHANDLE handle) {
  std::shared_ptr<Block> block = Blocks().Get(handle);
  if (!block || !block->is_borrowed) return;
  Blocks().Remove(handle);
  std::lock_guard guard(block->lock);
  block->borrowed = nullptr;
  block->borrowed_size = 0;
}

DHANDLE AdoptBlock(std::vector<uint8_t> bytes) {
  auto block = std::make_shared<Block>();
  block->owned = std::move(bytes);
  return Blocks().Add(std::move(block));
}

}  // namespace rivov

using rivov::Block;
using rivov::Blocks;

RIVOV_API STATUS MemAlloc(uint16_t flags, uint32_t size, DHANDLE* out) {
  if (!out) return STATUS_ARGUMENT_INVALID;
  *out = NULLHANDLE;
  try {
    *out = rivov::AdoptBlock(std::vector<uint8_t>(size));
  } catch (const std::bad_alloc&) {
    return STATUS_OUT_OF_MEMORY;
  }
  return *out ? NOERROR : STATUS_OUT_OF_MEMORY;
}

// Pointers taken by earlier locks are no longer valid after a resize.
RIVOV_API STATUS MemRealloc(DHANDLE handle, uint32_t size) {
  std::shared_ptr<Block> block = Blocks().Get(handle);
  if (!block) return STATUS_INVALID_HANDLE;
  std::lock_guard guard(block->lock);
  if (block->is_borrowed) return STATUS_ARGUMENT_INVALID;
  try {
    block->owned.resize(size);
  } catch (const std::bad_alloc&) {
    return STATUS_OUT_OF_MEMORY;
  }
  return NOERROR;
}

RIVOV_API uint32_t MemSize(DHANDLE handle) {
  std::shared_ptr<Block> block = Blocks().Get(handle);
  if (!block) return 0;
  std::lock_guard guard(block->lock);
  return block->Size();
}

RIVOV_API void MemFree(DHANDLE handle) { Blocks().Remove(handle); }

RIVOV_API void* MemLock(DHANDLE handle) {
  std::shared_ptr<Block> block = Blocks().Get(handle);
  if (!block) return nullptr;
  std::lock_guard guard(block->lock);
  uint8_t* data = block->Data();
  if (block->is_borrowed && !data) return nullptr;
  // An empty owned block still locks to a valid, distinct address.
  static uint8_t empty_block;
  return data ? data : &empty_block;
}

// Blocks never move on their own, so unlocking has nothing to undo.
RIVOV_API void MemUnlock(DHANDLE handle) {}

RIVOV_API void* OSLockObject(DHANDLE handle) { return MemLock(handle); }
RIVOV_API void OSUnlockObject(DHANDLE handle) { MemUnlock(handle); }
RIVOV_API void OSMemFree(DHANDLE handle) { MemFree(handle); }
