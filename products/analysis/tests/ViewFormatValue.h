// View format values for the view tests, built part by part in stored order: the column
// section by the test kit's builder, table format 2 and the column formats 2 by the
// platform's structure writer, the later parts raw.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "RecordBuilder.h"
#include "rivov/ods.h"
#include "view_format_builder.h"

namespace qord_test {

// A field of a structure: offset, width in bytes, value.
struct ViewField {
  uint16_t offset;
  uint8_t width;
  uint32_t value;
};

// Sets the fields in the bytes (little-endian).
inline void SetFields(std::string& bytes, std::initializer_list<ViewField> fields) {
  for (const ViewField& field : fields)
    for (uint8_t k = 0; k < field.width; ++k) bytes[field.offset + k] = static_cast<char>(field.value >> (8 * k));
}
// `length` bytes with the fields set.
inline std::string RawPart(size_t length, std::initializer_list<ViewField> fields) {
  std::string bytes(length, '\0');
  SetFields(bytes, fields);
  return bytes;
}

// One structure of a platform type, written from its memory form.
inline std::string OdsPart(uint16_t type, std::initializer_list<ViewField> fields) {
  const std::string memory = RawPart(OdsLength(type) + 8, fields);
  std::string stored(OdsLength(type), '\0');
  void* target = stored.data();
  OdsWrite(&target, type, memory.data(), 1);
  return stored;
}

struct ViewValue {
  std::string bytes;

  explicit ViewValue(const std::vector<view_fixture::Column>& columns, uint16_t flags = 0) {
    const std::vector<uint8_t> section = view_fixture::ViewFormat(columns, flags);
    bytes.assign(section.begin(), section.end());
  }
  // Sets a word of the table format or of column `column`'s format.
  ViewValue& TableWord(uint16_t offset, uint16_t value) {
    PutWord(bytes, offset, value);
    return *this;
  }
  ViewValue& ColumnWord(uint16_t column, uint16_t offset, uint16_t value) {
    PutWord(bytes, OdsLength(ODS_VIEW_TABLE_FORMAT) + column * OdsLength(ODS_VIEW_COLUMN_FORMAT) + offset, value);
    return *this;
  }
  ViewValue& Append(const std::string& part) {
    bytes += part;
    return *this;
  }
  // Table format 2, signed or not.
  ViewValue& Table2(std::initializer_list<ViewField> fields = {{0, 2, 38}}) { return Append(OdsPart(ODS_VIEW_TABLE_FORMAT2, fields)); }
  // A column format 2 with its flags, hide formula and twistie lengths.
  ViewValue& Format2(uint16_t flags, uint16_t hideLength = 0, uint16_t twistieLength = 0,
                     std::initializer_list<ViewField> more = {}) {
    std::string part = OdsPart(ODS_VIEW_COLUMN_FORMAT2,
                               {{0, 2, 0x4357}, {24, 2, flags}, {26, 2, hideLength}, {28, 2, twistieLength}});
    SetFields(part, more);
    return Append(part);
  }
  // Table format 3 (its length word 66) and the background record.
  ViewValue& Table3(uint32_t flags, std::initializer_list<ViewField> more = {}) {
    std::string part = RawPart(66, {{0, 2, 66}, {2, 4, flags}});
    SetFields(part, more);
    return Append(part);
  }
  ViewValue& Background(uint16_t repeat) { return Append(RawPart(8, {{0, 2, 8}, {6, 2, repeat}})); }
};

// The column extensions with their texts: date/time (915: byte lengths at 15 to 18), number
// (916: lengths at 8, 12, 16, 33), names (914: word lengths at 8 and 10, odd texts padded),
// the sixth (918: word lengths at 14 and 12, odd texts padded).
inline std::string DateTimeExtension(std::initializer_list<ViewField> fields, const std::string& separator = "") {
  std::string part = RawPart(30, {{0, 2, 0x4358}, {15, 1, static_cast<uint32_t>(separator.size())}});
  SetFields(part, fields);
  return part + separator;
}
inline std::string NumberExtension(const std::string& decimal, const std::string& currency) {
  return RawPart(52, {{0, 2, 0x4359}, {8, 4, static_cast<uint32_t>(decimal.size())}, {30, 1, 1},
                      {33, 4, static_cast<uint32_t>(currency.size())}}) + decimal + currency;
}
inline std::string Padded(const std::string& text) { return text.size() % 2 ? text + '\0' : text; }
inline std::string NamesExtension(uint8_t flags, const std::string& name) {
  return RawPart(28, {{0, 2, 0x4360}, {4, 1, flags}, {8, 2, static_cast<uint32_t>(name.size())}}) + Padded(name);
}
inline std::string Extension6(uint8_t flags, uint16_t sequence, const std::string& property = "") {
  return RawPart(84, {{0, 2, 0x4361}, {4, 1, flags}, {8, 2, sequence}, {14, 2, static_cast<uint32_t>(property.size())}}) +
         Padded(property);
}

}  // namespace qord_test
