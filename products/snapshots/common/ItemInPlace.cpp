/*
 * Replaces an item by appending its successor and then moving each later instance behind it. With
 * items A B C D and B replaced by N, the note goes through A B C D N, then A B D N C, then A B N C
 * D, and ends as A N C D. The list of instances is taken before the first append, so the new item
 * is never moved itself.
 */
#include "common/ItemInPlace.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/items/ItemInstances.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/status.h"

namespace {

// The bytes of the type word that begins every item value.
constexpr uint32_t TYPE_WORD_BYTES = 2;

bool SameBlock(const BLOCKID& a, const BLOCKID& b) { return a.pool == b.pool && a.block == b.block; }

// Item names are found without regard to the case of ASCII letters.
std::string NameKey(const char* name, uint16_t length) {
  // Adding 32 turns 'A' (65) into 'a' (97); other bytes stay as they are. "Body" and "BODY"
  // therefore share one key and count as instances of the same name.
  std::string key(name, length);
  std::transform(key.begin(), key.end(), key.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  return key;
}

STATUS CollectName(uint16_t, const char* name, uint16_t length, const void*, uint32_t, void* context) {
  static_cast<std::vector<std::string>*>(context)->emplace_back(name, length);
  return NOERROR;
}

// Every instance of the note, in note order: each name's instances are found one after the
// other as the scan meets them.
KRVSTATUS InstancesInOrder(NOTEHANDLE note, std::vector<BLOCKID>* blocks) {
  std::vector<std::string> names;
  if (STATUS status = ItemScan(note, CollectName, &names)) return status;
  // Holds the latest instance found for each name key. For scanned names A, B, A the lookups are
  // the first A, the first B, then the A after the first one, so the blocks come out in scan
  // order.
  std::map<std::string, BLOCKID> last;
  for (const std::string& name : names) {
    const auto length = static_cast<uint16_t>(name.size());
    const std::string key = NameKey(name.data(), length);
    const auto found = last.find(key);
    BLOCKID block{};
    const STATUS status =
        found == last.end() ? ItemInfo(note, name.data(), length, &block, nullptr, nullptr, nullptr)
                            : ItemInfoNext(note, found->second, name.data(), length, &block, nullptr, nullptr, nullptr);
    if (status) return status;
    last[key] = block;
    blocks->push_back(block);
  }
  return NOERROR;
}

}  // namespace

KRVSTATUS ReplaceItemInPlace(NOTEHANDLE note, BLOCKID item, const char* name, uint16_t flags) {
  std::vector<BLOCKID> blocks;
  if (KRVSTATUS status = InstancesInOrder(note, &blocks)) return status;
  const auto at = std::find_if(blocks.begin(), blocks.end(), [&](const BLOCKID& b) { return SameBlock(b, item); });
  if (at == blocks.end()) return STATUS_ITEM_BLOCK_INVALID;
  uint16_t type = 0;
  DHANDLE value = NULLHANDLE;
  uint32_t length = 0;
  if (STATUS status = ItemQuery(note, item, nullptr, 0, nullptr, nullptr, &type, &value, &length)) return status;
  if (length < TYPE_WORD_BYTES) return STATUS_VALUE_DAMAGED;
  const auto* bytes = static_cast<const uint8_t*>(MemLock(value));
  if (!bytes) return STATUS_INVALID_HANDLE;
  // The type word is skipped because ItemAppend takes the type separately. Copying the bytes lets
  // the value be unlocked before the note is changed.
  const std::vector<uint8_t> data(bytes + TYPE_WORD_BYTES, bytes + length);
  MemUnlock(value);
  if (STATUS status = ItemAppend(note, flags, name, ItemNameLength(name), type, data.data(),
                                 static_cast<uint32_t>(data.size())))
    return status;
  for (auto following = std::next(at); following != blocks.end(); ++following) {
    if (STATUS status = ItemCopy(note, *following)) return status;
    if (STATUS status = ItemDeleteByBlock(note, *following)) return status;
  }
  // The old item goes last, so a failure in any earlier step leaves it in the note.
  return ItemDeleteByBlock(note, item);
}
