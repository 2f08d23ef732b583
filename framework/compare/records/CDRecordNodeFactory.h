// The record node-data factory: every node data of a rich-text (CD) record is made here,
// its class chosen by the data type of the item that holds the record and the record's
// 16-bit signature, since one signature means different records in different item types.
#pragma once
#include <cstdint>
#include <memory>

#include "compare/records/CDRecordNodeData.h"

// The node data of `record` (which must outlive it) in an item of `dataType` of the note
// `note`, with its key text, its two filter keys (the data type and the signature) and the
// record filter applying. Null for a record that stands for nothing on its own (a rich-text
// 0xFF84) and when memory ran out: the caller then skips the record. A type or signature
// without a row gives the undescribed record's node data; a navigator layout's record
// without a row is described as in rich text but keeps its own data type. `owner`, when
// given, is what holds the record; the node data shares its ownership.
std::unique_ptr<CDIFFCDRecordNodeData> CreateCDRecordNodeData(uint16_t dataType, const CKRVCDRecord& record,
                                                              NOTEHANDLE note,
                                                              std::shared_ptr<const void> owner = nullptr);
