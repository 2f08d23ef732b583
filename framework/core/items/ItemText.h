// Reading and writing the items of an open note as LMBCS text: text and text-list items,
// values of search summaries, and the platform's text rendering of any item. Every
// function answers a platform status (0 = success) unless said otherwise.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// The most text bytes one text item holds: the item's value less its type word.
constexpr uint32_t TEXT_ITEM_MAX_BYTES = 65533;

// Buffer of ReadItemAsText: the platform renders at most this many bytes of an item.
constexpr uint16_t ITEM_AS_TEXT_MAX_BYTES = 65534;

// Reading. ReadTextItem gives the text of a text item, or the first entry of a text list,
// with every NUL byte inside the text turned into a line feed; STATUS_ITEM_NOT_FOUND for an
// item of another type. ReadSummaryText reads a text value (type 1280) of a summary buffer;
// STATUS_ITEM_NOT_FOUND otherwise.
KRVSTATUS ReadTextItem(NOTEHANDLE note, const char* itemName, CKRVString& text);
KRVSTATUS ReadSummaryText(const void* summary, const char* itemName, CKRVString& text);
// The platform's text of an item of any type, list entries joined by `separator` (0 for
// a NUL byte); answers the text's length.
uint32_t ReadItemAsText(NOTEHANDLE note, const char* itemName, CKRVString& text, char separator);

// Writing one text item, replacing every item of the name. Line feeds are stored as NUL
// bytes (the platform's line break inside text), so ReadTextItem gives the text back;
// the multi-line form also drops carriage returns. A text longer than an item holds is
// refused with STATUS_ITEM_TOO_LARGE and nothing is written.
KRVSTATUS WriteTextItem(NOTEHANDLE note, const char* itemName, const CKRVString& text);
KRVSTATUS WriteMultilineTextItem(NOTEHANDLE note, const char* itemName, const CKRVString& text);
// Callers elsewhere name the same operation after the text list its line feeds make.
inline KRVSTATUS WriteTextListItem(NOTEHANDLE note, const char* itemName, const CKRVString& text) {
  return WriteTextItem(note, itemName, text);
}
inline KRVSTATUS WriteTextItemLines(NOTEHANDLE note, const char* itemName, const CKRVString& text) {
  return WriteTextItem(note, itemName, text);
}

// One text-list item with an entry per list entry (duplicates kept); an empty list
// deletes every item of the name instead.
KRVSTATUS WriteTextListFromList(NOTEHANDLE note, const char* itemName, const std::vector<CKRVString>& list);
// The same from views of the entries.
KRVSTATUS WriteTextListFromViews(NOTEHANDLE note, const char* itemName, const std::vector<std::string_view>& list);
