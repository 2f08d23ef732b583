// The list calls: list memory blocks and raw list bytes, with or without a type word.
#include <cstring>

#include "rivov/memory.h"
#include "rivov/status.h"
#include "rivov/textlist.h"
#include "textlist/text_list.h"

namespace {

using rivov::ReadU16;

// Offers text lists to callers that hold them as memory handles or raw bytes; a nonzero prefix
// means a two-byte type word stands before the list. ListAllocate and ListEntryAdd prepare the new
// bytes in a vector and then copy them into the handle's block. ListEntryCount, ListEntryGet and
// ListSizeGet read in place and take no size, so they rely on counts and lengths that are already
// consistent, which ListCheck tests against a given size.
size_t PrefixBytes(int prefix) { return prefix ? 2 : 0; }

const uint8_t* ListStart(const void* list, int prefix) {
  return static_cast<const uint8_t*>(list) + PrefixBytes(prefix);
}


}  // namespace

RIVOV_API STATUS ListAllocate(uint16_t count, uint16_t text_size, int prefix, DHANDLE* out,
                              void** list, uint16_t* size) {
  if (!out) return STATUS_ARGUMENT_INVALID;
  // The vector starts zeroed, so every entry has length 0 and the list is valid at once: count 3
  // with a prefix takes 2 + 2 + 6 = 10 bytes.
  std::vector<uint8_t> bytes(PrefixBytes(prefix) + 2 + 2 * static_cast<size_t>(count));
  // Keeps the size within the 16-bit `size` result: a count of 32766 fits without a prefix (65534
  // bytes) but not with one (65536).
  if (bytes.size() > rivov::kTextListMaxBytes) return STATUS_LIST_FULL;
  if (prefix) bytes[0] = TYPE_TEXT_LIST & 0xFF, bytes[1] = TYPE_TEXT_LIST >> 8;
  bytes[PrefixBytes(prefix)] = static_cast<uint8_t>(count);
  bytes[PrefixBytes(prefix) + 1] = static_cast<uint8_t>(count >> 8);
  if (STATUS status = MemAlloc(0, static_cast<uint32_t>(bytes.size()), out)) return status;
  void* data = MemLock(*out);
  std::memcpy(data, bytes.data(), bytes.size());
  if (list) *list = data;
  if (size) *size = static_cast<uint16_t>(bytes.size());
  return NOERROR;
}

RIVOV_API STATUS ListEntryAdd(DHANDLE handle, int prefix, uint16_t* size, uint16_t index,
                              const char* text, uint16_t length) {
  const uint8_t* data = static_cast<const uint8_t*>(MemLock(handle));
  if (!data) return STATUS_INVALID_HANDLE;
  // Working on a copy leaves the caller's block untouched when the insertion is refused, and lets
  // `text` point into the same list.
  std::vector<uint8_t> block(data, data + MemSize(handle));
  const std::string_view entry(text ? text : "", text ? length : 0);
  if (STATUS status = rivov::InsertTextListEntry(&block, PrefixBytes(prefix), index, entry))
    return status;
  if (STATUS status = MemRealloc(handle, static_cast<uint32_t>(block.size()))) return status;
  // Locks again instead of reusing `data`, which was taken before the block was resized.
  std::memcpy(MemLock(handle), block.data(), block.size());
  if (size) *size = static_cast<uint16_t>(block.size());
  return NOERROR;
}

RIVOV_API STATUS ListCheck(const void* list, int prefix, uint32_t available) {
  // The prefix test must come before the subtraction below, which would wrap for 1 available byte
  // and a prefix of 2.
  if (!list || available < PrefixBytes(prefix)) return STATUS_LIST_DAMAGED;
  rivov::TextList read;
  return rivov::ReadTextList(ListStart(list, prefix), available - PrefixBytes(prefix), &read);
}

RIVOV_API uint16_t ListEntryCount(const void* list, int prefix) {
  return list ? ReadU16(ListStart(list, prefix)) : 0;
}

RIVOV_API STATUS ListEntryGet(const void* list, int prefix, uint16_t index, const char** text,
                              uint16_t* length) {
  if (!list) return STATUS_LIST_INDEX;
  const uint8_t* start = ListStart(list, prefix);
  const uint16_t count = ReadU16(start);
  if (index >= count) return STATUS_LIST_INDEX;
  size_t offset = 2 + 2 * static_cast<size_t>(count);
  // Entries have no stored offsets, so the lengths before `index` are summed: with lengths 3, 5, 2
  // and index 2, the offset is 8 + 3 + 5 = 16. The text returned points into the list and has no
  // closing NUL.
  for (uint16_t i = 0; i < index; ++i) offset += ReadU16(start + 2 + 2 * i);
  if (text) *text = reinterpret_cast<const char*>(start + offset);
  if (length) *length = ReadU16(start + 2 + 2 * index);
  return NOERROR;
}

RIVOV_API uint16_t ListSizeGet(const void* list, int prefix) {
  if (!list) return 0;
  const uint8_t* start = ListStart(list, prefix);
  const uint16_t count = ReadU16(start);
  // The size counts the type word too, unlike TextList's `size`.
  size_t size = PrefixBytes(prefix) + 2 + 2 * static_cast<size_t>(count);
  for (uint16_t i = 0; i < count; ++i) size += ReadU16(start + 2 + 2 * i);
  return static_cast<uint16_t>(size);
}
