// The databases and view the start dialog last compared, kept in section "Varix" of the
// suite's settings as network paths and a view name.
#pragma once
#include "core/string/KRVString.h"

constexpr char LAST_USED_FIRST_KEY[] = "DIFFLastUsed1";
constexpr char LAST_USED_SECOND_KEY[] = "DIFFLastUsed2";
constexpr char LAST_VIEW_KEY[] = "DIFFLastView";

struct CompareChoice {
  CKRVString firstServer, firstFile;
  CKRVString secondServer, secondFile;
  CKRVString viewName;
};

// The last-used choice; a current path (may be null or empty) that differs from the last
// first database, ignoring case, becomes both databases and clears the view.
CompareChoice LoadLastUsedCompareSettings(const char* currentPath);
// A side whose network path cannot be built keeps its stored value.
void SaveLastUsedCompareSettings(const CompareChoice& choice);
