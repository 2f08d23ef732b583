// The message-language number every product library keeps as its string resource 2.
#pragma once
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// The resource string that holds the library's message-language number ("0" English).
constexpr unsigned LANGUAGE_RESOURCE_STRING = 2;

// String 2 of the calling library's own resources as LMBCS; 0, or 1028 when it is missing.
KRVSTATUS LoadResourceStringNarrow(CKRVString& text);
