// Result blocks: written whole, read back only after their length has been checked.
#include "core/entry/ProductResult.h"

#include <algorithm>
#include <cstring>

#include "rivov/memory.h"
#include "rivov/status.h"
#include "rivov/textlist.h"

namespace {

// Packs one text into a memory block as a one-entry text list and unpacks it again. MakeTextResult
// writes the header, text and NUL and passes the handle on; TakeTextResult has ReadFirstEntry
// check the locked block, then frees it whether or not the check succeeded.
void PutWord(uint8_t* at, uint16_t value) {
  // Low byte first: 0x1234 is stored as 34 12, the order GetWord reads.
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

uint16_t GetWord(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

// The first entry of a locked block of `length` bytes, or STATUS_LIST_DAMAGED.
KRVSTATUS ReadFirstEntry(const uint8_t* block, uint32_t length, CKRVString* text) {
  // The length test precedes GetWord, so a block too short for its header is not read.
  if (!block || length < RESULT_TEXT_OFFSET || GetWord(block) != TYPE_TEXT_LIST) return STATUS_LIST_DAMAGED;
  if (ListCheck(block, LIST_TYPE_PREFIX, length) != 0 || ListEntryCount(block, LIST_TYPE_PREFIX) == 0)
    return STATUS_LIST_DAMAGED;
  const char* entry = nullptr;
  uint16_t entryLength = 0;
  if (ListEntryGet(block, LIST_TYPE_PREFIX, 0, &entry, &entryLength) != 0) return STATUS_LIST_DAMAGED;
  text->Assign(entry, entryLength);
  return 0;
}

}  // namespace

KRVSTATUS MakeTextResult(const char* text, ProductResult* result) {
  const size_t length = text ? std::strlen(text) : 0;
  // The entry length is a 16-bit word; a longer text would be recorded with a wrapped length.
  if (length > UINT16_MAX) return STATUS_ARGUMENT_INVALID;
  DHANDLE handle = NULLHANDLE;
  // For "abc" this is 3 + 7 = 10 bytes: header at 0 to 5, text at 6 to 8, NUL at 9.
  const uint32_t size = static_cast<uint32_t>(length) + RESULT_OVERHEAD_BYTES;
  if (STATUS status = MemAlloc(MEM_HANDED_TO_CALLER, size, &handle)) return status;
  auto* block = static_cast<uint8_t*>(MemLock(handle));
  PutWord(block, TYPE_TEXT_LIST);
  PutWord(block + 2, 1);
  PutWord(block + 4, static_cast<uint16_t>(length));
  if (length) std::memcpy(block + RESULT_TEXT_OFFSET, text, length);
  block[RESULT_TEXT_OFFSET + length] = 0;
  MemUnlock(handle);
  result->handle = handle;
  result->length = size;
  return 0;
}

KRVSTATUS TakeTextResult(ProductResult* result, CKRVString* text) {
  text->AssignCString("");
  if (!result->handle) return 0;
  const auto* block = static_cast<const uint8_t*>(MemLock(result->handle));
  // The smaller of the two lengths keeps the checks inside the block when the stated length is too
  // large.
  const uint32_t length = std::min(result->length, MemSize(result->handle));
  const KRVSTATUS status = ReadFirstEntry(block, length, text);
  MemUnlock(result->handle);
  MemFree(result->handle);
  *result = ProductResult{};
  return status;
}
