// Item instances are walked by block: a block id stays valid while the note is open, so
// the instances of a name are collected first and worked on afterwards, and the items a
// rename appends are never walked again (item names match without regard to case).
#include "core/items/ItemInstances.h"

#include <algorithm>
#include <vector>

#include "core/string/LmbcsText.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/status.h"

namespace {

// The name buffer ItemQuery fills while a rename reads an instance.
constexpr uint16_t ITEM_QUERY_NAME_SIZE = 511;

// The blocks of every item of the name in note order. Answers the status that ended the
// walk: STATUS_ITEM_NOT_FOUND when it ran to the end, that of ItemInfo when there is no
// such item at all.
KRVSTATUS CollectBlocks(NOTEHANDLE note, const char* name, std::vector<BLOCKID>& blocks) {
  const uint16_t length = ItemNameLength(name);
  BLOCKID block{};
  KRVSTATUS status = ItemInfo(note, name, length, &block, nullptr, nullptr, nullptr);
  while (status == NOERROR) {
    blocks.push_back(block);
    status = ItemInfoNext(note, block, name, length, &block, nullptr, nullptr, nullptr);
  }
  return status;
}

bool SameBlock(const BLOCKID& a, const BLOCKID& b) { return a.pool == b.pool && a.block == b.block; }

// Appends one instance again under `newName`.
KRVSTATUS AppendRenamed(NOTEHANDLE note, BLOCKID block, const char* newName, ItemAppendCall append) {
  char name[ITEM_QUERY_NAME_SIZE] = {};
  uint16_t nameLength = 0, flags = 0, type = 0;
  DHANDLE value = NULLHANDLE;
  uint32_t valueLength = 0;
  KRVSTATUS status = ItemQuery(note, block, name, sizeof name, &nameLength, &flags, &type, &value, &valueLength);
  if (status != NOERROR) return status;
  const auto* bytes = static_cast<const uint8_t*>(MemLock(value));
  if (!bytes) return STATUS_INVALID_HANDLE;
  if (valueLength < sizeof(uint16_t) || valueLength > MemSize(value))
    status = STATUS_VALUE_DAMAGED;
  else
    status = append(note, flags, newName, ItemNameLength(newName), type, bytes + sizeof(uint16_t),
                    valueLength - sizeof(uint16_t));
  MemUnlock(value);
  return status;
}

// Deletes the items of `name` that are not among `kept`.
void DeleteNewBlocks(NOTEHANDLE note, const char* name, const std::vector<BLOCKID>& kept) {
  std::vector<BLOCKID> now;
  CollectBlocks(note, name, now);
  for (const BLOCKID& block : now) {
    const bool old = std::any_of(kept.begin(), kept.end(), [&](const BLOCKID& k) { return SameBlock(k, block); });
    if (!old) ItemDeleteByBlock(note, block);
  }
}

}  // namespace

KRVSTATUS DeleteItemAll(NOTEHANDLE note, const char* itemName) {
  const uint16_t length = ItemNameLength(itemName);
  while (ItemInfo(note, itemName, length, nullptr, nullptr, nullptr, nullptr) == NOERROR) {
    KRVSTATUS status = ItemDelete(note, itemName, length);
    if (status != NOERROR) return status;
  }
  return NOERROR;
}

KRVSTATUS CopyItemAll(NOTEHANDLE source, NOTEHANDLE target, const char* itemName) {
  std::vector<BLOCKID> blocks;
  KRVSTATUS status = CollectBlocks(source, itemName, blocks);
  if (ERR(status) != STATUS_ITEM_NOT_FOUND) return status;
  for (const BLOCKID& block : blocks)
    if (KRVSTATUS copied = ItemCopy(target, block)) return copied;
  return NOERROR;
}

KRVSTATUS RenameItemWith(NOTEHANDLE note, const char* oldName, const char* newName, ItemAppendCall append) {
  if (CompareText(oldName, ItemNameLength(oldName), newName, ItemNameLength(newName), COMPARE_TEXT_EXACT) == 0)
    return NOERROR;
  std::vector<BLOCKID> oldBlocks;
  KRVSTATUS status = CollectBlocks(note, oldName, oldBlocks);
  if (oldBlocks.empty() || ERR(status) != STATUS_ITEM_NOT_FOUND) return status;
  // Items that already carry the new name survive a failed rename untouched.
  std::vector<BLOCKID> existing;
  CollectBlocks(note, newName, existing);
  for (const BLOCKID& block : oldBlocks) {
    status = AppendRenamed(note, block, newName, append);
    if (status != NOERROR) {
      DeleteNewBlocks(note, newName, existing);
      return status;
    }
  }
  for (const BLOCKID& block : oldBlocks) ItemDeleteByBlock(note, block);
  return NOERROR;
}

KRVSTATUS RenameItem(NOTEHANDLE note, const char* oldName, const char* newName) {
  return RenameItemWith(note, oldName, newName, ItemAppend);
}
