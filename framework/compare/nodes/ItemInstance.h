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

// Whether the bytes after the type words are the same.
bool SameBodies(const ItemInstance& a, const ItemInstance& b);

// The first instance of the name (`previous` null) or the one after `previous`; the
// platform's 546 when there is none.
KRVSTATUS ReadItemInstance(NOTEHANDLE note, const CKRVString& name, const BLOCKID* previous, ItemInstance& out);
// The instance at a block.
KRVSTATUS ReadItemInstanceAt(NOTEHANDLE note, const BLOCKID& block, ItemInstance& out);
