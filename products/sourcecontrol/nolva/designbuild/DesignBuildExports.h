// The design-build exports of ndbnolva for the Designer plug-in, each in the library's
// module state with the design services its reference scans need: sign, refresh and
// compile, on the caller's thread or started in the background.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

KRVSTATUS DesignBuildSign(DBHANDLE db, const void* context, uint32_t options, const TIMEDATE* since,
                          const char* signer, const char* queueName);
KRVSTATUS DesignBuildSignElement(DBHANDLE db, const void* context, uint32_t options, const char* signer,
                                 const char* name, const char* queueName);
KRVSTATUS DesignBuildRefresh(const char* server, DBHANDLE db, uint32_t flags);
KRVSTATUS DesignBuildRefreshInBackground(const char* server, DBHANDLE db, uint32_t flags, const char* queueName);
// The since-time comes as its two 32-bit halves, first half first.
KRVSTATUS DesignBuildCompile(DBHANDLE db, uint32_t sinceLow, uint32_t sinceHigh, const char* exclusions,
                             const char* queueName, uint32_t options, bool inBackground);
STATUS DesignBuildRefreshMessage(const char* text, void* unused);
