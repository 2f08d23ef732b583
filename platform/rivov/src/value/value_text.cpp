// Rendering item values as text, one renderer per data type. Value bytes come from
// databases, so every count is checked against the bytes present.
#include "value/value_text.h"

#include <cstdio>
#include <cstring>

#include "rivov/status.h"
#include "rivov/value.h"
#include "runtime/text_out.h"
#include "textlist/text_list.h"
#include "time/time_value.h"

namespace rivov {
namespace {

// The bytes after the type word.
struct Payload {
  // Borrowed from the caller's block, never freed here.
  const uint8_t* data;
  // Does not count the type word, so the size checks below compare against value bytes alone.
  size_t size;
};

// Needs eight readable bytes, which the callers check. They are copied out because a value may
// start at an unaligned address. Fifteen significant digits keep 0.1 as "0.1" instead of showing
// its binary rounding.
std::string NumberText(const uint8_t* at) {
  double number;
  std::memcpy(&number, at, sizeof number);
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", number);
  return text;
}

// An empty or invalid time still takes its place in a list, so its separators remain.
std::string TimeText(const uint8_t* at) {
  TIMEDATE time;
  std::memcpy(&time, at, sizeof time);
  std::string text;
  FormatTime(time, &text);  // an invalid time renders as ""
  return text;
}

// The caller says which part is first, because an empty `out` does not prove it: the parts "" and
// "b" must give ";b".
void Join(std::string* out, std::string_view separator, bool first, std::string_view part) {
  if (!first) out->append(separator);
  out->append(part);
}

// Number and time lists: u16 singles, u16 pairs, the singles, then the pairs (lo, hi).
STATUS RenderRange(Payload value, size_t element_size, std::string (*element)(const uint8_t*),
                   std::string_view separator, std::string* out) {
  if (value.size < 4) return STATUS_VALUE_DAMAGED;
  const size_t singles = ReadU16(value.data), pairs = ReadU16(value.data + 2);
  // One check covers every read below. Two singles and one pair of 8-byte elements need 4 + (2 +
  // 2) * 8 = 36 bytes; bytes beyond that are ignored.
  if (4 + (singles + 2 * pairs) * element_size > value.size) return STATUS_VALUE_DAMAGED;
  const uint8_t* at = value.data + 4;
  for (size_t i = 0; i < singles; ++i, at += element_size) Join(out, separator, i == 0, element(at));
  // A pair goes without a separator only when it comes first and there are no singles. Singles 1
  // and 2 with the pair 3, 5 give "1;2;3 - 5".
  for (size_t i = 0; i < pairs; ++i, at += 2 * element_size)
    Join(out, separator, singles + i == 0, element(at) + " - " + element(at + element_size));
  return NOERROR;
}

STATUS RenderTextList(Payload value, std::string_view separator, std::string* out) {
  TextList list;
  // Whatever the reader's reason for failing, the caller sees a damaged value, and nothing has
  // been appended yet.
  if (ReadTextList(value.data, value.size, &list) != NOERROR) return STATUS_VALUE_DAMAGED;
  for (size_t i = 0; i < list.entries.size(); ++i) Join(out, separator, i == 0, list.entries[i]);
  return NOERROR;
}

// Longer values are accepted and their extra bytes ignored; a short one leaves `out` as it was.
STATUS RenderFixed(Payload value, size_t size, std::string (*render)(const uint8_t*), std::string* out) {
  if (value.size < size) return STATUS_VALUE_DAMAGED;
  out->append(render(value.data));
  return NOERROR;
}

// Both entry points end here, with the type word already stripped from the payload. It appends and
// never clears, so callers start with an empty string.
STATUS RenderTyped(uint16_t type, Payload value, std::string_view separator, std::string* out) {
  switch (type) {
    case TYPE_TEXT:
    case TYPE_RFC822_TEXT:
    case TYPE_USERID:
      out->append(reinterpret_cast<const char*>(value.data), value.size);
      return NOERROR;
    case TYPE_TEXT_LIST:
      return RenderTextList(value, separator, out);
    case TYPE_NUMBER:
      return RenderFixed(value, 8, NumberText, out);
    case TYPE_NUMBER_RANGE:
      return RenderRange(value, 8, NumberText, separator, out);
    case TYPE_TIME:
      return RenderFixed(value, sizeof(TIMEDATE), TimeText, out);
    case TYPE_TIME_RANGE:
      return RenderRange(value, sizeof(TIMEDATE), TimeText, separator, out);
    case TYPE_TIME_PAIR:
      // Unlike a range, a pair has no counts in front: the two times lie back to back.
      if (value.size < 2 * sizeof(TIMEDATE)) return STATUS_VALUE_DAMAGED;
      out->append(TimeText(value.data) + " - " + TimeText(value.data + sizeof(TIMEDATE)));
      return NOERROR;
    default:
      // Callers get success with empty text, the same answer as for an empty text value.
      return NOERROR;  // no text form (rich text, objects, errors, placeholders)
  }
}

}  // namespace

STATUS RenderValueText(const uint8_t* value, uint32_t length, std::string_view list_separator,
                       std::string* out) {
  out->clear();
  // Also keeps `length - 2u` from wrapping to a huge size for lengths 0 and 1.
  if (!value || length < 2) return STATUS_VALUE_DAMAGED;
  return RenderTyped(ReadU16(value), {value + 2, length - 2u}, list_separator, out);
}

}  // namespace rivov

// The `type` argument picks the renderer; the type word at the start of the block is skipped
// without being compared.
RIVOV_API STATUS ValueToText(uint16_t type, const void* value, uint32_t length,
                             const char* separator, char* buffer, uint32_t size,
                             uint32_t* text_length) {
  // Both outputs are reset before the checks, so a failed call leaves length 0 and an empty
  // string.
  if (text_length) *text_length = 0;
  if (buffer && size > 0) buffer[0] = '\0';
  if (!value || length < 2) return STATUS_VALUE_DAMAGED;
  std::string text;
  // A null or empty separator becomes ";", whereas RenderValueText uses its separator as given.
  const std::string_view joiner = separator && *separator ? separator : ";";
  const rivov::Payload payload{static_cast<const uint8_t*>(value) + 2, length - 2u};
  if (STATUS status = rivov::RenderTyped(type, payload, joiner, &text)) return status;
  const size_t copied = rivov::CopyTextOut(text, buffer, size);
  // This is the count CopyTextOut answers, not the length of the rendered text.
  if (text_length) *text_length = static_cast<uint32_t>(copied);
  return NOERROR;
}
