// Building view indexes: one search over the notes of the view's classes, each note's
// summary evaluated by the view's formulas, then sorted, categorised and nested.
#include "view/view_index.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "bytes/little_endian.h"
#include "formula/formula_evaluator.h"
#include "formula/formula_functions.h"
#include "formula/formula_layout.h"
#include "formula/formula_names.h"
#include "formula/formula_note_source.h"
#include "rivov/collection.h"
#include "rivov/formula.h"
#include "rivov/item.h"
#include "rivov/search.h"
#include "rivov/text.h"
#include "search/search_modes.h"
#include "search/summary_buffer.h"
#include "store/parent_ref.h"
#include "store/stored_note.h"
#include "text/text_compare.h"
#include "view/sort_key.h"

namespace rivov::view {

namespace {

using formula::FormulaValue;
using formula::ValueKind;

// A note as its search match and summary show it: views compute over summary items.
class SummaryNote : public formula::FormulaNote {
 public:
  SummaryNote(const SEARCH_MATCH& match, std::span<const uint8_t> summary, DBHANDLE db)
      : match_(match), summary_(summary), db_(db) {}

  bool GetItem(std::string_view name, std::vector<uint8_t>* value) const override {
    return !summary_.empty() && CopySummaryValue(summary_.data(), name, value);
  }
  bool ItemValue(std::string_view name, std::vector<uint8_t>*, std::span<const uint8_t>* value) const override {
    return Find(name, value);
  }
  // An item's value in the summary, in place.
  bool Find(std::string_view name, std::span<const uint8_t>* value) const {
    return !summary_.empty() && FindSummaryItem(summary_.data(), name, value);
  }
  NOTEID Id() const override { return match_.ID; }
  uint16_t Class() const override { return match_.NoteClass; }
  ORIGINATORID Oid() const override { return match_.OriginatorID; }
  TIMEDATE Modified() const override { return match_.OriginatorID.SequenceTime; }
  DBHANDLE DatabaseHandle() const override { return db_; }
  void Database(std::string* server, std::string* file) const override {
    formula::DatabaseServerAndFile(db_, server, file);
  }

 private:
  const SEARCH_MATCH& match_;
  std::span<const uint8_t> summary_;  // the search's buffer, valid during its callback
  DBHANDLE db_;
};

// One selected note.
struct Row {
  SEARCH_MATCH match{};
  std::vector<std::vector<uint8_t>> columns;
  // The values of the sorted columns, kept only when a categorised one holds several
  // entries (the row then shows once per combination); the sort keys are the builder's.
  std::vector<FormulaValue> keys;
  bool first_key_one_text = false;  // the first sorted column holds one text or nothing
  std::vector<uint8_t> summary;
  bool has_parent = false;
  UNID parent{};
};

bool SameVersion(const ORIGINATORID& a, const ORIGINATORID& b) {
  return std::memcmp(&a.File, &b.File, sizeof a.File) == 0 && std::memcmp(&a.Note, &b.Note, sizeof a.Note) == 0 &&
         a.Sequence == b.Sequence && std::memcmp(&a.SequenceTime, &b.SequenceTime, sizeof a.SequenceTime) == 0;
}

bool IdBelow(const std::pair<NOTEID, ORIGINATORID>& a, NOTEID id) { return a.first < id; }

FormulaValue ValueOf(const std::vector<uint8_t>& item) {
  FormulaValue value;
  if (!formula::ValueFromItem(item, &value)) value = FormulaValue::Text("");
  return value;
}

// How the entry's value in `column`, when one text, collates against `text` (as their sort
// keys would order); nothing when the entry holds no text there.
std::optional<int> CollateText(const ViewEntry& entry, size_t column, std::string_view text) {
  if (column >= entry.columns.size()) return std::nullopt;
  const std::vector<uint8_t>& item = entry.columns[column];
  // A plain text, the usual key, is its bytes: read in place.
  if (item.size() >= 2 && ReadU16(item.data()) == TYPE_TEXT)
    return TextCollate(std::string_view(reinterpret_cast<const char*>(item.data()) + 2, item.size() - 2), text,
                       TEXT_COMPARE_NOCASE);
  const FormulaValue value = ValueOf(item);
  if (value.size() != 1 || value.kind != ValueKind::kText) return std::nullopt;
  return TextCollate(value.texts.front(), text, TEXT_COMPARE_NOCASE);
}

// A sorted value that key lookups can search by halves: one text, or nothing.
bool OneTextAtMost(const FormulaValue& value) {
  return value.size() == 0 || (value.kind == formula::ValueKind::kText && value.size() == 1);
}

// The single entry `i` of a value.
FormulaValue EntryOf(const FormulaValue& value, size_t i) {
  switch (value.kind) {
    case ValueKind::kText: return FormulaValue::Text(value.texts[i]);
    case ValueKind::kNumber: return FormulaValue::Number(value.numbers[i]);
    case ValueKind::kTime: return FormulaValue::Time(value.times[i]);
  }
  return FormulaValue::Text("");
}

class IndexBuilder {
 public:
  IndexBuilder(const ViewDesign& design, DBHANDLE data_db)
      : design_(design), db_(data_db), selection_(formula::PrepareFormula(design.formula)) {
    for (size_t c = 0; c < design.columns.size(); ++c) {
      const uint16_t flags = design.columns[c].flags;
      if (flags & (kColumnSorted | kColumnCategorized)) {
        sorted_.push_back(static_cast<int32_t>(c));
        descending_.push_back((flags & kColumnDescending) != 0);
      }
      column_formulas_.push_back(formula::PrepareFormula(design.columns[c].formula));
    }
  }

  STATUS Collect(TIMEDATE* until);
  std::shared_ptr<ViewIndex> Arrange();
  // The incremental path: the notes changed after `since`, then merged into a plain index.
  STATUS CollectChanges(const TIMEDATE& since, const ViewIndex& index, TIMEDATE* until);
  bool CanMergeInto(const ViewIndex& index) const;
  void Merge(ViewIndex* index);
  // Any index whose changed notes all still show where they did: their entries take the
  // new values in place. False, and the index untouched, otherwise.
  bool ReplaceInPlace(ViewIndex* index);

 private:
  static STATUS OnMatch(void* context, const SEARCH_MATCH* match, const void* summary);
  static STATUS OnChange(void* context, const SEARCH_MATCH* match, const void* summary);
  static bool Unchanged(void* context, NOTEID id, const ORIGINATORID& oid);
  STATUS Add(const SEARCH_MATCH& match, std::span<const uint8_t> summary);
  std::vector<uint8_t> ColumnValue(size_t c, const formula::EvaluationResult& result, SummaryNote& note) const;
  std::vector<uint8_t> EntrySummary(const Row& row, const formula::EvaluationResult& result,
                                    SummaryNote& note) const;
  // An instance of a main document in the view: its row and, when the row shows more
  // than once, the values of its sorted columns for this instance (else the row's own);
  // how they order is in order_ (sorted_.size() keys an instance, in view order).
  struct Instance {
    size_t row;
    std::vector<FormulaValue> keys;
  };
  // A row's own values are read from its columns, which stay in the row until its
  // entry is made.
  FormulaValue KeyOf(const Instance& instance, size_t key) const {
    if (!instance.keys.empty()) return instance.keys[key];
    return ValueOf(rows_[instance.row].columns[static_cast<size_t>(sorted_[key])]);
  }
  bool FirstKeyOneText(const Instance& instance) const {
    return instance.keys.empty() ? rows_[instance.row].first_key_one_text : OneTextAtMost(instance.keys.front());
  }
  void AddSortKeys(Row* row);
  bool Categorized(size_t key) const;
  bool Before(const SortKey* a, NOTEID a_id, const SortKey* b, NOTEID b_id) const;
  ViewEntry DocumentEntry(size_t row, bool response);
  std::vector<uint8_t> Placement(const Row& row) const;
  void SplitResponses(std::vector<size_t>* mains, std::multimap<std::string, size_t>* responses) const;
  std::vector<std::vector<FormulaValue>> Combinations(size_t r) const;
  std::vector<Instance> SortedInstances(const std::vector<size_t>& mains);
  int32_t AddCategory(ViewIndex* index, const Instance& instance, size_t key, int32_t parent) const;
  int32_t Append(ViewIndex* index, ViewEntry entry, int32_t parent) const;
  void AddDocument(ViewIndex* index, size_t row, int32_t parent, std::vector<bool>* placed,
                   const std::multimap<std::string, size_t>& responses);

  const ViewDesign& design_;
  DBHANDLE db_;
  formula::PreparedFormula selection_;                   // decoded once for every note
  std::vector<formula::PreparedFormula> column_formulas_;  // by column
  std::vector<int32_t> sorted_;
  std::vector<bool> descending_;  // of each sorted column
  std::deque<Row> rows_;  // never moved as it grows
  std::vector<SortKey> row_keys_;  // sorted_.size() keys a row, in row order
  std::vector<uint32_t> uses_;  // entries each row is still to give; its last one takes its values
  SortKeys sort_keys_;
  std::vector<SortKey> order_;
  std::set<NOTEID> changed_;  // notes changed or deleted since the index was built
  const ViewIndex* updated_ = nullptr;  // the index an update brings up to date
  std::vector<std::pair<NOTEID, ORIGINATORID>> searched_;  // the notes its search found
};

STATUS IndexBuilder::Collect(TIMEDATE* until) {
  return DbSearch(db_, NULLHANDLE, nullptr, SEARCH_SUMMARY, design_.class_mask, nullptr, OnMatch, this, until);
}

STATUS IndexBuilder::CollectChanges(const TIMEDATE& since, const ViewIndex& index, TIMEDATE* until) {
  updated_ = &index;
  NoteSearch search;
  search.flags = SEARCH_SUMMARY | SEARCH_ALL_STUBS;
  search.class_mask = design_.class_mask;
  search.since = &since;
  search.callback = OnChange;
  search.context = this;
  search.until = until;
  search.seen = Unchanged;
  return SearchNotes(db_, search);
}

// A note the last update took in, found again unchanged, is passed over before it is read.
bool IndexBuilder::Unchanged(void* context, NOTEID id, const ORIGINATORID& oid) {
  auto* builder = static_cast<IndexBuilder*>(context);
  const auto& known = builder->updated_->last_searched;
  const auto found = std::lower_bound(known.begin(), known.end(), id, IdBelow);
  if (found == known.end() || found->first != id || !SameVersion(found->second, oid)) return false;
  builder->searched_.emplace_back(id, oid);
  return true;
}

// Every other note found: new, changed or deleted.
STATUS IndexBuilder::OnChange(void* context, const SEARCH_MATCH* match, const void* summary) {
  auto* builder = static_cast<IndexBuilder*>(context);
  const NOTEID id = match->ID & ~NOTEID_DELETED_FLAG;
  builder->changed_.insert(id);
  if (match->ID & NOTEID_DELETED_FLAG) return NOERROR;
  builder->searched_.emplace_back(id, match->OriginatorID);
  return OnMatch(context, match, summary);
}

// A plain index stays plain: no categories, no notes naming a parent, every entry at the
// top, no sorted response column, and no changed note that would nest.
bool IndexBuilder::CanMergeInto(const ViewIndex& index) const {
  if (index.has_responses || index.entries.size() != index.top.size() || index.sorted_columns != sorted_)
    return false;
  for (int32_t c : sorted_)
    if (design_.columns[static_cast<size_t>(c)].flags & (kColumnCategorized | kColumnResponse)) return false;
  return std::none_of(rows_.begin(), rows_.end(), [](const Row& row) { return row.has_parent; });
}

// Drops the changed notes' entries, then places each collected row after the entries that
// do not sort after it, as a whole build would. In place, and no entry is renumbered, so
// a few changes in a large view cost little. Only the entries the search probes get keys.
void IndexBuilder::Merge(ViewIndex* index) {
  std::vector<size_t> rows(rows_.size());
  std::iota(rows.begin(), rows.end(), size_t{0});
  const std::vector<Instance> added = SortedInstances(rows);
  uses_.assign(rows_.size(), 1);
  auto& entries = index->entries;
  // Notes all above the highest id the view holds are new: no entry of theirs to drop.
  if (!changed_.empty() && *changed_.begin() <= index->highest_id) {
    const NOTEID lowest = *changed_.begin(), highest = *changed_.rbegin();
    entries.EraseIf(
        [&](const ViewEntry& e) { return e.id >= lowest && e.id <= highest && changed_.count(e.id); });
  }
  const size_t width = sorted_.size();
  std::vector<SortKey> probed(width);
  const auto keys_of = [&](const ViewEntry& entry) {
    for (size_t k = 0; k < width; ++k)
      probed[k] = sort_keys_.Of(ValueOf(entry.columns[static_cast<size_t>(sorted_[k])]), k);
    return probed.data();
  };
  // Where each added entry goes among the kept ones: after those that do not sort after
  // it. Added entries are in view order.
  std::vector<size_t> places(added.size());
  std::vector<ViewEntry> made;
  made.reserve(added.size());
  // In an index ordered by its first text, a text that differs from the added one places
  // the added entry with one collation: only equal texts need the keys.
  const bool kept_by_first_text = index->ordered_by_first_text;
  const size_t first_column = width ? static_cast<size_t>(sorted_.front()) : 0;
  size_t from = 0;
  for (size_t a = 0; a < added.size(); ++a) {
    const SortKey* keys = order_.data() + a * width;
    const NOTEID id = rows_[added[a].row].match.ID;
    const FormulaValue first = width ? KeyOf(added[a], 0) : FormulaValue();
    const bool by_text = kept_by_first_text && first.size() == 1 && first.kind == ValueKind::kText;
    from = entries.PartitionPoint(from, [&](const ViewEntry& entry) {
      if (by_text)
        if (const std::optional<int> order = CollateText(entry, first_column, first.texts.front()); order && *order)
          return *order < 0;
      return !Before(keys, id, keys_of(entry), entry.id);
    });
    places[a] = from;
    index->highest_id = std::max(index->highest_id, id);
    index->ordered_by_first_text = index->ordered_by_first_text && FirstKeyOneText(added[a]);
    made.push_back(DocumentEntry(added[a].row, false));
  }
  entries.Insert(places, std::move(made));
  // The index stays flat: its top-level list is every entry in order.
  const size_t listed = std::min(index->top.size(), entries.size());
  index->top.resize(entries.size());
  std::iota(index->top.begin() + static_cast<std::ptrdiff_t>(listed), index->top.end(), static_cast<int32_t>(listed));
  index->documents = static_cast<uint32_t>(entries.size());
  std::sort(searched_.begin(), searched_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  index->last_searched = std::move(searched_);
}

// Responses go in note order and the sorted values order the rest, so a changed note whose
// placement is as before, with no note added or gone, leaves every entry where it is.
bool IndexBuilder::ReplaceInPlace(ViewIndex* index) {
  std::unordered_map<NOTEID, std::vector<size_t>> entries_of;
  for (size_t i = 0; i < index->entries.size(); ++i) {
    const ViewEntry& entry = index->entries[i];
    if (!entry.category && changed_.count(entry.id)) entries_of[entry.id].push_back(i);
  }
  if (entries_of.size() != rows_.size()) return false;  // a note gone, or newly shown
  uses_.assign(rows_.size(), 0);
  for (size_t r = 0; r < rows_.size(); ++r) {
    const auto found = entries_of.find(rows_[r].match.ID);
    if (found == entries_of.end()) return false;
    const std::vector<uint8_t> placement = Placement(rows_[r]);
    for (size_t i : found->second)
      if (index->entries[i].placement != placement) return false;
    uses_[r] = static_cast<uint32_t>(found->second.size());
  }
  for (size_t r = 0; r < rows_.size(); ++r) {
    for (size_t i : entries_of[rows_[r].match.ID]) {
      ViewEntry& entry = index->entries[i];
      const bool response = entry.parent >= 0 && !index->entries[static_cast<size_t>(entry.parent)].category;
      ViewEntry fresh = DocumentEntry(r, response);
      entry.note_class = fresh.note_class;
      entry.columns = std::move(fresh.columns);
      entry.summary = std::move(fresh.summary);
    }
  }
  return true;
}

STATUS IndexBuilder::OnMatch(void* context, const SEARCH_MATCH* match, const void* summary) {
  const auto* bytes = static_cast<const uint8_t*>(summary);
  return static_cast<IndexBuilder*>(context)->Add(
      *match, bytes ? std::span<const uint8_t>(bytes, match->SummaryLength) : std::span<const uint8_t>());
}

STATUS IndexBuilder::Add(const SEARCH_MATCH& match, std::span<const uint8_t> summary) {
  Row row;
  row.match = match;
  SummaryNote note(row.match, summary, db_);
  formula::EvaluationResult result;
  if (!design_.formula.empty()) {
    const STATUS status = formula::EvaluateFormula(selection_, &note, &result);
    if (ERR(status) == STATUS_FORMULA_INVALID) return status;  // a damaged view stops
    if (status != NOERROR || !result.selected()) return NOERROR;
  }
  row.columns.reserve(design_.columns.size());
  for (size_t c = 0; c < design_.columns.size(); ++c) row.columns.push_back(ColumnValue(c, result, note));
  AddSortKeys(&row);
  std::vector<uint8_t> ref;
  row.has_parent = design_.hierarchy && note.GetItem("$REF", &ref) && ParentFromRef(ref, &row.parent);
  row.summary = design_.all_summary ? std::vector<uint8_t>(summary.begin(), summary.end())
                                    : EntrySummary(row, result, note);
  rows_.push_back(std::move(row));
  return NOERROR;
}

// The row's sort keys, made as it is collected; its values only when it shows more than once.
void IndexBuilder::AddSortKeys(Row* row) {
  std::vector<FormulaValue> values;
  values.reserve(sorted_.size());
  bool several = false;
  for (size_t k = 0; k < sorted_.size(); ++k) {
    values.push_back(ValueOf(row->columns[static_cast<size_t>(sorted_[k])]));
    row_keys_.push_back(sort_keys_.Of(values.back(), k));
    several = several || (Categorized(k) && values.back().size() > 1);
  }
  row->first_key_one_text = !values.empty() && OneTextAtMost(values.front());
  if (several) row->keys = std::move(values);
}

std::vector<uint8_t> IndexBuilder::ColumnValue(size_t c, const formula::EvaluationResult& result,
                                               SummaryNote& note) const {
  const ViewColumn& column = design_.columns[c];
  if (auto merged = result.columns.find(column.item_name); merged != result.columns.end())
    return formula::ValueToItem(merged->second);
  if (!column.formula.empty()) {
    formula::EvaluationResult own;
    if (formula::EvaluateFormula(column_formulas_[c], &note, &own) != NOERROR) return {};
    if (own.has_value) return formula::ValueToItem(own.value);
    return own.columns.empty() ? std::vector<uint8_t>{} : formula::ValueToItem(own.columns.begin()->second);
  }
  if (!column.constant.empty()) return column.constant;
  std::vector<uint8_t> value;
  if (!column.item_name.empty()) note.GetItem(column.item_name, &value);
  return value;
}

// The entry's item table: the columns' item names and the summary item list (computed
// by a merged column record, or the note's item).
std::vector<uint8_t> IndexBuilder::EntrySummary(const Row& row, const formula::EvaluationResult& result,
                                                SummaryNote& note) const {
  std::vector<SummaryEntry> entries;
  entries.reserve(design_.columns.size() + design_.summary_names.size());
  std::vector<std::vector<uint8_t>> computed;  // values made here, kept until the summary is built
  computed.reserve(design_.summary_names.size());
  auto add = [&](std::string_view name, std::span<const uint8_t> value) {
    if (name.empty() || value.empty()) return;
    for (const auto& entry : entries)
      if (formula::SameName(entry.name, name)) return;
    entries.push_back({name, std::string_view(reinterpret_cast<const char*>(value.data()), value.size())});
  };
  for (size_t c = 0; c < design_.columns.size(); ++c) add(design_.columns[c].item_name, row.columns[c]);
  for (const auto& name : design_.summary_names) {
    std::span<const uint8_t> value;
    if (auto merged = result.columns.find(name); merged != result.columns.end()) {
      add(name, computed.emplace_back(formula::ValueToItem(merged->second)));
    } else if (note.Find(name, &value)) {
      add(name, value);
    }
  }
  return BuildSummary(entries);
}

int32_t IndexBuilder::Append(ViewIndex* index, ViewEntry entry, int32_t parent) const {
  const auto at = static_cast<int32_t>(index->entries.size());
  auto& siblings = parent < 0 ? index->top : index->entries[static_cast<size_t>(parent)].children;
  entry.parent = parent;
  entry.level = parent < 0 ? 0 : static_cast<uint16_t>(index->entries[static_cast<size_t>(parent)].level + 1);
  entry.index_in_parent = static_cast<uint32_t>(siblings.size());
  siblings.push_back(at);
  index->entries.push_back(std::move(entry));
  return at;
}

std::string UnidKey(const UNID& unid) { return std::string(reinterpret_cast<const char*>(&unid), sizeof unid); }

// The entry of row `row`: a response shows only the response columns, a main document all
// others. The row's last entry takes its values.
ViewEntry IndexBuilder::DocumentEntry(size_t row, bool response) {
  Row& source = rows_[row];
  ViewEntry entry;
  entry.id = source.match.ID;
  entry.unid = UnidOf(source.match.OriginatorID);
  entry.note_class = source.match.NoteClass;
  entry.placement = Placement(source);
  if (uses_[row] > 1) {
    --uses_[row];
    entry.columns = source.columns;
    entry.summary = source.summary;
  } else {
    entry.columns = std::move(source.columns);
    entry.summary = std::move(source.summary);
  }
  for (size_t c = 0; c < entry.columns.size(); ++c)
    if (((design_.columns[c].flags & kColumnResponse) != 0) != response) entry.columns[c].clear();
  return entry;
}

// What decides where a row's entries go besides its note id: the values of the sorted
// columns and the parent it names. Equal placements of one note place it alike.
std::vector<uint8_t> IndexBuilder::Placement(const Row& row) const {
  std::vector<uint8_t> placement;
  for (int32_t c : sorted_) {
    const auto& value = row.columns[static_cast<size_t>(c)];
    const auto size = static_cast<uint32_t>(value.size());
    placement.insert(placement.end(), reinterpret_cast<const uint8_t*>(&size),
                     reinterpret_cast<const uint8_t*>(&size) + sizeof size);
    placement.insert(placement.end(), value.begin(), value.end());
  }
  placement.push_back(row.has_parent ? 1 : 0);
  const auto* parent = reinterpret_cast<const uint8_t*>(&row.parent);
  if (row.has_parent) placement.insert(placement.end(), parent, parent + sizeof row.parent);
  return placement;
}

// A document entry and, below it, its responses in note order (each placed once).
void IndexBuilder::AddDocument(ViewIndex* index, size_t row, int32_t parent, std::vector<bool>* placed,
                               const std::multimap<std::string, size_t>& responses) {
  const ViewEntry* above = parent >= 0 ? &index->entries[static_cast<size_t>(parent)] : nullptr;
  if (index->entries.size() >= 0x7FFFFFFF || (above && above->level + 1 >= COLLECTION_MAX_LEVELS)) return;
  (*placed)[row] = true;
  const int32_t at = Append(index, DocumentEntry(row, above != nullptr && !above->category), parent);
  auto [first, last] = responses.equal_range(UnidKey(UnidOf(rows_[row].match.OriginatorID)));
  for (auto it = first; it != last; ++it)
    if (!(*placed)[it->second]) AddDocument(index, it->second, at, placed, responses);
}

void IndexBuilder::SplitResponses(std::vector<size_t>* mains, std::multimap<std::string, size_t>* responses) const {
  if (std::none_of(rows_.begin(), rows_.end(), [](const Row& row) { return row.has_parent; })) {
    for (size_t r = 0; r < rows_.size(); ++r) mains->push_back(r);
    return;
  }
  std::map<std::string, size_t> by_unid;
  for (size_t r = 0; r < rows_.size(); ++r) by_unid.emplace(UnidKey(UnidOf(rows_[r].match.OriginatorID)), r);
  for (size_t r = 0; r < rows_.size(); ++r) {
    const Row& row = rows_[r];
    if (row.has_parent && by_unid.count(UnidKey(row.parent)) && !SameUnid(row.parent, UnidOf(row.match.OriginatorID)))
      responses->emplace(UnidKey(row.parent), r);
    else
      mains->push_back(r);
  }
}

bool IndexBuilder::Categorized(size_t key) const {
  return design_.columns[static_cast<size_t>(sorted_[key])].flags & kColumnCategorized;
}

// Whether the sort keys `a` of note `a_id` come before `b` of `b_id`: by the sorted columns
// (descending ones reversed), then by note id.
bool IndexBuilder::Before(const SortKey* a, NOTEID a_id, const SortKey* b, NOTEID b_id) const {
  for (size_t k = 0; k < sorted_.size(); ++k) {
    const int c = sort_keys_.Compare(a[k], b[k]);
    if (c != 0) return descending_[k] ? c > 0 : c < 0;
  }
  return a_id < b_id;
}

// The key combinations of row `r`: one per combination of the entries of categorised
// columns (bounded); none when no categorised column has several entries, so the row's
// own sort keys serve.
std::vector<std::vector<FormulaValue>> IndexBuilder::Combinations(size_t r) const {
  constexpr size_t kMaxInstancesPerDocument = 1024;
  const std::vector<FormulaValue>& keys = rows_[r].keys;
  if (keys.empty()) return {};
  std::vector<std::vector<FormulaValue>> combinations{{}};
  for (size_t k = 0; k < sorted_.size(); ++k) {
    const FormulaValue& key = keys[k];
    const size_t count = Categorized(k) ? std::max<size_t>(key.size(), 1) : 1;
    std::vector<std::vector<FormulaValue>> next;
    for (const auto& combination : combinations) {
      for (size_t i = 0; i < count && next.size() < kMaxInstancesPerDocument; ++i) {
        next.push_back(combination);
        next.back().push_back(Categorized(k) && key.size() ? EntryOf(key, i) : key);
      }
    }
    combinations = std::move(next);
  }
  return combinations;
}

// One instance per key combination of the main documents, in the order of the sorted
// columns, then of note ids. Positions are sorted, so instances move only once.
std::vector<IndexBuilder::Instance> IndexBuilder::SortedInstances(const std::vector<size_t>& mains) {
  const size_t width = sorted_.size();
  std::vector<Instance> instances;
  instances.reserve(mains.size());
  std::vector<SortKey> order;
  order.reserve(mains.size() * width);
  for (size_t r : mains) {
    std::vector<std::vector<FormulaValue>> combinations = Combinations(r);
    if (combinations.empty()) {
      order.insert(order.end(), row_keys_.begin() + static_cast<std::ptrdiff_t>(r * width),
                   row_keys_.begin() + static_cast<std::ptrdiff_t>((r + 1) * width));
      instances.push_back({r, {}});
    }
    for (auto& keys : combinations) {
      for (size_t k = 0; k < width; ++k) order.push_back(sort_keys_.Of(keys[k], k));
      instances.push_back({r, std::move(keys)});
    }
  }
  std::vector<uint32_t> positions(instances.size());
  std::vector<NOTEID> ids(instances.size());
  for (uint32_t i = 0; i < positions.size(); ++i) {
    positions[i] = i;
    ids[i] = rows_[instances[i].row].match.ID;
  }
  std::stable_sort(positions.begin(), positions.end(), [&](uint32_t a, uint32_t b) {
    return Before(order.data() + a * width, ids[a], order.data() + b * width, ids[b]);
  });
  std::vector<Instance> sorted;
  sorted.reserve(instances.size());
  order_.clear();
  order_.reserve(order.size());
  for (uint32_t position : positions) {
    sorted.push_back(std::move(instances[position]));
    order_.insert(order_.end(), order.begin() + position * width, order.begin() + (position + 1) * width);
  }
  return sorted;
}

// A category entry holding the instance's value of sorted column `key`.
int32_t IndexBuilder::AddCategory(ViewIndex* index, const Instance& instance, size_t key, int32_t parent) const {
  ViewEntry category;
  category.id = NOTEID_CATEGORY;
  category.category = true;
  const size_t column = static_cast<size_t>(sorted_[key]);
  category.columns.resize(design_.columns.size());
  category.columns[column] = formula::ValueToItem(KeyOf(instance, key));
  const auto& value = category.columns[column];
  category.summary = BuildSummary({{design_.columns[column].item_name,
                                    std::string_view(reinterpret_cast<const char*>(value.data()), value.size())}});
  return Append(index, std::move(category), parent);
}

std::shared_ptr<ViewIndex> IndexBuilder::Arrange() {
  auto index = std::make_shared<ViewIndex>();
  index->sorted_columns = sorted_;
  index->documents = static_cast<uint32_t>(rows_.size());
  index->has_responses = std::any_of(rows_.begin(), rows_.end(), [](const Row& row) { return row.has_parent; });
  for (const Row& row : rows_) index->highest_id = std::max(index->highest_id, row.match.ID);
  std::vector<size_t> mains;
  std::multimap<std::string, size_t> responses;
  SplitResponses(&mains, &responses);
  std::vector<size_t> categorized;  // keys of categorised columns
  for (size_t k = 0; k < sorted_.size(); ++k)
    if (Categorized(k)) categorized.push_back(k);
  // Positions hold 32 levels: categories take at most half of them.
  if (categorized.size() > COLLECTION_MAX_LEVELS / 2) categorized.resize(COLLECTION_MAX_LEVELS / 2);
  std::vector<bool> placed(rows_.size());
  std::vector<int32_t> open;  // the open category entry of each categorised level
  const std::vector<Instance> instances = SortedInstances(mains);
  uses_.assign(rows_.size(), 1);
  for (const Instance& instance : instances) ++uses_[instance.row];
  for (size_t r : mains) --uses_[r];
  // Every document entry, so they are not moved as the index grows; categories come on top.
  index->entries.reserve(instances.size() + rows_.size() - mains.size());
  const size_t width = sorted_.size();
  for (size_t i = 0; i < instances.size(); ++i) {
    const Instance& instance = instances[i];
    size_t same = 0;  // categories shared with the previous instance
    while (i > 0 && same < open.size() &&
           sort_keys_.Compare(order_[(i - 1) * width + categorized[same]], order_[i * width + categorized[same]]) == 0)
      ++same;
    open.resize(same);
    for (size_t level = same; level < categorized.size(); ++level)
      open.push_back(AddCategory(index.get(), instance, categorized[level], open.empty() ? -1 : open.back()));
    AddDocument(index.get(), instance.row, open.empty() ? -1 : open.back(), &placed, responses);
  }
  // Responses in a cycle or nested too deeply still show, as main documents at the end.
  for (size_t r = 0; r < rows_.size(); ++r)
    if (!placed[r]) AddDocument(index.get(), r, -1, &placed, responses);
  for (size_t i = index->entries.size(); i-- > 0;) {
    const int32_t parent = index->entries[i].parent;
    if (parent >= 0) index->entries[static_cast<size_t>(parent)].descendants += 1 + index->entries[i].descendants;
  }
  index->ordered_by_first_text =
      !sorted_.empty() && !index->has_responses && categorized.empty() &&
      !(design_.columns[static_cast<size_t>(sorted_.front())].flags & kColumnDescending) &&
      std::all_of(instances.begin(), instances.end(), [this](const Instance& i) { return FirstKeyOneText(i); });
  return index;
}

}  // namespace

uint32_t IndexInParent(const ViewIndex& index, size_t at) {
  const bool flat = index.top.size() == index.entries.size();
  return flat ? static_cast<uint32_t>(at) : index.entries[at].index_in_parent;
}

bool ColumnEquals(const ViewEntry& entry, size_t column, std::string_view text) {
  if (column >= entry.columns.size() || entry.columns[column].empty()) return false;
  const FormulaValue value = ValueOf(entry.columns[column]);
  for (size_t i = 0; i < value.size(); ++i)
    if (formula::CompareTexts(formula::EntryText(value, i), text, true) == 0) return true;
  return false;
}

bool FirstTextRange(const ViewIndex& index, std::string_view text, size_t* first, size_t* last) {
  *first = *last = 0;
  if (!index.ordered_by_first_text) return false;
  const size_t column = static_cast<size_t>(index.sorted_columns.front());
  // Below, equal to or above 0 as the entry sorts before, with or after the key; nothing
  // sorts before every text.
  const auto compare = [&](const ViewEntry& entry) { return CollateText(entry, column, text).value_or(-1); };
  *first = index.entries.PartitionPoint(0, [&](const ViewEntry& e) { return compare(e) < 0; });
  // A key's entries are few beside the view's.
  *last = index.entries.PartitionPointNear(*first, [&](const ViewEntry& e) { return compare(e) == 0; });
  return true;
}

STATUS BuildViewIndex(DBHANDLE view_db, DBHANDLE data_db, NOTEID view_id, std::shared_ptr<ViewIndex>* index,
                      TIMEDATE* until) {
  auto design = std::make_shared<ViewDesign>();
  STATUS status = ReadViewDesign(view_db, view_id, design.get());
  if (status != NOERROR) return status;
  IndexBuilder builder(*design, data_db);
  status = builder.Collect(until);
  if (status != NOERROR) return status;
  *index = builder.Arrange();
  (*index)->design = std::move(design);
  return NOERROR;
}

STATUS UpdateViewIndex(DBHANDLE data_db, const TIMEDATE& since, ViewIndex* index, bool* updated, TIMEDATE* until) {
  *updated = false;
  if (!index->design) return NOERROR;
  IndexBuilder builder(*index->design, data_db);
  if (STATUS status = builder.CollectChanges(since, *index, until)) return status;
  if (builder.CanMergeInto(*index)) {
    builder.Merge(index);
  } else if (!builder.ReplaceInPlace(index)) {
    return NOERROR;
  }
  *updated = true;
  return NOERROR;
}

}  // namespace rivov::view
