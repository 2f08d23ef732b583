// Lists kept in one setting as comma-separated text. Splitting skips empty pieces (as
// strtok does); a text without any piece becomes one entry holding the whole text.
#pragma once
#include <cstdint>
#include <vector>

#include "core/string/KRVString.h"

// Splitting appends to the list and answers the list's size.
int32_t SplitCommaList(const char* text, std::vector<CKRVString>& list);
// Each piece converted as atoi does.
int32_t SplitCommaIntList(const char* text, std::vector<int32_t>& list);

// Joining: "," between entries; an empty first entry leaves no leading comma.
void JoinListWithCommas(CKRVString* out, const std::vector<CKRVString>& list);
void JoinIntListWithCommas(CKRVString* out, const std::vector<int32_t>& list);

// True when an entry equals the text exactly.
bool FindInList(const std::vector<CKRVString>& list, const char* text);
