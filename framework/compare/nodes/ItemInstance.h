// One instance of an item of an open note, read out with its block, flags, type and value
// bytes (the type word first). The bytes are copied, so the note may change while they are
// used; a value is at most 64 KB.
#pragma once
#include <cstdint>
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// The width of the type word in front of every item value.
constexpr uint32_t ITEM_TYPE_WORD_SIZE = 2;

struct ItemInstance {
  BLOCKID block{};
  uint16_t flags = 0;
  uint16_t type = 0;
  std::vector<uint8_t> value;  // type word first

  // The bytes after the type word (none when the value is shorter than it).
  const uint8_t* Body() const { return value.size() > ITEM_TYPE_WORD_SIZE ? value.data() + ITEM_TYPE_WORD_SIZE : nullptr; }
  uint32_t BodyLength() const {
    return value.size() > ITEM_TYPE_WORD_SIZE ? static_cast<uint32_t>(value.size() - ITEM_TYPE_WORD_SIZE) : 0;
  }
};

// An instance's value read where the platform keeps it, locked while this lives: for
// large values that are only read (no copy). Empty when the value cannot be locked.
class LockedItemValue {
 public:
  LockedItemValue() = default;
  LockedItemValue(const LockedItemValue&) = delete;
  LockedItemValue& operator=(const LockedItemValue&) = delete;
  ~LockedItemValue();

  // Locks the value at a block; the platform's status of the query.
  KRVSTATUS Lock(NOTEHANDLE note, const BLOCKID& block, uint16_t* flags = nullptr, uint16_t* type = nullptr);
  // The value (type word first), never longer than the locked block.
  const uint8_t* Bytes() const { return m_bytes; }
  uint32_t Length() const { return m_length; }
  // The bytes after the type word (none when the value is shorter than it).
  const uint8_t* Body() const { return m_length > ITEM_TYPE_WORD_SIZE ? m_bytes + ITEM_TYPE_WORD_SIZE : nullptr; }
  uint32_t BodyLength() const { return m_length > ITEM_TYPE_WORD_SIZE ? m_length - ITEM_TYPE_WORD_SIZE : 0; }

 private:
  DHANDLE m_handle = NULLHANDLE;
  const uint8_t* m_bytes = nullptr;
  uint32_t m_length = 0;
};

// Whether the bytes after the type words are the same.
bool SameBodies(const ItemInstance& a, const ItemInstance& b);

// The first instance of the name (`previous` null) or the one after `previous`; the
// platform's 546 when there is none.
KRVSTATUS ReadItemInstance(NOTEHANDLE note, const CKRVString& name, const BLOCKID* previous, ItemInstance& out);
// The instance at a block.
KRVSTATUS ReadItemInstanceAt(NOTEHANDLE note, const BLOCKID& block, ItemInstance& out);
