/*
 * Holds the items of an open note in memory and ties them to the memory handles lent on their
 * values. Before a value is erased, replaced or destroyed with its note, its lent handle is
 * forgotten, because the handle refers to the value's own bytes. The constructor fills the list
 * through Append, and ToStored copies it out again for a save. AddNote puts a note into one
 * process-wide handle table, through which the lookup functions then reach it.
 */
#include "note/open_note.h"

#include <strings.h>

#include "attach/object_cleanup.h"
#include "attach/object_reference.h"
#include "handles/handle_table.h"
#include "memory/memory_blocks.h"
#include "rivov/idtable.h"
#include "rivov/memory.h"
#include "rivov/status.h"

namespace rivov {

// Comparing the sizes first rules out a mere prefix match and keeps strncasecmp within both views,
// which need not be null-terminated.
bool SameItemName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The object ids are collected in the initializer list, while the stored values are still whole;
// the body then moves those values out.
OpenNote::OpenNote(DBHANDLE db_handle, StoredNote stored)
    : db(db_handle), header(stored.header), stored_objects(ObjectsNamedBy(stored.items)) {
  items_.reserve(stored.items.size());
  for (StoredItem& item : stored.items) Append(item.name, item.flags, std::move(item.value));
}

OpenNote::~OpenNote() {
  for (const auto& item : items_) {
    if (item->lent) ForgetBorrowed(item->lent);
  }
  if (responses) IdTableDestroy(responses);
}

// The search includes `start` itself, so to continue after a hit a caller passes its position plus
// one.
ItemInstance* OpenNote::Find(std::string_view name, size_t start, size_t* position) const {
  for (size_t i = start; i < items_.size(); ++i) {
    if (SameItemName(items_[i]->name, name)) {
      if (position) *position = i;
      return items_[i].get();
    }
  }
  return nullptr;
}

ItemInstance* OpenNote::FindBlock(uint16_t block, size_t* position) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->block == block) {
      if (position) *position = i;
      return items_[i].get();
    }
  }
  return nullptr;
}

uint16_t OpenNote::NextBlock() {
  // Block numbers run 1..65535; after a wrap the next free one is taken.
  for (;;) {
    // The counter starts at 0, so the first item gets 1, and 0xFFFF is followed by 1; 0 is never
    // given out.
    next_block_ = next_block_ == 0xFFFF ? 1 : next_block_ + 1;
    if (!FindBlock(next_block_)) return next_block_;
  }
}

// Each instance has its own allocation, so the returned reference stays valid when the list grows
// or other items are erased.
ItemInstance& OpenNote::Append(std::string_view name, uint16_t flags, std::vector<uint8_t> value) {
  auto item = std::make_unique<ItemInstance>();
  item->name = std::string(name);
  item->flags = flags;
  item->value = std::move(value);
  item->block = NextBlock();
  items_.push_back(std::move(item));
  return *items_.back();
}

void OpenNote::Erase(size_t position) {
  if (items_[position]->lent) ForgetBorrowed(items_[position]->lent);
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position));
}

size_t OpenNote::EraseAll(std::string_view name) {
  size_t erased = 0;
  // Going backwards means an erase shifts only positions already checked: after removing position
  // 2 of 4, the old item 3 sits at 2 and needs no second look.
  for (size_t i = items_.size(); i-- > 0;) {
    if (SameItemName(items_[i]->name, name)) {
      Erase(i);
      ++erased;
    }
  }
  return erased;
}

DHANDLE OpenNote::LendValue(ItemInstance& item) {
  // Reuse the last handle unless its holder freed it.
  if (item.lent && MemSize(item.lent) == item.value.size()) return item.lent;
  if (item.lent) ForgetBorrowed(item.lent);
  item.lent = BorrowBlock(item.value.data(), static_cast<uint32_t>(item.value.size()));
  return item.lent;
}

void OpenNote::ReplaceValue(ItemInstance& item, std::vector<uint8_t> value) {
  if (item.lent) ForgetBorrowed(item.lent);
  item.lent = NULLHANDLE;
  item.value = std::move(value);
}

// Values are copied, so a save can rewrite object ids in the result without touching the open
// note.
StoredNote OpenNote::ToStored() const {
  StoredNote stored;
  stored.header = header;
  stored.items.reserve(items_.size());
  for (const auto& item : items_) stored.items.push_back(StoredItem{item->name, item->flags, item->value});
  return stored;
}

namespace {
HandleTable<OpenNote>& Handles() {
  static HandleTable<OpenNote> table(HandleKind::kNote);
  return table;
}
}  // namespace

NOTEHANDLE AddNote(std::shared_ptr<OpenNote> note) {
  // The raw pointer is taken first because the move leaves `note` empty, and the handle is known
  // only after registration.
  OpenNote* raw = note.get();
  NOTEHANDLE handle = Handles().Add(std::move(note));
  raw->handle = handle;
  return handle;
}

std::shared_ptr<OpenNote> FindNote(NOTEHANDLE handle) { return Handles().Get(handle); }

std::shared_ptr<OpenNote> RemoveNote(NOTEHANDLE handle) { return Handles().Remove(handle); }

STATUS LockNote(NOTEHANDLE handle, LockedNote* locked) {
  *locked = Handles().Lock(handle);
  return *locked ? NOERROR : STATUS_INVALID_HANDLE;
}

}  // namespace rivov
