// The platform's own access to memory blocks: handles on memory another object owns
// (an item value inside an open note) and blocks made from bytes already built.
#pragma once
#include <cstdint>
#include <vector>

#include "rivov/types.h"

namespace rivov {

// A handle on `size` bytes at `data`, which stay owned by the caller: lockable and
// writable like any block; MemFree only drops the handle. 0 when no handle is left.
DHANDLE BorrowBlock(void* data, uint32_t size);

// The owner of borrowed memory withdraws it (e.g. when the note closes): the handle
// stops locking; later MemFree of it does nothing.
void ForgetBorrowed(DHANDLE handle);

// A block that takes over `bytes`; 0 when no handle is left.
DHANDLE AdoptBlock(std::vector<uint8_t> bytes);

}  // namespace rivov
