// Making item values: from bytes by data type (CreateItemValue), and from an item of an
// open note (ReadItemValue, ReadItemValueAt). Every value made belongs to the caller.
#pragma once
#include <cstdint>
#include <memory>

#include "design/itemvalues/ItemValue.h"

// The value for `dataType` holding a copy of the bytes (the value without its type word),
// by ItemReadFlags. Always 0; the out value is null when memory ran out.
KRVSTATUS CreateItemValue(uint16_t dataType, const void* bytes, uint16_t length, uint16_t readFlags,
                          std::unique_ptr<CKRVItemValue>* value);

// The first item of the name, read with read flags 0; `reserved` is not read.
KRVSTATUS ReadItemValue(NOTEHANDLE note, const char* itemName, const void* reserved,
                        std::unique_ptr<CKRVItemValue>* value);

// The value of an item already found, with the item block, data type, value block and value
// length the platform reported for it. No value unless the status is 0.
KRVSTATUS ReadItemValueAt(NOTEHANDLE note, const char* itemName, BLOCKID item, uint16_t readFlags, uint16_t dataType,
                          DHANDLE valueBlock, uint32_t valueLength, std::unique_ptr<CKRVItemValue>* value);
