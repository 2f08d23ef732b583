// The field filter: item names both field checks leave out, read from "quesfilter.ini" in
// the data directory (made with the default name when missing).
#pragma once
#include <vector>

#include "core/string/KRVString.h"

typedef std::vector<CKRVString> FieldFilterList;

// The file's name and section, and the one name a new file holds.
constexpr char FIELD_FILTER_FILE[] = "quesfilter.ini";
constexpr char FIELD_FILTER_SECTION[] = "[FIELDFILTER]";
constexpr char FIELD_FILTER_DEFAULT[] = "OriginalModTime";

// Fills `filter` (emptied first) from the file; a missing file is made with the default
// name and a file that cannot be read or made leaves the default name: never a failure.
void LoadFieldFilter(FieldFilterList* filter);
// Whether an entry names the item, case ignored.
bool FieldFilterContains(const FieldFilterList& filter, const CKRVString& name);
