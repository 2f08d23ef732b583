// The filter set: which items and which rich-text record kinds a comparison leaves out.
// Four lists of record filters (one per kind of item that holds records) and one list of
// item filters in which the first entry that matches a name decides. One process-wide set
// is built from the built-in tables and the user's "diffilter.ini" in the data directory.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compare/filters/FilterNode.h"

// The filter file in the platform data directory; lines longer than this are cut.
constexpr char FILTER_FILE_NAME[] = "diffilter.ini";
constexpr size_t FILTER_LINE_MAX_BYTES = 255;
constexpr char FILTER_RECORD_SECTION[] = "[CDFILTER]";
constexpr char FILTER_ITEM_SECTION[] = "[ITEMS]";

using RecordFilterList = std::vector<std::shared_ptr<CDIFFCDFilterNode>>;
using ItemFilterList = std::vector<std::shared_ptr<CDIFFFilterNode>>;

class FilterSet {
 public:
  FilterSet() = default;
  // A full copy: every entry is cloned, so two sets never share entries.
  FilterSet(const FilterSet& other);
  FilterSet& operator=(const FilterSet&) = delete;

  // The record list of a data type: 1 rich text, 15 query, 16 action, 18 and 19 view map;
  // null for any other type.
  RecordFilterList* RecordListFor(uint16_t dataType);
  const RecordFilterList* RecordListFor(uint16_t dataType) const;

  // The first item filter that matches the name, or null.
  const CDIFFFilterNode* FindItemFilter(const CKRVString& name) const;
  // Sets the flag of the first item filter that matches, else appends a filter (a prefix
  // filter when the name ends with "*").
  void SetItemFilter(const CKRVString& name, bool excluded);

  // The built-in tables again, every record entry at its default.
  void ResetToDefaults();
  // The four record lists become clones of the other set's; the item list stays.
  void AssignRecordFilters(const FilterSet& other);

  RecordFilterList m_richText;  // data type 1
  RecordFilterList m_viewMap;   // data types 18 and 19
  RecordFilterList m_action;    // data type 16
  RecordFilterList m_query;     // data type 15
  ItemFilterList m_items;
};

// The record entry for a data type and signature; a type other than 1 falls back to the
// rich-text list. Null when none.
const CDIFFCDFilterNode* FindFilterEntry(const FilterSet& set, uint16_t dataType, uint16_t signature);
// Excludes the entry FindFilterEntry finds; without one, a type that has a list gets a new
// excluded entry. False (nothing changed) for a type without a list.
bool ExcludeRecordFilter(FilterSet& set, uint16_t dataType, uint16_t signature);
// The entry of a signature without a built-in one, labelled "Unrecognized (%d)".
std::shared_ptr<CDIFFCDFilterNode> MakeUnrecognizedRecordFilter(uint16_t signature, bool excluded, bool defaultExcluded);

// The process filter set, built on the first call (safe against concurrent first calls).
FilterSet& GetFilterSet();

// Filling a set: the built-in tables, then the filter file when it can be opened.
void LoadFilterSet(FilterSet& set);
// The filter file's lines as its reader takes them: a record line (true when its data
// type names a list other than by type 19, and its four numbers are there), an item line.
bool ReadCDFilterLine(FilterSet& set, const char* line);
void ReadItemFilterLine(FilterSet& set, const char* line);
// The file's text: records of types 1, 16, 18, 15, then the item filters.
std::string FilterFileText(const FilterSet& set);
// Writes the file through a temporary file renamed over it; false on any failure, and
// the old file is then left as it was.
bool SaveFilterSet(const FilterSet& set);
