/*
 * Looks up, changes and copies the filters that decide what a comparison leaves out. Item names go
 * through FirstMatch, where list order decides; records are found by signature in the list of
 * their data type, then in the rich-text list. Copies clone their entries, so changing a flag in
 * one set leaves the other alone. GetFilterSet loads the one process-wide set on first use and
 * hands out the same object from then on.
 */
#include "compare/filters/FilterSet.h"

#include <mutex>
#include <type_traits>

#include "compare/filters/BuiltinFilterTables.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "rivov/types.h"

namespace {

// Record lists need CloneRecordFilter, since Clone returns the base type, which a RecordFilterList
// cannot hold. Entries must not be null.
template <typename List>
List CloneList(const List& list) {
  List clones;
  clones.reserve(list.size());
  for (const auto& entry : list) {
    if constexpr (std::is_same_v<List, RecordFilterList>)
      clones.push_back(entry->CloneRecordFilter());
    else
      clones.push_back(entry->Clone());
  }
  return clones;
}

// The first item filter that matches an already lower-cased name.
CDIFFFilterNode* FirstMatch(const ItemFilterList& list, const CKRVString& lowerName) {
  const std::string_view name(lowerName.GetText(), lowerName.GetLength());
  // The name is checked for ASCII once here, not again for each filter in the loop.
  const bool ascii = IsAsciiText(lowerName);
  for (const auto& filter : list)
    if (filter->MatchesLower(name, ascii)) return filter.get();
  return nullptr;
}

// The return type follows the constness of the set, so one switch serves both overloads of
// RecordListFor.
template <typename Set>
auto ListForType(Set& set, uint16_t dataType) -> decltype(&set.m_richText) {
  switch (dataType) {
    case TYPE_COMPOSITE: return &set.m_richText;
    case TYPE_QUERY: return &set.m_query;
    case TYPE_ACTION: return &set.m_action;
    case TYPE_VIEWMAP_DATASET:
    case TYPE_VIEWMAP_LAYOUT: return &set.m_viewMap;
    default: return nullptr;
  }
}

CDIFFCDFilterNode* FindBySignature(const RecordFilterList& list, uint16_t signature) {
  for (const auto& entry : list)
    if (entry->GetSignature() == signature) return entry.get();
  return nullptr;
}

// The set is const but the entry found is not, because the lists hold shared pointers to mutable
// entries. ExcludeRecordFilter relies on this to set the flag.
CDIFFCDFilterNode* FindEntry(const FilterSet& set, uint16_t dataType, uint16_t signature) {
  const RecordFilterList* list = set.RecordListFor(dataType);
  if (!list) return nullptr;
  CDIFFCDFilterNode* found = FindBySignature(*list, signature);
  // An entry found here belongs to the rich-text list. Changing its flag for type 16, for example,
  // also changes it for type 1 and for the other types that fall back to it.
  if (!found && dataType != TYPE_COMPOSITE) found = FindBySignature(set.m_richText, signature);
  return found;
}

}  // namespace

// Each list is cloned by name, so a list added to the class must be added here too, or copies will
// have it empty.
FilterSet::FilterSet(const FilterSet& other)
    : m_richText(CloneList(other.m_richText)),
      m_viewMap(CloneList(other.m_viewMap)),
      m_action(CloneList(other.m_action)),
      m_query(CloneList(other.m_query)),
      m_items(CloneList(other.m_items)) {}

RecordFilterList* FilterSet::RecordListFor(uint16_t dataType) { return ListForType(*this, dataType); }

const RecordFilterList* FilterSet::RecordListFor(uint16_t dataType) const { return ListForType(*this, dataType); }

const CDIFFFilterNode* FilterSet::FindItemFilter(const CKRVString& name) const {
  return FirstMatch(m_items, name.ToLower());
}

void FilterSet::SetItemFilter(const CKRVString& name, bool excluded) {
  // The match may be a broader entry than the name given: with "form*" first in the list, setting
  // "FormName" changes the flag for every name that starts with "form". Setting "Form*" again
  // finds that same entry, as "form*" starts with "form".
  if (CDIFFFilterNode* found = FirstMatch(m_items, name.ToLower())) {
    found->SetExcluded(excluded);
    return;
  }
  m_items.push_back(MakeItemFilter(name, excluded));
}

void FilterSet::ResetToDefaults() {
  BuildRecordFilterTables(*this);
  AddDefaultItemFilters(*this);
}

void FilterSet::AssignRecordFilters(const FilterSet& other) {
  // Assigning a set to itself would only swap its entries for equal clones and leave pointers to
  // the old ones dangling. Pointers taken from these lists before a real assignment must be
  // dropped as well.
  if (&other == this) return;
  m_richText = CloneList(other.m_richText);
  m_viewMap = CloneList(other.m_viewMap);
  m_action = CloneList(other.m_action);
  m_query = CloneList(other.m_query);
}

const CDIFFCDFilterNode* FindFilterEntry(const FilterSet& set, uint16_t dataType, uint16_t signature) {
  return FindEntry(set, dataType, signature);
}

std::shared_ptr<CDIFFCDFilterNode> MakeUnrecognizedRecordFilter(uint16_t signature, bool excluded,
                                                                bool defaultExcluded) {
  CKRVString label;
  FormatMessageString(MSG_UNRECOGNIZED_RECORD, &label, static_cast<int>(signature));
  return std::make_shared<CDIFFCDFilterNode>(signature, label, excluded, defaultExcluded);
}

bool ExcludeRecordFilter(FilterSet& set, uint16_t dataType, uint16_t signature) {
  RecordFilterList* list = set.RecordListFor(dataType);
  // FindEntry returns null both for a type without a list and for an unknown signature, so the
  // list is checked first to tell them apart.
  if (!list) return false;
  if (CDIFFCDFilterNode* entry = FindEntry(set, dataType, signature))
    entry->SetExcluded(true);
  else
    list->push_back(MakeUnrecognizedRecordFilter(signature, true, false));
  return true;
}

FilterSet& GetFilterSet() {
  static FilterSet set;
  static std::once_flag built;
  // Concurrent first callers wait here until loading ends. If LoadFilterSet throws, the flag stays
  // unset and the next call loads into the same set again.
  std::call_once(built, [] { LoadFilterSet(set); });
  return set;
}
