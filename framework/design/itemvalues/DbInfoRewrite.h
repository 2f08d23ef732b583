// The rewrite of a database information text (title, categories, class and design class,
// separated by line feeds): each field is offered as a text part under its detail kind.
#pragma once
#include <cstdint>

#include "design/itemvalues/ItemValue.h"

// Detail kinds the fields are reported under, in field order; report lines name them.
constexpr int32_t DB_INFO_DETAIL_KINDS[] = {13, 58, 59, 60};

// `info` is a buffer of DB_INFO_SIZE bytes; the first failure is returned.
KRVSTATUS RewriteDbInfo(char* info, uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                        void* userData);
KRVSTATUS RewriteDbInfoField(char* info, uint16_t field, uint32_t flags, CKRVLocationPath* path,
                             TextRewriteCallback callback, void* userData);
