// Text-list bytes: u16 count, count u16 lengths, then the entries back to back.
#include "textlist/text_list.h"

#include "rivov/status.h"

namespace rivov {

// Checks, measures and grows lists in byte buffers. ReadTextList tests the header and then each
// length against the bytes left, and hands out views that are good only while the caller's bytes
// stay in place. InsertTextListEntry runs it first, so its own positions rest on checked lengths,
// while TextListFits only sums them.
STATUS ReadTextList(const uint8_t* bytes, size_t available, TextList* out) {
  out->entries.clear();
  out->size = 0;
  if (!bytes || available < 2) return STATUS_LIST_DAMAGED;
  const uint16_t count = ReadU16(bytes);
  const size_t header = 2 + 2 * static_cast<size_t>(count);
  if (header > available) return STATUS_LIST_DAMAGED;
  size_t text = header;
  out->entries.reserve(count);
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t length = ReadU16(bytes + 2 + 2 * i);
    // `text` never passes `available`, so the subtraction cannot wrap.
    if (length > available - text) return STATUS_LIST_DAMAGED;
    out->entries.emplace_back(reinterpret_cast<const char*>(bytes + text), length);
    text += length;
  }
  out->size = text;
  return NOERROR;
}

bool TextListFits(const uint8_t* bytes, size_t available) {
  if (!bytes || available < 2) return false;
  const uint16_t count = ReadU16(bytes);
  size_t size = 2 + 2 * static_cast<size_t>(count);
  if (size > available) return false;
  for (uint16_t i = 0; i < count; ++i) size += ReadU16(bytes + 2 + 2 * i);
  return size <= available;
}

STATUS InsertTextListEntry(std::vector<uint8_t>* block, size_t offset, uint16_t index,
                           std::string_view entry) {
  if (offset > block->size()) return STATUS_LIST_DAMAGED;
  TextList list;
  if (STATUS status = ReadTextList(block->data() + offset, block->size() - offset, &list))
    return status;
  const size_t count = list.entries.size();
  if (index > count) return STATUS_LIST_INDEX;
  // The 2 is the new length word. This limit also keeps the entry's size within the u16 stored for
  // it.
  if (count == 0xFFFF || offset + list.size + 2 + entry.size() > kTextListMaxBytes)
    return STATUS_LIST_FULL;
  // With offset 0, lengths 3 and 5 and index 1, this is 2 + 4 + 2 + 3 = 11. It is summed before
  // the block changes, since the views in `list` point into it.
  size_t text_at = offset + 2 + 2 * count + 2;  // where entry `index` goes once lengths grow
  for (size_t i = 0; i < index; ++i) text_at += list.entries[i].size();
  block->resize(offset + list.size);  // drop any slack after the list
  const size_t length_at = offset + 2 + 2 * index;
  // The length word goes in first, because `text_at` already counts its two bytes.
  block->insert(block->begin() + length_at, 2, 0);
  PutU16(block, length_at, static_cast<uint16_t>(entry.size()));
  block->insert(block->begin() + text_at, entry.begin(), entry.end());
  PutU16(block, offset, static_cast<uint16_t>(count + 1));
  return NOERROR;
}

}  // namespace rivov
