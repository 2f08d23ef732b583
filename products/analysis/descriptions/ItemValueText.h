// Texts of typed values in action and query records and in profile fields: an item value of
// any common type, a time, and the field condition that modify-by-form actions and by-form
// query terms hold.
#pragma once
#include <cstdint>

#include "core/string/KRVString.h"
#include "richtext/buffer/RecordReader.h"
#include "rivov/types.h"

// Item value types these texts know.
enum : uint16_t {
  VALUE_TYPE_IN_VALUE = 0,  // the type word leads the value
  VALUE_TYPE_NUMBER = 768,
  VALUE_TYPE_NUMBER_LIST = 769,
  VALUE_TYPE_TIME = 1024,
  VALUE_TYPE_TIME_LIST = 1025,
  VALUE_TYPE_TEXT = 1280,
  VALUE_TYPE_TEXT_LIST = 1281,
};

// One field condition: its operator, field name and the text of its value.
struct FieldCondition {
  uint16_t op = 0;
  CKRVString name;
  CKRVString value;
};

// The text of `length` value bytes of `type` into `out`: numbers with "%f" (lists joined by
// ","), times as the platform's text (lists run together), texts (lists joined by ","); an
// unknown type, or a value too short for what it says it holds, gives what fits of it.
void FormatItemValue(const uint8_t* value, uint16_t type, uint32_t length, CKRVString* out);
// The text of a value of `type` (without its type word) as a profile field shows it: numbers
// with "%f", times as the platform's text, lists an entry a line (ranges of times as
// "lower - upper"), "Unknown" for other types. Lists show what the length holds.
CKRVString FormatItemValueText(uint16_t type, const uint8_t* value, uint32_t length);
// Appends the platform's text of a time.
void AppendTimeText(const TIMEDATE& time, CKRVString* text);

// Reads the field condition at the cursor and moves the cursor over it by its entry length;
// false, the cursor where it was, when the entry does not fit what remains.
bool ReadFieldCondition(CKRVRecordReader& cursor, FieldCondition* condition);
// The line of the field condition at the cursor (empty when its value's text is empty);
// false when the entry does not fit.
bool DescribeFieldCondition(CKRVRecordReader& cursor, CKRVString* out);
