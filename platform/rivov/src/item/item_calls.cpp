// Finding, walking, appending, deleting and copying item instances of an open note.
#include <cstring>

#include "item/item_access.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/status.h"
#include "rivov/textlist.h"
#include "runtime/text_out.h"

namespace {

using namespace rivov;

// Each output is optional, and the value is lent only when asked for. `value_length` counts the
// type word as well, so a number item reports 10 bytes. When lending fails, the other outputs have
// already been set.
STATUS Report(OpenNote& note, ItemInstance& item, BLOCKID* block, uint16_t* type, DHANDLE* value,
              uint32_t* value_length) {
  if (block) *block = BlockOf(note, item);
  if (type) *type = item.type();
  if (value_length) *value_length = static_cast<uint32_t>(item.value.size());
  if (value) {
    *value = note.LendValue(item);
    if (!*value) return STATUS_OUT_OF_MEMORY;
  }
  return NOERROR;
}

// The instance a block names inside `note`.
STATUS InstanceOf(const OpenNote& note, BLOCKID block, ItemInstance** item, size_t* position = nullptr) {
  // A block number has meaning only within its own note, so a block from another note is refused
  // before the lookup. A block that FindBlock does not know gives the same status.
  if (block.pool != note.handle) return STATUS_ITEM_BLOCK_INVALID;
  *item = note.FindBlock(block.block, position);
  return *item ? NOERROR : STATUS_ITEM_BLOCK_INVALID;
}

}  // namespace

RIVOV_API STATUS ItemInfo(NOTEHANDLE handle, const char* name, uint16_t name_length, BLOCKID* item, uint16_t* type,
                          DHANDLE* value, uint32_t* value_length) {
  LockedNote locked;
  if (STATUS status = LockNote(handle, &locked)) return status;
  ItemInstance* found = locked->Find(ItemName(name, name_length));
  if (!found) return STATUS_ITEM_NOT_FOUND;
  return Report(*locked, *found, item, type, value, value_length);
}

RIVOV_API STATUS ItemInfoNext(NOTEHANDLE handle, BLOCKID previous, const char* name, uint16_t name_length,
                              BLOCKID* item, uint16_t* type, DHANDLE* value, uint32_t* value_length) {
  LockedNote locked;
  if (STATUS status = LockNote(handle, &locked)) return status;
  ItemInstance* before = nullptr;
  size_t position = 0;
  // The previous instance must still be in the note, since its position is where the search
  // resumes. Deleting it before asking for the next one ends the walk with
  // STATUS_ITEM_BLOCK_INVALID.
  if (STATUS status = InstanceOf(*locked, previous, &before, &position)) return status;
  // Starting one past the previous position keeps the same instance from being found again. If it
  // sits at position 3, the search begins at 4.
  ItemInstance* found = locked->Find(ItemName(name, name_length), position + 1);
  if (!found) return STATUS_ITEM_NOT_FOUND;
  return Report(*locked, *found, item, type, value, value_length);
}

RIVOV_API STATUS ItemQuery(NOTEHANDLE handle, BLOCKID block, char* name, uint16_t name_size, uint16_t* name_length,
                           uint16_t* item_flags, uint16_t* type, DHANDLE* value, uint32_t* value_length) {
  LockedNote locked;
  if (STATUS status = LockNote(handle, &locked)) return status;
  ItemInstance* item = nullptr;
  if (STATUS status = InstanceOf(*locked, block, &item)) return status;
  CopyTextOut(item->name, name, name_size);
  // This is the full length of the stored name, whatever `name_size` allows to be copied, so a
  // caller can compare the two.
  if (name_length) *name_length = static_cast<uint16_t>(item->name.size());
  if (item_flags) *item_flags = item->flags;
  return Report(*locked, *item, nullptr, type, value, value_length);
}

RIVOV_API STATUS ItemScan(NOTEHANDLE handle, ITEMSCANPROC callback, void* context) {
  if (!callback) return STATUS_ARGUMENT_INVALID;
  LockedNote locked;
  if (STATUS status = LockNote(handle, &locked)) return status;
  // Indexes are re-read each step, so a callback that edits the note ends the walk safely.
  const auto& items = locked->items();
  for (size_t i = 0; i < items.size(); ++i) {
    const ItemInstance& item = *items[i];
    // The callback runs with the note locked and gets pointers straight into the item, so it must
    // copy what it wants to keep. The value starts with its type word. Any status other than zero
    // stops the walk and becomes the result.
    STATUS status = callback(item.flags, item.name.data(), static_cast<uint16_t>(item.name.size()), item.value.data(),
                             static_cast<uint32_t>(item.value.size()), context);
    if (status) return status;
  }
  return NOERROR;
}

// The name is checked and the value built before the note is locked, so bad arguments leave the
// note as it was. Instances that already have this name are not removed; the setters that replace
// them erase first.
RIVOV_API STATUS ItemAppend(NOTEHANDLE handle, uint16_t item_flags, const char* name, uint16_t name_length,
                            uint16_t type, const void* value, uint32_t value_length) {
  std::string_view item_name = ItemName(name, name_length);
  if (STATUS status = CheckItemName(item_name)) return status;
  std::vector<uint8_t> bytes;
  if (STATUS status = MakeValue(type, value, value_length, &bytes)) return status;
  LockedNote locked;
  if (STATUS status = LockNote(handle, &locked)) return status;
  locked->Append(item_name, item_flags, std::move(bytes));
  return NOERROR;
}

// Takes over `list`: once it could be locked, it is freed whether or not the append succeeds, and
// the caller must not use it again. If it cannot be locked, nothing is freed.
RIVOV_API STATUS ItemAppendFromHandle(NOTEHANDLE handle, uint16_t item_flags, const char* name, uint16_t name_length,
                                      DHANDLE list) {
  const void* bytes = MemLock(list);
  if (!bytes) return STATUS_INVALID_HANDLE;
  // The list is checked against the real size of its block before ListSizeGet works out a length
  // from the list's own contents.
  STATUS status = ListCheck(bytes, LIST_NO_PREFIX, MemSize(list));
  if (!status) status = ItemAppend(handle, item_flags, name, name_length, TYPE_TEXT_LIST, bytes,
                                   ListSizeGet(bytes, LIST_NO_PREFIX));
  // ItemAppend has built its own copy of the bytes by now, so the block can be unlocked and then
  // freed.
  MemUnlock(list);
  MemFree(list);
  return status;
}

RIVOV_API STATUS ItemDelete(NOTEHANDLE handle, const char* name, uint16_t name_length) {
  LockedNote locked;
  if (STATUS status = LockNote(handle, &locked)) return status;
  // Removes every instance of the name under one lock. A name with no instance is reported as an
  // error, so callers that only want it gone must accept STATUS_ITEM_NOT_FOUND.
  return locked->EraseAll(ItemName(name, name_length)) ? NOERROR : STATUS_ITEM_NOT_FOUND;
}

RIVOV_API STATUS ItemDeleteByBlock(NOTEHANDLE handle, BLOCKID block) {
  LockedNote locked;
  if (STATUS status = LockNote(handle, &locked)) return status;
  ItemInstance* item = nullptr;
  size_t position = 0;
  if (STATUS status = InstanceOf(*locked, block, &item, &position)) return status;
  locked->Erase(position);
  return NOERROR;
}

// The source is copied into locals and unlocked before the target is locked. Holding both at once
// could deadlock two threads copying between the same notes in opposite directions.
RIVOV_API STATUS ItemCopy(NOTEHANDLE handle, BLOCKID block) {
  std::string name;
  uint16_t flags = 0;
  std::vector<uint8_t> value;
  {
    LockedNote source;
    // The source note is known only through the block, so a failure to lock it is reported as an
    // invalid block. A bad target handle gives LockNote's own status.
    if (LockNote(block.pool, &source)) return STATUS_ITEM_BLOCK_INVALID;
    ItemInstance* item = nullptr;
    if (STATUS status = InstanceOf(*source, block, &item)) return status;
    name = item->name;
    flags = item->flags;
    // A copy is needed because the source lock ends with this scope, after which `item` may no
    // longer point at a live instance.
    value = item->value;
  }
  LockedNote target;
  if (STATUS status = LockNote(handle, &target)) return status;
  target->Append(name, flags, std::move(value));
  return NOERROR;
}
