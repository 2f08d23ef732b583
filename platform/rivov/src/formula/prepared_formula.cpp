// Decoding a formula's records and lazy calls once.
#include "formula/prepared_formula.h"

#include "formula/formula_functions.h"
#include "formula/formula_layout.h"

namespace rivov::formula {

namespace {

bool Computes(uint16_t type) {
  switch (type) {
    case FORMULA_RECORD_MAIN:
    case FORMULA_RECORD_EXPRESSION:
    case FORMULA_RECORD_TEMPORARY:
    case FORMULA_RECORD_FIELD:
    case FORMULA_RECORD_ENVIRONMENT:
    case FORMULA_RECORD_COLUMN: return true;
    default: return false;  // comments, markers, summary items
  }
}

bool IsLazy(uint16_t operation) { return FindLazyHandler(operation) != nullptr; }

}  // namespace

PreparedFormula PrepareFormula(std::span<const uint8_t> formula) {
  PreparedFormula prepared;
  std::vector<FormulaRecord> records;
  // Damaged records give a result with `readable` false and no records at all, never a partial
  // list.
  if (!ReadRecords(formula, &records)) return prepared;
  prepared.readable = true;
  for (const auto& record : records) {
    if (!Computes(record.type)) continue;
    PreparedRecord& run = prepared.records.emplace_back();
    run.type = record.type;
    run.name = std::string(record.name);
    run.code = record.code;
    // A record whose code does not balance is still kept, with `balanced` false, so the order of
    // the records stays intact and the evaluator has to look at the flag. `name` is a copy, but
    // `code` still points into the formula's bytes.
    run.balanced = FindCallArguments(record.code, IsLazy, &run.lazy_calls);
  }
  return prepared;
}

}  // namespace rivov::formula
