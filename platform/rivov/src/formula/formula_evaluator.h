// The formula evaluator: runs a compiled formula's records over the note being
// evaluated, on a value stack, and gives the formula's value, whether it selects the
// note, and the values of the view columns it computes.
#pragma once
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formula/formula_value.h"
#include "formula/prepared_formula.h"
#include "rivov/types.h"

namespace rivov::formula {

// The note a formula is evaluated over. Reads answer false for an absent item.
class FormulaNote {
 public:
  virtual ~FormulaNote() = default;
  virtual bool GetItem(std::string_view name, std::vector<uint8_t>* value) const = 0;
  // The same value without a copy where the note holds it in place (it stays valid while
  // the note does), else copied into `scratch`.
  virtual bool ItemValue(std::string_view name, std::vector<uint8_t>* scratch,
                         std::span<const uint8_t>* value) const;
  // FIELD assignments; a read-only note refuses them.
  virtual STATUS SetItem(std::string_view name, const std::vector<uint8_t>& value);
  virtual NOTEID Id() const { return 0; }
  virtual uint16_t Class() const { return NOTE_CLASS_DOCUMENT; }
  virtual ORIGINATORID Oid() const { return {}; }
  virtual TIMEDATE Modified() const { return {}; }
  // The database the note is in: "" server and file when unknown.
  virtual void Database(std::string* server, std::string* file) const;
  // Lookups into views of the note's database ("" names it) or another one.
  virtual DBHANDLE DatabaseHandle() const { return NULLHANDLE; }
};

// View lookups: installed by the view engine. `database` holds server and file ("" and
// "" for the note's own database); `column` counts from 1 when `by_column` is set, else
// `field` names a summary item. Without a key every entry of the view is read.
struct LookupRequest {
  DBHANDLE current = NULLHANDLE;  // the database of the note being evaluated
  std::string server;
  std::string file;
  std::string view;
  bool has_key = false;
  std::string key;
  bool by_column = false;
  uint16_t column = 0;
  std::string field;
};
using LookupFunction = STATUS (*)(const LookupRequest& request, FormulaValue* out);
void SetLookupFunction(LookupFunction lookup);
LookupFunction CurrentLookupFunction();

// Names in any case; lookups may pass a view of the name.
struct NameLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

struct EvaluationResult {
  FormulaValue value;      // of the main statement (or @Return)
  bool has_value = false;
  std::map<std::string, FormulaValue, NameLess> columns;  // column records by name
  bool selected() const { return has_value && value.IsTrue(); }
};

// Evaluates `formula` over `note` (nullptr: no note; fields read as "").
STATUS EvaluateFormula(std::span<const uint8_t> formula, FormulaNote* note,
                       EvaluationResult* result);
// The same for a formula decoded once, to be evaluated over many notes.
STATUS EvaluateFormula(const PreparedFormula& formula, FormulaNote* note, EvaluationResult* result);

}  // namespace rivov::formula
