// Formula values and their item layouts.
#include "formula/formula_value.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "formula/formula_layout.h"
#include "textlist/text_list.h"
#include "rivov/time.h"

namespace rivov::formula {

// Counts entries only in the list that `kind` selects, so entries left in the other two vectors
// would not show. ValueToItem relies on this to tell a single value from a list.
size_t FormulaValue::size() const {
  switch (kind) {
    case ValueKind::kText: return texts.size();
    case ValueKind::kNumber: return numbers.size();
    case ValueKind::kTime: return times.size();
  }
  return 0;
}

// Only the first entry of a number list decides: {2, 0} is true and {0, 5} is false. Texts, times
// and an empty list are false, even the text "1".
bool FormulaValue::IsTrue() const {
  return kind == ValueKind::kNumber && !numbers.empty() && numbers.front() != 0;
}

FormulaValue FormulaValue::Text(std::string text) { return Texts({std::move(text)}); }

// `kind` is not set here because a new FormulaValue already starts as kText; a changed default
// would have to be matched in this method.
FormulaValue FormulaValue::Texts(std::vector<std::string> texts) {
  FormulaValue value;
  value.texts = std::move(texts);
  return value;
}

FormulaValue FormulaValue::Number(double number) { return Numbers({number}); }

FormulaValue FormulaValue::Numbers(std::vector<double> numbers) {
  FormulaValue value;
  value.kind = ValueKind::kNumber;
  value.numbers = std::move(numbers);
  return value;
}

FormulaValue FormulaValue::Time(const TIMEDATE& time) { return Times({time}); }

FormulaValue FormulaValue::Times(std::vector<TIMEDATE> times) {
  FormulaValue value;
  value.kind = ValueKind::kTime;
  value.times = std::move(times);
  return value;
}

namespace {

// Item bytes carry no alignment promise, so the value is copied out rather than read through a
// cast pointer. The caller must have checked that sizeof(T) bytes remain at `at`.
template <class T>
T ReadAt(const uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// Single entries of a number or time list: u16 singles, u16 pairs, singles, pairs.
template <class T>
bool ReadRange(std::span<const uint8_t> data, std::vector<T>* out) {
  if (data.size() < 4) return false;
  const uint16_t singles = ReadU16(data.data()), pairs = ReadU16(data.data() + 2);
  // The pairs must be present too, although only the singles are read below. Two numbers and one
  // pair need 4 + 16 + 16 = 36 bytes.
  if (data.size() < 4 + singles * sizeof(T) + pairs * 2 * sizeof(T)) return false;
  for (uint16_t i = 0; i < singles; ++i) out->push_back(ReadAt<T>(data.data() + 4 + i * sizeof(T)));
  return true;
}

template <class T>
void WriteRange(const std::vector<T>& entries, std::vector<uint8_t>* out) {
  // The 6 bytes set aside are the type word and the two counts, which keeps the whole item within
  // 65535 bytes. With 8-byte entries that allows 65529 / 8 = 8191 of them, making 65534 bytes.
  const size_t count = std::min<size_t>(entries.size(), (0xFFFF - 6) / sizeof(T));
  AppendU16(out, static_cast<uint16_t>(count));
  AppendU16(out, 0);
  const auto* bytes = reinterpret_cast<const uint8_t*>(entries.data());
  out->insert(out->end(), bytes, bytes + count * sizeof(T));
}

}  // namespace

bool ValueFromItem(std::span<const uint8_t> item, FormulaValue* out) {
  // An item too short for a type word gets type 0 and empty data, so the checks below read nothing
  // past its end. It fails further down, once `out` holds an empty text.
  const uint16_t type = item.size() < 2 ? 0 : ReadU16(item.data());
  const auto data = item.subspan(std::min<size_t>(item.size(), 2));
  // A single number or time, the commonest values, made at once.
  if (type == TYPE_NUMBER && data.size() >= 8) {
    *out = FormulaValue::Number(ReadAt<double>(data.data()));
    return true;
  }
  if (type == TYPE_TIME && data.size() >= 8) {
    *out = FormulaValue::Time(ReadAt<TIMEDATE>(data.data()));
    return true;
  }
  *out = FormulaValue::Text("");
  if (item.size() < 2) return false;
  switch (type) {
    case TYPE_TEXT:
      // Text("") has left exactly one entry, so index 0 exists. The text is all the bytes after
      // the type word, with no terminator expected.
      out->texts[0].assign(reinterpret_cast<const char*>(data.data()), data.size());
      return true;
    case TYPE_TEXT_LIST: {
      TextList list;
      if (ReadTextList(data.data(), data.size(), &list) != NOERROR) return false;
      out->texts.clear();
      for (std::string_view entry : list.entries) out->texts.emplace_back(entry);
      return true;
    }
    case TYPE_NUMBER: return false;  // too short
    case TYPE_NUMBER_RANGE:
      *out = FormulaValue::Numbers({});
      // A failed read returns false with `out` already turned into an empty number list, not an
      // empty text.
      return ReadRange(data, &out->numbers);
    case TYPE_TIME: return false;  // too short
    case TYPE_TIME_RANGE:
      *out = FormulaValue::Times({});
      if (!ReadRange(data, &out->times)) return false;
      // ReadRange appended nothing, so there are no singles, and it has checked that the pair's 4
      // + 16 bytes are there. The two times at offsets 4 and 12 are therefore within the data.
      if (out->times.empty() && ReadU16(data.data() + 2) == 1) {  // one range alone
        out->times = {ReadAt<TIMEDATE>(data.data() + 4), ReadAt<TIMEDATE>(data.data() + 12)};
        out->range = true;
      }
      return true;
    default: return true;
  }
}

std::vector<uint8_t> ValueToItem(const FormulaValue& value) {
  std::vector<uint8_t> out;
  const bool single = value.size() == 1;
  switch (value.kind) {
    case ValueKind::kText:
      // With the type word, 0xFFFD text bytes make exactly 65535. A longer single text falls
      // through to the list form, where it does not fit either and an empty list is written.
      if (single && value.texts[0].size() <= 0xFFFD) {
        AppendU16(&out, TYPE_TEXT);
        out.insert(out.end(), value.texts[0].begin(), value.texts[0].end());
        break;
      }
      {
        AppendU16(&out, TYPE_TEXT_LIST);
        size_t count = 0, bytes = 4;
        // `bytes` counts the type word, the entry count, and a length word plus the text for each
        // entry: "ab" and "c" make 4 + 4 + 3 = 11. The first text that would pass 65535 ends the
        // list, so later, shorter ones are left out as well.
        while (count < value.texts.size() && bytes + 2 + value.texts[count].size() <= 0xFFFF)
          bytes += 2 + value.texts[count++].size();
        AppendU16(&out, static_cast<uint16_t>(count));
        // All the lengths come before all the texts, hence two passes over the same `count`
        // entries. The size limit above also keeps each length within 16 bits.
        for (size_t i = 0; i < count; ++i) AppendU16(&out, static_cast<uint16_t>(value.texts[i].size()));
        for (size_t i = 0; i < count; ++i) out.insert(out.end(), value.texts[i].begin(), value.texts[i].end());
      }
      break;
    case ValueKind::kNumber:
      AppendU16(&out, single ? TYPE_NUMBER : TYPE_NUMBER_RANGE);
      if (single) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(value.numbers.data());
        out.insert(out.end(), bytes, bytes + 8);
      } else {
        WriteRange(value.numbers, &out);
      }
      break;
    case ValueKind::kTime:
      AppendU16(&out, single ? TYPE_TIME : TYPE_TIME_RANGE);
      // No singles and one pair is the form ValueFromItem reads back with `range` set. Written by
      // WriteRange, the two times would come back as separate entries.
      if (value.IsRange()) {
        AppendU16(&out, 0);
        AppendU16(&out, 1);
        const auto* bytes = reinterpret_cast<const uint8_t*>(value.times.data());
        out.insert(out.end(), bytes, bytes + 2 * sizeof(TIMEDATE));
      } else if (single) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(value.times.data());
        out.insert(out.end(), bytes, bytes + 8);
      } else {
        WriteRange(value.times, &out);
      }
      break;
  }
  return out;
}

// `index` must be below size(), as nothing here checks it. A time that cannot be converted gives
// an empty text.
std::string EntryText(const FormulaValue& value, size_t index) {
  switch (value.kind) {
    case ValueKind::kText: return value.texts[index];
    case ValueKind::kNumber: {
      char buffer[40];
      std::snprintf(buffer, sizeof buffer, "%.15g", value.numbers[index]);
      return buffer;
    }
    case ValueKind::kTime: {
      char buffer[80];
      uint16_t length = 0;
      if (TimeToText(nullptr, nullptr, &value.times[index], buffer, sizeof buffer, &length) != NOERROR)
        return "";
      return std::string(buffer, length);
    }
  }
  return "";
}

}  // namespace rivov::formula
