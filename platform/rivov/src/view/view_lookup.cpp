// View lookups of formulas (@DbLookup, @DbColumn): the values of a column or summary
// item of the documents of a view, all of them or those whose first sorted column
// equals the key. Installed into the evaluator when the library loads.
#include <cstring>
#include <string>

#include "formula/formula_evaluator.h"
#include "rivov/db.h"
#include "rivov/formula.h"
#include "rivov/item.h"
#include "rivov/names.h"
#include "rivov/view.h"
#include "search/summary_buffer.h"
#include "view/view_cache.h"

namespace rivov::view {

namespace {

using formula::FormulaValue;
using formula::LookupRequest;

// Appends the entries of `value` when its kind suits the values gathered so far.
void Gather(const FormulaValue& value, bool* first, FormulaValue* out) {
  if (*first) {
    *out = value;
    out->origin.clear();
    *first = false;
    return;
  }
  if (value.kind != out->kind) return;
  out->texts.insert(out->texts.end(), value.texts.begin(), value.texts.end());
  out->numbers.insert(out->numbers.end(), value.numbers.begin(), value.numbers.end());
  out->times.insert(out->times.end(), value.times.begin(), value.times.end());
}

std::vector<uint8_t> FieldOf(const ViewEntry& entry, const std::string& field) {
  std::vector<uint8_t> value;
  if (entry.summary.empty() || !CopySummaryValue(entry.summary.data(), field, &value)) return {};
  return value;
}

STATUS LookupInView(const LookupRequest& request, DBHANDLE db, FormulaValue* out) {
  NOTEID view_id = 0;
  STATUS status = DesignNoteFind(db, request.view.c_str(), NOTE_CLASS_VIEW, &view_id);
  if (status != NOERROR) return status;
  std::shared_ptr<const ViewIndex> index;
  status = AcquireIndex(db, db, view_id, false, &index);
  if (status != NOERROR) return status;
  if (request.has_key && index->sorted_columns.empty()) return STATUS_NOT_FOUND;
  bool first = true;
  size_t begin = 0, end = index->entries.size();
  if (!request.has_key || !FirstTextRange(*index, request.key, &begin, &end)) end = index->entries.size();
  for (size_t e = begin; e < end; ++e) {
    const ViewEntry& entry = index->entries[e];
    if (entry.category) continue;
    if (request.has_key &&
        !ColumnEquals(entry, static_cast<size_t>(index->sorted_columns.front()), request.key))
      continue;
    std::vector<uint8_t> item;
    if (request.by_column) {
      if (request.column >= 1 && request.column <= entry.columns.size()) item = entry.columns[request.column - 1u];
    } else {
      item = FieldOf(entry, request.field);
    }
    FormulaValue value;
    if (!item.empty() && formula::ValueFromItem(item, &value)) Gather(value, &first, out);
  }
  return first ? STATUS_NOT_FOUND : NOERROR;
}

STATUS LookupOnce(const LookupRequest& request, FormulaValue* out) {
  if (request.file.empty()) {
    if (request.current == NULLHANDLE) return STATUS_FILE_NOT_FOUND;
    return LookupInView(request, request.current, out);
  }
  char path[NETWORK_PATH_BUFFER_SIZE];
  STATUS status = PathBuildNetwork(nullptr, request.server.c_str(), request.file.c_str(), path, sizeof path);
  if (status != NOERROR) return status;
  DBHANDLE db = NULLHANDLE;
  status = DbOpenByPath(path, &db);
  if (status != NOERROR) return status;
  status = LookupInView(request, db, out);
  DbClose(db);
  return status;
}

// Lookups nest when a view's formulas look up views themselves: a view that looks into
// itself would never end.
constexpr int kMaxNesting = 4;
thread_local int t_nesting = 0;

STATUS Lookup(const LookupRequest& request, FormulaValue* out) {
  *out = FormulaValue::Texts({});
  if (t_nesting >= kMaxNesting) return STATUS_FORMULA_EVALUATION;
  ++t_nesting;
  const STATUS status = LookupOnce(request, out);
  --t_nesting;
  return status;
}

const bool kLookupInstalled = (formula::SetLookupFunction(Lookup), true);

}  // namespace

}  // namespace rivov::view
