// A compiled formula decoded once for many evaluations: the records that run, in order,
// each with its name and the lazy calls in its code, so that evaluating it over note after
// note (a view's selection and columns) reads no layout again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "formula/formula_arguments.h"

namespace rivov::formula {

// One record that computes a value: main, expression, temporary, field, environment or
// column. `balanced` is false when its code does not balance (damaged bytes).
struct PreparedRecord {
  uint16_t type = 0;
  std::string name;
  std::span<const uint8_t> code;
  bool balanced = true;
  std::unordered_multimap<size_t, CallArguments> lazy_calls;  // by their first argument's offset
};

// `readable` is false when the header or a record is damaged. Borrows the formula's bytes:
// they must outlive it.
struct PreparedFormula {
  bool readable = false;
  std::vector<PreparedRecord> records;
};

PreparedFormula PrepareFormula(std::span<const uint8_t> formula);

}  // namespace rivov::formula
