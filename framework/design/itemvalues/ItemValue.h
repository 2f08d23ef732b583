// CKRVItemValue: the in-memory value of one note item, of a class chosen by the item's data
// type. A value offers the texts and formulas inside it to a caller's callback while writing
// a rewritten copy into a buffer, and writes itself back into a note as item instances.
#pragma once
#include <cstdint>

#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageTable.h"
#include "richtext/rewrite/TextRewrite.h"
#include "rivov/status.h"
#include "rivov/types.h"

// How an item is read into a value (ItemReadFlags); callers pass these bits.
enum ItemReadFlags : uint16_t {
  ITEM_READ_RAW = 0x01,                 // always a plain CKRVItemBinary
  ITEM_READ_AS_LSTEXT = 0x02,           // text and text lists as RivovScript source
  ITEM_READ_TEXT_AS_LSOBJECT = 0x04,    // text as a value that is never rewritten
  ITEM_READ_PLACEHOLDER = 0x08,         // repeated or unknown items stand as their type only
  ITEM_READ_FIRST_INSTANCE = 0x10,      // only the addressed instance; the cursor deletes by block
};

// The largest piece of rewritten value bytes one item instance receives (the fixed
// configuration of the grow buffer); stored items depend on it.
constexpr uint16_t ITEM_PIECE_MAX = 65404;

class CKRVGrowBuffer;
class CKRVLocationPath;

class CKRVItemValue {
 public:
  virtual ~CKRVItemValue() = default;

  // Appends the rewritten value (without its type word) to `out`. `state` points at a
  // pointer that is null on the first call; a value that needs further calls leaves its
  // own state object there and answers 0, and frees it on its last piece or on failure.
  // MSG_ITEM_UNCHANGED: unchanged, write nothing back; MSG_REMOVE_ITEM: remove the item.
  virtual KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                            void* userData, void** state) = 0;
  // Appends the value to an open note as one or more items of the name; existing items of
  // the name stay.
  virtual KRVSTATUS WriteToNote(NOTEHANDLE note, const char* itemName, uint16_t itemFlags) = 0;
  virtual uint16_t GetItemType() const = 0;
};

// ItemAppend for a NUL-terminated item name.
KRVSTATUS AppendItem(NOTEHANDLE note, uint16_t itemFlags, const char* itemName, uint16_t dataType, const void* value,
                     uint32_t length);
