// The built-in filter tables a filter set starts from: the record filters of rich text,
// actions, queries and view maps (each list sorted by its labels in the current language)
// and the item filters in their deciding order.
#pragma once
#include "compare/filters/FilterSet.h"

// The four record lists of `set`, each emptied, filled and sorted.
void BuildRecordFilterTables(FilterSet& set);
void AddRichTextFilters(FilterSet& set);
void AddActionFilters(FilterSet& set);
void AddQueryFilters(FilterSet& set);
void AddViewMapFilters(FilterSet& set);
// The item list emptied and filled with the 23 built-in item filters, unsorted.
void AddDefaultItemFilters(FilterSet& set);
