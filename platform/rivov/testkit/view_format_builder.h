// Builds view format values for fixtures: a table format, one column format per column
// (flags, item name, title, compiled formula) and the columns' texts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rivov/ods.h"

namespace view_fixture {

constexpr uint16_t kSorted = 0x0001, kCategorized = 0x0002, kDescending = 0x0004, kResponse = 0x0010;

struct Column {
  std::string item;
  uint16_t flags = 0;
  std::vector<uint8_t> formula;  // compiled, or empty
  std::string title;
};

inline void Put16(std::vector<uint8_t>* out, size_t at, uint16_t value) {
  (*out)[at] = static_cast<uint8_t>(value);
  (*out)[at + 1] = static_cast<uint8_t>(value >> 8);
}

// The value after its type word.
inline std::vector<uint8_t> ViewFormat(const std::vector<Column>& columns, uint16_t table_flags = 0) {
  const size_t table = OdsLength(ODS_VIEW_TABLE_FORMAT), column = OdsLength(ODS_VIEW_COLUMN_FORMAT);
  std::vector<uint8_t> out(table + columns.size() * column);
  Put16(&out, 2, static_cast<uint16_t>(columns.size()));
  Put16(&out, 6, table_flags);
  for (size_t i = 0; i < columns.size(); ++i) {
    const size_t at = table + i * column;
    Put16(&out, at + 2, columns[i].flags);
    Put16(&out, at + 4, static_cast<uint16_t>(columns[i].item.size()));
    Put16(&out, at + 6, static_cast<uint16_t>(columns[i].title.size()));
    Put16(&out, at + 8, static_cast<uint16_t>(columns[i].formula.size()));
    out.insert(out.end(), columns[i].item.begin(), columns[i].item.end());
    out.insert(out.end(), columns[i].title.begin(), columns[i].title.end());
    out.insert(out.end(), columns[i].formula.begin(), columns[i].formula.end());
  }
  return out;
}

}  // namespace view_fixture
