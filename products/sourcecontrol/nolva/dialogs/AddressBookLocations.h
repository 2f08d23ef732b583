// The locations of the first address book the settings name ("NAMES", "names.nsf" when
// not set): every document of it with a "Name" summary item, sorted without regard to case.
#pragma once
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"

// 0 with the names; the address book's open or search status.
KRVSTATUS ReadAddressBookLocations(std::vector<CKRVString>& names);
