// The servers a user knows: the mail server, the servers of the connection documents of
// the local address book and, when asked, the servers of the mail server's directory.
#pragma once
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"

// Abbreviated names, each once: the mail server first, then the connections' destinations
// and servers, then (includeServers) the mail server's server documents. 0,
// STATUS_NO_MAIL_SERVER when no mail server is set, or the first failing status (the
// names found before it stay in the list).
KRVSTATUS ListMailServerConnections(std::vector<CKRVString>* servers, bool includeServers);
// "Local" followed by the list above, found with the wait cursor showing.
void ListKnownServers(std::vector<CKRVString>* servers, bool includeServers);
