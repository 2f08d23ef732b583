// Memory blocks of the platform: movable blocks named by handles, locked to reach their
// bytes. Item values, lists, formula results and ACLs all travel in such blocks.
#pragma once
#include "types.h"

// MemAlloc flags. The platform treats them alike; they tell who frees the block.
#define MEM_SCRATCH 0x0000
#define MEM_SHARED 0x4000
#define MEM_HANDED_TO_CALLER 0x8000

// Blocks: allocate (zero-filled; 263 when memory runs out), resize, size, free.
RIVOV_API STATUS MemAlloc(uint16_t flags, uint32_t size, DHANDLE* out);
RIVOV_API STATUS MemRealloc(DHANDLE handle, uint32_t size);
RIVOV_API uint32_t MemSize(DHANDLE handle);
RIVOV_API void MemFree(DHANDLE handle);

// Locking: the block's bytes (writable), or NULL for a handle that is not a live block.
// A block moves only when resized.
RIVOV_API void* MemLock(DHANDLE handle);
RIVOV_API void MemUnlock(DHANDLE handle);

// The same calls under their other names.
RIVOV_API void* OSLockObject(DHANDLE handle);
RIVOV_API void OSUnlockObject(DHANDLE handle);
RIVOV_API void OSMemFree(DHANDLE handle);
