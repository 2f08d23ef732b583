// Small readers the checks share: the entries of a platform text list held in a memory
// block, names compared without regard to case, printable and hexadecimal texts, and
// whether a server is one the run already found unreachable.
#pragma once
#include <vector>

#include "core/string/KRVString.h"
#include "rivov/types.h"

// One string per entry, in order; `prefix` says whether the list starts with its type word
// (LIST_TYPE_PREFIX). A list that does not fit its block gives no entries.
std::vector<CKRVString> ReadTextListHandle(DHANDLE list, int prefix);
// Equality of two texts without regard to case, as the platform compares names.
bool SameTextNoCase(const CKRVString& left, const CKRVString& right);
// Whether every character of the text (taken to UTF-16) is printable: letters, digits,
// punctuation and the blank; an empty text is.
bool IsPrintableText(const CKRVString& text);
// Whether the text is exactly `length` hexadecimal digits (a replica id's 16, a universal
// id's 32).
bool IsHexDigitsText(const CKRVString& text, size_t length);
// Whether `server` equals an entry of the run's skipped servers (exact comparison).
bool IsSkippedServer(const std::vector<CKRVString>& skippedServers, const CKRVString& server);
