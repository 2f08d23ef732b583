// The database and note calls that older platform releases lack, found by name once per
// process. Each answers MSG_ENTRY_NOT_FOUND when the platform does not export it.
#pragma once
#include <cstdint>
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// The four extended option words.
KRVSTATUS DbGetOptionsExtCompat(DBHANDLE db, uint32_t options[4]);
// Whether the database records user activity: the call's status, its entries freed.
KRVSTATUS DbGetUserActivityCompat(DBHANDLE db);
// The size of the database's field-name table in bytes.
KRVSTATUS DbGetUnkTableSizeCompat(DBHANDLE db, uint32_t* size);
// The replication-history summary: its entry count and a copy of its block.
KRVSTATUS DbGetReplHistoryCompat(DBHANDLE db, uint32_t* count, std::vector<uint8_t>* block);
// The highest access a user of Internet passwords gets.
KRVSTATUS DbGetMaxPasswordAccessCompat(DBHANDLE db, uint16_t* level);
// The source text of a script item, its instances joined.
KRVSTATUS LoadScriptItemCompat(NOTEHANDLE note, const char* itemName, CKRVString* text);
