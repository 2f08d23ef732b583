// Taking a URL text apart: the character positions of its query mark, host, database part,
// view and attachment, its host, command and segments, and whether a text is a Rivov URL
// (one that names a server, database, view and element of the platform) or a web URL.
#pragma once
#include <cstdint>

#include "core/string/KRVString.h"

// The position a search that finds nothing answers; a search from it finds nothing too.
constexpr int32_t URL_NONE = -1;

// Positions, in LMBCS characters.
int32_t FindUrlQueryMark(const CKRVString& url);
int32_t FindUrlHostBegin(const CKRVString& url);
int32_t FindUrlDatabasePart(const CKRVString& url);
int32_t FindUrlViewBegin(const CKRVString& url);
int32_t FindUrlAttachment(const CKRVString& url);
// The characters from `from` to the next "/" or the query mark (to the end without
// either); URL_NONE when the query mark lies before `from`.
int32_t UrlSegmentLength(const CKRVString& url, int32_t from);

// Texts.
CKRVString UrlHost(const CKRVString& url);
CKRVString UrlCommand(const CKRVString& url);
CKRVString DecodeUrlSpaces(const CKRVString& text);

// The design-element kind a URL's command opens (0 for none or an unknown command).
int32_t RivovUrlCommandKind(const CKRVString& url);
bool IsRivovUrl(const CKRVString& text);
