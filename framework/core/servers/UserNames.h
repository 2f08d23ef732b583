// Names of people: the current user's, and the full names of users and of the members of
// groups as a server's directory knows them.
#pragma once
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"

// The current user's canonical name.
void GetCurrentUserName(CKRVString* out);

// Appends, for each name, every form of a user's name, or the full names of a group's
// members (nested groups expanded, each group once); a name the directory does not know
// is appended as given, and without any answer the names are. 0 or the lookup's status.
KRVSTATUS LookupUserFullNames(const char* server, const std::vector<CKRVString>& names,
                              std::vector<CKRVString>* fullNames);
