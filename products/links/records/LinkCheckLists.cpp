// Text lists read within their block's size; server names compared exactly.
#include "records/LinkCheckLists.h"

#include <algorithm>
#include <cctype>

#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"
#include "rivov/memory.h"
#include "rivov/textlist.h"
#include "wchar16.h"

// The list is checked against the size of its block before any entry is read, so a damaged count
// or length cannot lead the loop outside the block. The handle stays the caller's: it is unlocked
// here, not freed.
std::vector<CKRVString> ReadTextListHandle(DHANDLE list, int prefix) {
  std::vector<CKRVString> entries;
  const void* bytes = MemLock(list);
  if (!bytes) return entries;
  if (ListCheck(bytes, prefix, MemSize(list)) == 0) {
    const uint16_t count = ListEntryCount(bytes, prefix);
    for (uint16_t index = 0; index < count; ++index) {
      const char* text = nullptr;
      uint16_t length = 0;
      // An entry that cannot be read is left out, so later strings then stand at a lower index
      // than in the list.
      if (ListEntryGet(bytes, prefix, index, &text, &length) == 0) entries.emplace_back(text, length);
    }
  }
  MemUnlock(list);
  return entries;
}

bool SameTextNoCase(const CKRVString& left, const CKRVString& right) {
  return SameText(left, static_cast<uint32_t>(left.GetLength()), right, static_cast<uint32_t>(right.GetLength()),
                  COMPARE_TEXT_NOCASE);
}

// The text is converted first because one character may take several bytes, and a single byte does
// not tell whether it prints.
bool IsPrintableText(const CKRVString& text) {
  const std::u16string wide = ToWideString(text);
  return std::all_of(wide.begin(), wide.end(), [](char16_t c) { return win::iswprint(c) != 0; });
}

bool IsHexDigitsText(const CKRVString& text, size_t length) {
  // The length test must come first: it keeps the scan from running past the end of a shorter
  // text. The cast keeps bytes above 0x7F from reaching isxdigit as negative values.
  return static_cast<size_t>(text.GetLength()) == length &&
         std::all_of(text.GetText(), text.GetText() + length,
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// Unlike SameTextNoCase, names that differ only in case count as two servers here.
bool IsSkippedServer(const std::vector<CKRVString>& skippedServers, const CKRVString& server) {
  return std::any_of(skippedServers.begin(), skippedServers.end(), [&](const CKRVString& skipped) {
    return SameText(skipped, static_cast<uint32_t>(skipped.GetLength()), server,
                    static_cast<uint32_t>(server.GetLength()), COMPARE_TEXT_EXACT);
  });
}
