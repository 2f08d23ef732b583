// The text-list rewrite: a whole list offered as one part, or entry by entry with each
// entry's length slot set to what was written for it.
#include "richtext/rewrite/TextListRewrite.h"

#include "richtext/buffer/GrowBuffer.h"
#include "rivov/textlist.h"

namespace {

// The header of a list: its count and one 16-bit length per entry.
uint32_t ListHeaderLength(uint16_t count) { return 2u + 2u * count; }

KRVSTATUS RewriteListEntries(const void* list, uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                             TextRewriteCallback callback, void* userData) {
  const uint16_t count = ListEntryCount(list, LIST_NO_PREFIX);
  const uint16_t headerStart = out->GetUsed();
  if (KRVSTATUS status = out->AppendBytes(list, ListHeaderLength(count))) return status;
  for (uint16_t i = 0; i < count; ++i) {
    const char* text = nullptr;
    uint16_t entryLength = 0;
    if (KRVSTATUS status = ListEntryGet(list, LIST_NO_PREFIX, i, &text, &entryLength)) return status;
    if (KRVSTATUS status = RewriteTextPart(TEXT_PART_TEXT, text, &entryLength, flags, out, path, callback, userData))
      return status;
    uint8_t* slot = out->GetData() + headerStart + 2 + 2 * i;
    slot[0] = static_cast<uint8_t>(entryLength);
    slot[1] = static_cast<uint8_t>(entryLength >> 8);
  }
  return 0;
}

}  // namespace

KRVSTATUS RewriteTextList(const void* list, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                          CKRVLocationPath* path, TextRewriteCallback callback, void* userData) {
  if (flags & REWRITE_OFFER_TEXT_LIST) {
    uint16_t partLength = length;
    return RewriteTextPart(TEXT_PART_TEXT_LIST, list, &partLength, flags, out, path, callback, userData);
  }
  if (length == 0) return 0;  // an empty value holds no list at all
  if (KRVSTATUS status = ListCheck(list, LIST_NO_PREFIX, length)) return status;
  return RewriteListEntries(list, flags, out, path, callback, userData);
}
