// The item collector of a note: the names of its items of one type (or of any type), or a
// map from name to the type, flags and value length of each item. Extraction collects the
// rich-text items of forms and the items of documents with it; the field checks use the
// same collector.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "core/string/NoCaseLess.h"
#include "rivov/types.h"

struct FieldTypeInfo {
  uint16_t type = 0;
  uint16_t flags = 0;
  uint32_t valueLength = 0;  // less the type word
};
typedef std::map<CKRVString, FieldTypeInfo, CKRVStringNoCaseLess> FieldTypeMap;

struct NoteItemCollector {
  NOTEHANDLE note = 0;
  uint16_t wantedType = 0;  // 0 for any
  std::vector<CKRVString> names;
  FieldTypeMap* items = nullptr;  // when set, the items go here (not "FORM", not "$" names)
};

// The item-scan callback (context: a NoteItemCollector); always 0.
STATUS CollectNoteItems(uint16_t itemFlags, const char* name, uint16_t nameLength, const void* value,
                        uint32_t valueLength, void* context);

// An item's value after its type word; STATUS_ITEM_NOT_FOUND without an item of the name.
KRVSTATUS ReadItemBytes(NOTEHANDLE note, const char* itemName, std::vector<uint8_t>* value);
