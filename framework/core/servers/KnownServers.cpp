// Known servers from directory lookups that list every entry of a name space.
#include "core/servers/KnownServers.h"

#include "core/controls/WaitCursor.h"
#include "core/settings/CommaList.h"
#include "rivov/directory.h"
#include "rivov/environment.h"
#include "rivov/memory.h"
#include "rivov/names.h"
#include "rivov/status.h"

namespace {

// The setting naming the mail server, and the size names are read and shortened into.
constexpr char MAIL_SERVER_SETTING[] = "MailServer";
constexpr uint16_t SERVER_NAME_BUFFER = 255;
// The entry that stands for this machine's data directory.
constexpr char LOCAL_SERVER[] = "Local";

// One lookup of every entry of a name space: two items are read of each match.
struct ServerLookup {
  const char* server;
  const char* nameSpace;
  const char* items;  // two NUL-terminated names
};
constexpr uint16_t SERVER_LOOKUP_ITEMS = 2;

// Appends the shortened name unless it is empty or listed; the shortening's status.
KRVSTATUS AppendServer(const char* name, std::vector<CKRVString>* servers) {
  char abbreviated[SERVER_NAME_BUFFER] = {};
  KRVSTATUS status = NameAbbreviate(name, abbreviated, sizeof abbreviated);
  if (status == NOERROR && abbreviated[0] && !FindInList(*servers, abbreviated)) servers->emplace_back(abbreviated);
  return status;
}

KRVSTATUS AppendMatches(const void* result, std::vector<CKRVString>* servers) {
  char name[SERVER_NAME_BUFFER];
  for (const void* match = DirectoryMatchNext(result, nullptr); match; match = DirectoryMatchNext(result, match)) {
    for (uint16_t item = 0; item < SERVER_LOOKUP_ITEMS; ++item) {
      if (DirectoryItemText(result, match, item, name, sizeof name) != NOERROR) continue;
      KRVSTATUS status = AppendServer(name, servers);
      if (status != NOERROR) return status;
    }
  }
  return NOERROR;
}

KRVSTATUS AppendLookup(const ServerLookup& lookup, std::vector<CKRVString>* servers) {
  DHANDLE handle = NULLHANDLE;
  KRVSTATUS status = DirectoryLookup(lookup.server, DIRECTORY_LOOKUP_ALL, lookup.nameSpace, "", SERVER_LOOKUP_ITEMS,
                                     lookup.items, &handle);
  if (status != NOERROR) return status;
  if (handle == NULLHANDLE) return NOERROR;
  status = AppendMatches(MemLock(handle), servers);
  MemUnlock(handle);
  MemFree(handle);
  return status;
}

}  // namespace

KRVSTATUS ListMailServerConnections(std::vector<CKRVString>* servers, bool includeServers) {
  servers->clear();
  char mailServer[SERVER_NAME_BUFFER] = {};
  if (!EnvironmentGetText(MAIL_SERVER_SETTING, mailServer, sizeof mailServer)) return STATUS_NO_MAIL_SERVER;
  KRVSTATUS status = AppendServer(mailServer, servers);
  if (status != NOERROR) return status;
  const ServerLookup lookups[] = {
      {nullptr, DIRECTORY_CONNECTIONS, "Destination\0ServerName\0"},
      {mailServer, DIRECTORY_SERVERS, "ServerName\0\0"},
  };
  const size_t lookupCount = includeServers ? 2 : 1;
  for (size_t i = 0; i < lookupCount; ++i) {
    status = AppendLookup(lookups[i], servers);
    if (status != NOERROR) return status;
  }
  return NOERROR;
}

void ListKnownServers(std::vector<CKRVString>* servers, bool includeServers) {
  CICPLWindowsWaitCursor waitCursor;
  ListMailServerConnections(servers, includeServers);
  servers->insert(servers->begin(), CKRVString(LOCAL_SERVER));
}
