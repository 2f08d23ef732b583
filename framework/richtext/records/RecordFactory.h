// The record factory: the class of a record is chosen by the pair (item data type, 16-bit
// signature), never by the signature alone, since one signature means different records in
// different item types.
#pragma once
#include <cstdint>
#include <memory>

#include "richtext/records/CDRecord.h"

// A record's family is the data type of its item (`TYPE_COMPOSITE`, `TYPE_QUERY`,
// `TYPE_ACTION`, `TYPE_VIEWMAP_DATASET`, `TYPE_VIEWMAP_LAYOUT`, `TYPE_OUTLINE`); every other
// type reads as rich text. IsCompositeType: whether a data type is one of these families,
// whose items are read whole from every instance of the name.
bool IsCompositeType(uint16_t dataType);

// Makes the record object of a record (the bytes are copied). Always 0; *record is null
// when memory ran out.
KRVSTATUS CreateCDRecord(uint16_t family, uint16_t signature, const void* bytes, uint16_t length,
                         std::unique_ptr<CKRVCDRecord>* record);

// Builds a record from a fixed structure (in memory form, written in on-disk form) and a
// payload, then makes its object. The caller has filled the header inside the structure.
// MSG_OUT_OF_MEMORY when the bytes cannot be built.
KRVSTATUS CreateCDRecordFromParts(uint16_t family, uint16_t signature, uint16_t structureType,
                                  const void* structure, std::unique_ptr<CKRVCDRecord>* record,
                                  uint16_t payloadLength, const void* payload);
