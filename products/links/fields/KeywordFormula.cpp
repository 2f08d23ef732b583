// Keyword formulas computed over the document copy: the defaults of the fields a formula
// reads are computed into the copy first, each field at most once per formula.
#include <cstring>

#include "core/items/LittleEndianWords.h"
#include "fields/FieldRecordParts.h"
#include "fields/FormulaOnNote.h"
#include "fields/KeywordChoices.h"
#include "records/LinkCheckLists.h"
#include "rivov/item.h"
#include "rivov/types.h"

namespace {

// The item flags of a computed default: summary.
constexpr uint16_t kDefaultItemFlags = ITEM_SUMMARY;
constexpr size_t kTypeWordSize = 2;

// Names already visited while one field's default is worked out, shared by the whole recursion.
typedef std::vector<CKRVString> ProcessedNames;

bool Contains(const ProcessedNames& names, const CKRVString& name) {
  for (const CKRVString& listed : names)
    if (SameTextNoCase(listed, name)) return true;
  return false;
}

// Asks only whether the item is there, so the value outputs are null; any failure status counts as
// absent.
bool HasItem(NOTEHANDLE note, const CKRVString& name) {
  return ItemInfo(note, name.GetText(), static_cast<uint16_t>(name.GetLength()), nullptr, nullptr, nullptr, nullptr) ==
         0;
}

// The first field record of the name whose default the copy still needs: the copy has no
// such item, or the field is computed for display.
bool FindDefaultField(const CompositeRecordList& records, const CKRVString& name, NOTEHANDLE copy,
                      FieldRecordParts* found) {
  // The list is the one the form walk is still expanding: it holds the subforms placed so far, but
  // not those of hotspots further on. Each field record read overwrites the output, which
  // therefore has meaning only when true is returned.
  for (const auto& record : records) {
    if (record->GetKind() != CD_KIND_FIELD ||
        !ReadFieldRecordParts(record->GetData(), record->GetLength(), found) || !SameTextNoCase(found->name, name))
      continue;
    if (!HasItem(copy, name) || found->IsComputedForDisplay()) return true;
  }
  return false;
}

// Works depth first: if A's default reads B and B's reads C, then C is appended to the copy first,
// then B, then A, so each formula finds its inputs in place.
void ComputeFieldDefault(const CKRVString& name, ProcessedNames* processed, const CompositeRecordList& records,
                         NOTEHANDLE copy) {
  if (Contains(*processed, name)) return;
  // Recorded before the recursion, which is what ends a cycle: with A reading B and B reading A,
  // the second visit to A returns at once.
  processed->push_back(name);
  FieldRecordParts field;
  if (!FindDefaultField(records, name, copy, &field) || field.defaultLength == 0) return;
  // The exact comparison only saves a call. The field's own name in another case does recurse, but
  // stops at the visited list, which ignores case.
  for (const CKRVString& read : FormulaFieldNames(field.defaultValue, field.defaultLength))
    if (std::strcmp(read.GetText(), name.GetText()) != 0) ComputeFieldDefault(read, processed, records, copy);
  std::vector<uint8_t> value;
  // A default that fails to compute adds no item, and the fields that depend on it are still
  // computed without it.
  if (ComputeOnNote(field.defaultValue, field.defaultLength, copy, &value) || value.size() < kTypeWordSize) return;
  const uint16_t type = ReadLittleWord(value.data());
  // The type is passed separately, so the word is cut from the data: a 7-byte text value becomes a
  // 5-byte item.
  ItemAppend(copy, kDefaultItemFlags, name.GetText(), static_cast<uint16_t>(name.GetLength()), type,
             value.data() + kTypeWordSize, static_cast<uint32_t>(value.size() - kTypeWordSize));
}

}  // namespace

// Prepares the copy, computes the formula over it, then adds the result to whatever choices
// earlier records of the same field gave. Items appended to the copy stay there for the formulas
// evaluated later in the walk.
void EvaluateKeywordFormula(CompositeRecordList& records, const CKRVString& fieldName,
                            const std::vector<uint8_t>& formula, KeywordChoiceCollector* collector) {
  const auto length = static_cast<uint16_t>(formula.size());
  for (const CKRVString& read : FormulaFieldNames(formula.data(), length)) {
    // The field's own default is not needed to list its choices, so a formula that reads its own
    // field sees only what the copy already holds.
    if (SameTextNoCase(read, fieldName)) continue;
    // The visited list starts empty for each field read. A default appended for an earlier one is
    // then recognised by its item in the copy, unless the field is computed for display.
    ProcessedNames processed;
    ComputeFieldDefault(read, &processed, records, collector->copy);
  }
  std::vector<uint8_t> value;
  if (ComputeOnNote(formula.data(), length, collector->copy, &value) || value.size() < kTypeWordSize) return;
  const uint16_t type = ReadLittleWord(value.data());
  const uint8_t* data = value.data() + kTypeWordSize;
  const auto dataLength = static_cast<uint32_t>(value.size() - kTypeWordSize);
  // Indexing creates an entry when the field has none yet, even if the value turns out to hold no
  // choice.
  std::vector<CKRVString>& choices = (*collector->choices)[fieldName];
  if (type == TYPE_TEXT_LIST) {
    const std::vector<CKRVString> entries = TextListEntries(data, dataLength);
    choices.insert(choices.end(), entries.begin(), entries.end());
  } else if (type == TYPE_TEXT) {
    // A text value of just the type word gives one choice of zero length, so the field keeps its
    // entry and is checked.
    choices.emplace_back(reinterpret_cast<const char*>(data), size_t{dataLength});
  }
  // An entry left empty, as after a number result, would make the value check reject every stored
  // value; without an entry the field is skipped. Choices from an earlier record keep it. The
  // reference above is dead after the erase, so this stays last.
  if (choices.empty()) collector->choices->erase(fieldName);
}
