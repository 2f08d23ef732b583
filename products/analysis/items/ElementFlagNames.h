// The option and hide names of a design element's analysis document ("fobjOptions" and
// "fobjHideFlags"), derived from its $Flags, its note class and its $PublicAccess.
#pragma once
#include <cstdint>
#include <vector>

#include "core/string/KRVString.h"

// "NoRefreshModify", "PropagateNoChange", "NoMenu", "Public_Access", each at most once.
std::vector<CKRVString> ElementOptionNames(const CKRVString& flags, uint16_t noteClass,
                                           const CKRVString& publicAccess);
// Every "0" and "3" to "9" of the flags in their order, then "Web", "Rivov", "Mobile".
std::vector<CKRVString> ElementHideNames(const CKRVString& flags);
