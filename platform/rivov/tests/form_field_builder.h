// Builds field records of form bodies for fixtures: the fixed part, the compiled default,
// translation and validation formulas, and the field's name.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formula_test_support.h"
#include "rivov/ods.h"

namespace form_fixture {

struct Field {
  std::string name, default_value, translation, validation;
};

inline void Put16(std::vector<uint8_t>* out, size_t at, uint16_t value) {
  (*out)[at] = static_cast<uint8_t>(value);
  (*out)[at + 1] = static_cast<uint8_t>(value >> 8);
}

// One record, padded to an even length.
inline std::vector<uint8_t> FieldRecord(const Field& field) {
  auto compiled = [](const std::string& text) {
    return text.empty() ? std::vector<uint8_t>{} : formula_test::MustCompile(text);
  };
  const auto dv = compiled(field.default_value), it = compiled(field.translation), iv = compiled(field.validation);
  std::vector<uint8_t> record(OdsLength(ODS_FIELD));
  Put16(&record, 0, 0xFF8A);
  Put16(&record, 22, static_cast<uint16_t>(dv.size()));
  Put16(&record, 24, static_cast<uint16_t>(it.size()));
  Put16(&record, 28, static_cast<uint16_t>(iv.size()));
  Put16(&record, 30, static_cast<uint16_t>(field.name.size()));
  for (const auto* part : {&dv, &it, &iv}) record.insert(record.end(), part->begin(), part->end());
  record.insert(record.end(), field.name.begin(), field.name.end());
  Put16(&record, 2, static_cast<uint16_t>(record.size()));
  if (record.size() % 2) record.push_back(0);
  return record;
}

}  // namespace form_fixture
