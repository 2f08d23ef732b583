// Values a formula computes with: lists of texts, numbers or times (a single value is a
// list of one), read from and written as item values (type word first).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rivov/types.h"

namespace rivov::formula {

enum class ValueKind { kText, kNumber, kTime };

struct FormulaValue {
  ValueKind kind = ValueKind::kText;
  std::vector<std::string> texts;
  std::vector<double> numbers;
  std::vector<TIMEDATE> times;
  std::string origin;  // the field or variable name the value was read through, if any
  bool range = false;  // two times that are the first and last of one time range

  size_t size() const;
  bool IsTrue() const;  // a number list whose first entry is not 0
  // A time range: compares as the span from its first to its last time; any other use
  // sees its two times.
  bool IsRange() const { return range && kind == ValueKind::kTime && times.size() == 2; }

  static FormulaValue Text(std::string text);
  static FormulaValue Texts(std::vector<std::string> texts);
  static FormulaValue Number(double number);
  static FormulaValue Numbers(std::vector<double> numbers);
  static FormulaValue Time(const TIMEDATE& time);
  static FormulaValue Times(std::vector<TIMEDATE> times);
  static FormulaValue Boolean(bool value) { return Number(value ? 1 : 0); }
};

// An item value (type word first) as a formula value; types the language does not
// compute with read as an empty text. False when the bytes are damaged.
bool ValueFromItem(std::span<const uint8_t> item, FormulaValue* out);

// The item value of `value`: a single entry as 768/1024/1280, lists as 769/1025/1281, a
// time range as 1025 holding one pair.
// Entries beyond the 16-bit limits of a list are left out.
std::vector<uint8_t> ValueToItem(const FormulaValue& value);

// One entry as text: numbers with up to 15 significant digits, times as TimeToText.
std::string EntryText(const FormulaValue& value, size_t index);

}  // namespace rivov::formula
