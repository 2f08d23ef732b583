// Lists of item names used by the data-note rewrite and by source control: the names of a
// note's script object items, sorted ignoring case, with names repeated but for case removed.
#pragma once
#include <cstdint>
#include <list>

#include "core/string/KRVString.h"
#include "rivov/types.h"

typedef std::list<CKRVString> ItemNameList;

// The context of CollectScriptObjectItemNames.
struct ScriptObjectNames {
  NOTEHANDLE note;
  ItemNameList* names;
};

// An ItemScan callback: appends the name of every item whose first instance is script
// object code (data type 20), and the names of the items that hold script objects by name.
// A name is appended once per item of the name scanned. Always 0.
STATUS CollectScriptObjectItemNames(uint16_t itemFlags, const char* name, uint16_t nameLength, const void* value,
                                    uint32_t valueLength, void* context);

// Sorts the names ignoring case (CompareText's no-case mode); equal names keep their order.
void SortListNoCase(ItemNameList* names);
// Removes every name equal but for case to the one kept before it: on a sorted list every
// name stays once, written as at its first occurrence.
void RemoveAdjacentDuplicatesNoCase(ItemNameList* names);
