// Typed setters and getters: text, numbers, times, text lists and the platform's text
// of any item. Setters replace every instance of the name by one summary item.
#include <cstring>
#include <string>

#include "item/item_access.h"
#include "item/text_list_value.h"
#include "rivov/item.h"
#include "rivov/status.h"
#include "rivov/time.h"
#include "runtime/text_out.h"
#include "value/value_text.h"

namespace {

using namespace rivov;

// How ItemGetText joins list entries.
constexpr std::string_view kGetTextSeparator = "; ";

// Shared by the setters. The value is built before anything is erased, so an oversized value or a
// bad name leaves the old item in place. `data` comes without a type word, which MakeValue puts in
// front.
STATUS Replace(NOTEHANDLE handle, const char* name, uint16_t type, const void* data, size_t size) {
  std::string_view item_name = ItemName(name, 0);
  if (STATUS status = CheckItemName(item_name)) return status;
  std::vector<uint8_t> value;
  if (STATUS status = MakeValue(type, data, size, &value)) return status;
  LockedNote locked;
  if (STATUS status = LockNote(handle, &locked)) return status;
  // Erasing and appending happen under one lock, so another thread that locks the note never finds
  // it without the item.
  locked->EraseAll(item_name);
  locked->Append(item_name, ITEM_SUMMARY, std::move(value));
  return NOERROR;
}

// The first instance's value of a fixed-size type into `out`.
bool FixedValue(NOTEHANDLE handle, const char* name, uint16_t type, void* out, size_t size) {
  LockedNote locked;
  if (LockNote(handle, &locked)) return false;
  ItemInstance* item = locked->Find(ItemName(name, 0));
  // The size is checked along with the type because a damaged value may be shorter than its type
  // requires; a number needs 2 + 8 bytes. On failure `out` is left untouched.
  if (!item || item->type() != type || item->value.size() < 2 + size) return false;
  std::memcpy(out, item->value.data() + 2, size);
  return true;
}

uint16_t RenderItem(NOTEHANDLE handle, const char* name, std::string_view separator, char* buffer, uint16_t size) {
  // Emptying the buffer first means each early return below leaves an empty text rather than the
  // caller's old bytes.
  CopyTextOut("", buffer, size);
  LockedNote locked;
  if (LockNote(handle, &locked)) return 0;
  ItemInstance* item = locked->Find(ItemName(name, 0));
  if (!item) return 0;
  std::string text;
  if (RenderValueText(item->value.data(), static_cast<uint32_t>(item->value.size()), separator, &text)) return 0;
  return static_cast<uint16_t>(CopyTextOut(text, buffer, size));
}

// Here a length of 0 means an empty entry and only ITEM_TEXT_NUL_TERMINATED measures the text,
// unlike ItemName, where 0 asks for the length up to the NUL.
std::string_view EntryText(const char* entry, uint16_t length) {
  if (!entry) return {};
  return std::string_view(entry, length == ITEM_TEXT_NUL_TERMINATED ? std::strlen(entry) : length);
}

}  // namespace

RIVOV_API STATUS ItemSetText(NOTEHANDLE note, const char* name, const char* text, uint16_t text_length) {
  return Replace(note, name, TYPE_TEXT, text, text_length);
}

RIVOV_API STATUS ItemSetNumber(NOTEHANDLE note, const char* name, double number) {
  return Replace(note, name, TYPE_NUMBER, &number, sizeof number);
}

RIVOV_API STATUS ItemSetTime(NOTEHANDLE note, const char* name, const TIMEDATE* time) {
  if (!time) return STATUS_ARGUMENT_INVALID;
  return Replace(note, name, TYPE_TIME, time, sizeof *time);
}

RIVOV_API uint16_t ItemGetText(NOTEHANDLE note, const char* name, char* buffer, uint16_t size) {
  return RenderItem(note, name, kGetTextSeparator, buffer, size);
}

// Returns 0 and leaves `number` alone when the first instance is missing or not a number; no text
// is converted. With a null `number` the call only tests for one.
RIVOV_API int ItemGetNumber(NOTEHANDLE note, const char* name, double* number) {
  double value = 0;
  if (!FixedValue(note, name, TYPE_NUMBER, &value, sizeof value)) return 0;
  if (number) *number = value;
  return 1;
}

RIVOV_API int ItemGetTime(NOTEHANDLE note, const char* name, TIMEDATE* time) {
  TIMEDATE value;
  bool found = FixedValue(note, name, TYPE_TIME, &value, sizeof value);
  // Unlike ItemGetNumber, a miss still writes to `time`, so the caller gets the "none" constant
  // instead of an uninitialized value.
  if (!found) TimeConstantSet(TIME_CONSTANT_NONE, &value);
  if (time) *time = value;
  return found;
}

// The view points at the parameter itself, which lives until RenderItem returns, so no terminated
// string is needed.
RIVOV_API uint16_t ItemConvertToText(NOTEHANDLE note, const char* name, char* buffer, uint16_t size, char separator) {
  return RenderItem(note, name, std::string_view(&separator, 1), buffer, size);
}

RIVOV_API STATUS ItemTextListCreate(NOTEHANDLE note, const char* name, const char* entry, uint16_t length) {
  std::vector<uint8_t> value;
  if (STATUS status = MakeTextListValue({EntryText(entry, length)}, &value)) return status;
  // MakeTextListValue already starts its block with a type word, and Replace adds one again, so
  // the first two bytes are skipped.
  return Replace(note, name, TYPE_TEXT_LIST, value.data() + 2, value.size() - 2);
}

RIVOV_API STATUS ItemTextListAppend(NOTEHANDLE handle, const char* name, const char* entry, uint16_t length,
                                    int allow_duplicates) {
  LockedNote locked;
  if (STATUS status = LockNote(handle, &locked)) return status;
  ItemInstance* item = locked->Find(ItemName(name, 0));
  // Creating the item locks the same note again while `locked` is still held, so the note lock has
  // to allow one thread to take it twice.
  if (!item) return ItemTextListCreate(handle, name, entry, length);
  std::vector<std::string_view> entries;
  if (!TextEntries(item->value, &entries)) return STATUS_VALUE_DAMAGED;
  std::string_view text = EntryText(entry, length);
  if (!allow_duplicates) {
    for (std::string_view present : entries) {
      // Entries are compared byte for byte, so "Red" and "red" both stay. An entry already present
      // counts as success and the note is not changed.
      if (present == text) return NOERROR;
    }
  }
  entries.push_back(text);
  std::vector<uint8_t> value;
  // The entries are views that may point into the old value, so the new value is built in full
  // before ReplaceValue drops the old one. If building fails, the item keeps its old list.
  if (STATUS status = MakeTextListValue(entries, &value)) return status;
  locked->ReplaceValue(*item, std::move(value));
  return NOERROR;
}

RIVOV_API uint16_t ItemTextListCount(NOTEHANDLE handle, const char* name) {
  LockedNote locked;
  if (LockNote(handle, &locked)) return 0;
  ItemInstance* item = locked->Find(ItemName(name, 0));
  std::vector<std::string_view> entries;
  // A missing item and a value that TextEntries cannot read both count as 0, the same as an empty
  // list.
  return item && TextEntries(item->value, &entries) ? static_cast<uint16_t>(entries.size()) : 0;
}

RIVOV_API uint16_t ItemTextListEntryGet(NOTEHANDLE handle, const char* name, uint16_t index, char* buffer,
                                        uint16_t size) {
  CopyTextOut("", buffer, size);
  LockedNote locked;
  if (LockNote(handle, &locked)) return 0;
  ItemInstance* item = locked->Find(ItemName(name, 0));
  std::vector<std::string_view> entries;
  // `index` starts at 0, so a list of three entries accepts 0 to 2. Anything beyond returns 0 with
  // the buffer already emptied above.
  if (!item || !TextEntries(item->value, &entries) || index >= entries.size()) return 0;
  return static_cast<uint16_t>(CopyTextOut(entries[index], buffer, size));
}
