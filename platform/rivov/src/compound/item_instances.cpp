// Item instances through ItemInfo / ItemInfoNext.
#include "compound/item_instances.h"

#include "bytes/little_endian.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/records.h"
#include "rivov/status.h"

namespace rivov {
namespace {

// Calls `visit(block, value, length)` for every instance of `name`; 546 when none.
template <class Visit>
STATUS ForEachInstance(NOTEHANDLE note, const std::string& name, Visit visit) {
  const auto name_length = static_cast<uint16_t>(name.size());
  BLOCKID block;
  DHANDLE value = NULLHANDLE;
  uint32_t length = 0;
  // A failure of this first look-up is returned as it is, which is how callers learn that the item
  // does not exist.
  STATUS status = ItemInfo(note, name.data(), name_length, &block, nullptr, &value, &length);
  if (status) return status;
  while (status == NOERROR) {
    if (STATUS failed = visit(block, value, length)) return failed;
    // A copy, since the same call writes the next instance's block into `block`.
    const BLOCKID previous = block;
    status = ItemInfoNext(note, previous, name.data(), name_length, &block, nullptr, &value, &length);
  }
  // Running out of instances after at least one visit is the normal end; other failures are passed
  // on.
  return ERR(status) == STATUS_ITEM_NOT_FOUND ? NOERROR : status;
}

}  // namespace

STATUS ReadJoinedRecords(NOTEHANDLE note, const std::string& name, std::vector<uint8_t>* records) {
  records->clear();
  return ForEachInstance(note, name, [&](BLOCKID, DHANDLE value, uint32_t length) -> STATUS {
    const auto* bytes = static_cast<const uint8_t*>(MemLock(value));
    if (bytes == nullptr) return STATUS_INVALID_HANDLE;
    const bool composite = length >= 2 && ReadU16(bytes) == TYPE_COMPOSITE;
    // Skips the type word. A value that holds nothing else adds no bytes but still counts as
    // composite.
    if (composite && length > 2) records->insert(records->end(), bytes + 2, bytes + length);
    MemUnlock(value);
    // The joined length is even before each instance, so this pads exactly the odd ones: a 7-byte
    // value gives 5 record bytes and one zero.
    if (records->size() & 1) records->push_back(0);
    return composite ? NOERROR : STATUS_VALUE_NOT_COMPOSITE;
  });
}

std::vector<BLOCKID> InstanceBlocks(NOTEHANDLE note, const std::string& name) {
  std::vector<BLOCKID> blocks;
  // The status is not looked at: a missing item gives an empty list, and a walk that fails midway
  // gives the blocks found so far.
  ForEachInstance(note, name, [&](BLOCKID block, DHANDLE, uint32_t) -> STATUS {
    blocks.push_back(block);
    return NOERROR;
  });
  return blocks;
}

// Works from a list collected beforehand, because ForEachInstance needs the previous block to find
// the next one and could not go on from a deleted instance.
STATUS DeleteInstances(NOTEHANDLE note, const std::vector<BLOCKID>& blocks) {
  STATUS first = NOERROR;
  for (const BLOCKID& block : blocks) {
    const STATUS status = ItemDeleteByBlock(note, block);
    if (first == NOERROR) first = status;
  }
  return first;
}

}  // namespace rivov
