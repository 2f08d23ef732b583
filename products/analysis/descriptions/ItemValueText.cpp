// Value texts: each type's bytes checked against the value's length before they are read.
#include "descriptions/ItemValueText.h"

#include <cstdio>
#include <cstring>
#include <span>

#include "core/messages/MessageText.h"
#include "descriptions/DescriptionMessageIds.h"
#include "items/FormatMessageText.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/ActionQueryLayout.h"
#include "rivov/ods.h"
#include "rivov/textlist.h"
#include "rivov/time.h"

namespace {

// Sizes of the stored values: a number, a time, a list's head (counts and spare).
enum : uint32_t { NUMBER_BYTES = 8, TIME_BYTES = 8, LIST_HEAD_BYTES = 4, TIME_TEXT_BUFFER = 80 };

uint16_t WordAt(const uint8_t* bytes) {
  uint16_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

void AppendNumber(const uint8_t* bytes, CKRVString* out) {
  double number;
  std::memcpy(&number, bytes, sizeof number);
  char text[512];  // "%f" of the largest double needs 317
  std::snprintf(text, sizeof text, "%f", number);
  out->Append(CKRVString(text));
}

// How a list's entries are shown: a text between two entries (two times apart), one after
// each, and one between the two times of a range.
struct ListStyle {
  const char* between;
  const char* betweenTimes;
  const char* after;
  const char* inRange;
};
constexpr ListStyle kJoined{",", "", "", ""};
constexpr ListStyle kLines{"", "", "\n", " - "};

void StartEntry(uint32_t index, const char* between, CKRVString* out) {
  if (index > 0) out->Append(CKRVString(between));
}

// The single numbers of a list (ranges are not shown), as many as its length holds.
void AppendNumberList(const uint8_t* value, uint32_t length, const ListStyle& style, CKRVString* out) {
  if (length < LIST_HEAD_BYTES) return;
  const uint32_t count = std::min<uint32_t>(WordAt(value), (length - LIST_HEAD_BYTES) / NUMBER_BYTES);
  for (uint32_t k = 0; k < count; ++k) {
    StartEntry(k, style.between, out);
    AppendNumber(value + LIST_HEAD_BYTES + k * NUMBER_BYTES, out);
    out->Append(CKRVString(style.after));
  }
}

void AppendTimeAt(const uint8_t* bytes, CKRVString* out) {
  TIMEDATE time;
  std::memcpy(&time, bytes, sizeof time);
  AppendTimeText(time, out);
}

// Single times, then both times of every range, as many as the list's length holds.
void AppendTimeList(const uint8_t* value, uint32_t length, const ListStyle& style, CKRVString* out) {
  if (length < LIST_HEAD_BYTES) return;
  const uint32_t room = (length - LIST_HEAD_BYTES) / TIME_BYTES;
  const uint32_t singles = std::min<uint32_t>(WordAt(value), room);
  const uint32_t ranges = std::min<uint32_t>(WordAt(value + 2), (room - singles) / 2);
  const uint8_t* at = value + LIST_HEAD_BYTES;
  for (uint32_t k = 0; k < singles + ranges; ++k) {
    StartEntry(k, style.betweenTimes, out);
    AppendTimeAt(at, out);
    at += TIME_BYTES;
    if (k >= singles) {
      out->Append(CKRVString(style.inRange));
      AppendTimeAt(at, out);
      at += TIME_BYTES;
    }
    out->Append(CKRVString(style.after));
  }
}

void AppendTextList(const uint8_t* value, uint32_t length, const ListStyle& style, CKRVString* out) {
  if (ListCheck(value, 0, length) != NOERROR) return;
  const uint16_t count = ListEntryCount(value, 0);
  for (uint16_t k = 0; k < count; ++k) {
    const char* text = nullptr;
    uint16_t textLength = 0;
    if (ListEntryGet(value, 0, k, &text, &textLength) != NOERROR) return;
    StartEntry(k, style.between, out);
    out->Append(CKRVString(text, textLength));
    out->Append(CKRVString(style.after));
  }
}

// The text of a value of a known type (the type word passed over); false for other types.
bool AppendValue(const uint8_t* value, uint16_t type, uint32_t length, const ListStyle& style, CKRVString* out) {
  switch (type) {
    case VALUE_TYPE_NUMBER:
      if (length >= NUMBER_BYTES) AppendNumber(value, out);
      return true;
    case VALUE_TYPE_NUMBER_LIST:
      AppendNumberList(value, length, style, out);
      return true;
    case VALUE_TYPE_TIME:
      if (length >= TIME_BYTES) AppendTimeAt(value, out);
      return true;
    case VALUE_TYPE_TIME_LIST:
      AppendTimeList(value, length, style, out);
      return true;
    case VALUE_TYPE_TEXT:
      if (length > 0) out->Append(CKRVString(reinterpret_cast<const char*>(value), length));
      return true;
    case VALUE_TYPE_TEXT_LIST:
      AppendTextList(value, length, style, out);
      return true;
    default:
      return false;
  }
}

// Operator texts of a field condition; other operators read "does not contain".
struct OperatorText {
  uint16_t op;
  KRVSTATUS message;  // 0: the literal "="
};
const OperatorText kOperatorTexts[] = {
    {1, MSG_DESC_OP_REPLACE},     {2, MSG_DESC_OP_APPEND},    {3, MSG_DESC_OP_REMOVE},
    {4, MSG_DESC_OP_BETWEEN},     {5, MSG_DESC_OP_NOT_BETWEEN}, {6, 0},
    {7, MSG_DESC_OP_CONTAINS},    {8, MSG_DESC_OP_LAST_DAYS}, {9, MSG_DESC_OP_NEXT_DAYS},
    {10, MSG_DESC_OP_OLDER},      {11, MSG_DESC_OP_DUE},
};

CKRVString ConditionOperatorText(uint16_t op) {
  KRVSTATUS message = MSG_DESC_OP_NOT_CONTAINS;
  for (const OperatorText& entry : kOperatorTexts)
    if (entry.op == op) message = entry.message;
  if (message == 0) return CKRVString("=");
  CKRVString text;
  LoadMessageString(message, &text);
  return text;
}

}  // namespace

void FormatItemValue(const uint8_t* value, uint16_t type, uint32_t length, CKRVString* out) {
  *out = CKRVString();
  while (type == VALUE_TYPE_IN_VALUE) {
    if (length < 2) return;
    type = WordAt(value);
    value += 2;
    length -= 2;
  }
  AppendValue(value, type, length, kJoined, out);
}

CKRVString FormatItemValueText(uint16_t type, const uint8_t* value, uint32_t length) {
  CKRVString text;
  if (!AppendValue(value, type, length, kLines, &text)) return CKRVString("Unknown");
  return text;
}

void AppendTimeText(const TIMEDATE& time, CKRVString* text) {
  char buffer[TIME_TEXT_BUFFER];
  uint16_t length = 0;
  if (TimeToText(nullptr, nullptr, &time, buffer, sizeof buffer, &length) != NOERROR) return;
  text->Append(CKRVString(buffer, std::min<uint16_t>(length, sizeof buffer)));
}

bool ReadFieldCondition(CKRVRecordReader& cursor, FieldCondition* condition) {
  RecordFixedPart entry(std::span<const uint8_t>(cursor.GetCursor(), cursor.GetRemaining()), ODS_FIELD_CONDITION);
  const uint8_t* name = nullptr;
  const uint8_t* value = nullptr;
  const uint16_t nameLength = entry.Word(CONDITION_NAME_LENGTH);
  const uint16_t valueLength = entry.Word(CONDITION_VALUE_LENGTH);
  if (!entry.IsRead() || !entry.Cursor().Take(nameLength, &name) || !entry.Cursor().Take(valueLength, &value))
    return false;
  // An entry shorter than its own parts, or longer than the record, is damaged.
  const uint16_t total = entry.Word(CONDITION_LENGTH);
  const uint8_t* skipped = nullptr;
  if (total < entry.Cursor().GetOffset() || !cursor.Take(total, &skipped)) return false;
  condition->op = entry.Word(CONDITION_OPERATOR);
  condition->name = nameLength ? CKRVString(reinterpret_cast<const char*>(name), nameLength) : CKRVString();
  FormatItemValue(value, entry.Word(CONDITION_VALUE_TYPE), valueLength, &condition->value);
  return true;
}

bool DescribeFieldCondition(CKRVRecordReader& cursor, CKRVString* out) {
  *out = CKRVString();
  FieldCondition condition;
  if (!ReadFieldCondition(cursor, &condition)) return false;
  if (condition.value.IsEmpty()) return true;
  FormatMessageString(MSG_DESC_CONDITION_LINE, out, condition.name.GetText(),
                      ConditionOperatorText(condition.op).GetText());
  FormatMessageText(MSG_DESC_CONDITION_VALUE, out, condition.value.GetText());
  return true;
}
