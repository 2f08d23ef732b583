// Making design references and keeping them once in a list.
#include "language/references/DesignReference.h"

#include <cstring>

#include "core/string/LmbcsText.h"
#include "richtext/location/LocationPath.h"
#include "rivov/db.h"
#include "rivov/names.h"

namespace {

// The common-name part of a hierarchical server name, or the name when it does not parse.
CKRVString CommonName(const char* server) {
  NAMEPARTS parts{};
  // A name can parse and still have no common-name part, so the text pointer is tested as well as
  // the status; in both cases the whole name is used.
  if (NameParse(nullptr, 0, server, &parts, sizeof parts) == NOERROR && parts.CommonName.Text)
    return CKRVString(parts.CommonName.Text, parts.CommonName.Length);
  return CKRVString(server);
}

// Gives an empty string when the path cannot be built; callers get no status.
CKRVString NetworkPath(const char* server, const char* file) {
  char path[NETWORK_PATH_BUFFER_SIZE] = {};
  if (PathBuildNetwork("", server, file, path, sizeof path) != NOERROR) return CKRVString();
  return CKRVString(path);
}

// The network path of an open database with its server reduced to the common name.
bool DatabaseNetworkPath(DBHANDLE database, CKRVString* server, CKRVString* path) {
  char canonical[DB_PATH_SIZE] = {};
  char serverName[NAME_BUFFER_SIZE] = {}, file[DB_PATH_SIZE] = {};
  // Both outputs are written only after both calls succeed, so a false return leaves them as they
  // were.
  if (DbPathGet(database, canonical, nullptr) != NOERROR ||
      PathSplitNetwork(canonical, nullptr, 0, serverName, sizeof serverName, file, sizeof file) != NOERROR)
    return false;
  *server = CKRVString(serverName);
  *path = NetworkPath(serverName[0] ? CommonName(serverName).GetText() : "", file);
  return true;
}

}  // namespace

DesignReference::DesignReference(const char* server, const char* databasePath, DBHANDLE database, int32_t kind,
                                 const char* name, const CKRVLocationPath* path)
    : Kind(kind), Name(name ? name : "") {
  if (path) {
    char location[LOCATION_TEXT_BUFFER] = {};
    path->Format(location);
    Location.SetCString(location);
  }
  // The server is cut to its common name just as DatabaseNetworkPath does it, so the two paths can
  // be compared: "CN=Hub/O=Org" and "Hub" both give "Hub".
  const CKRVString serverText = server && *server ? CommonName(server) : CKRVString();
  Target = NetworkPath(serverText, databasePath ? databasePath : "");
  Server = serverText;
  Database.SetCString(databasePath ? databasePath : "");
  // With no referring database there is nothing to compare with: Target keeps the path built above
  // and the context fields stay empty.
  if (database == NULLHANDLE) return;
  CKRVString contextServer, own;
  if (!DatabaseNetworkPath(database, &contextServer, &own)) return;
  // Only Target is cleared for a reference into the referring database; Server and Database keep
  // what the caller passed.
  if (CompareText(own, static_cast<uint32_t>(own.GetLength()), Target, static_cast<uint32_t>(Target.GetLength()),
                  COMPARE_TEXT_NOCASE) == 0 || Target.IsEmpty())
    Target = CKRVString();
  // Unlike Server, this is the full name as split from the database's path, not the common name.
  ContextServer = contextServer;
  if (!contextServer.IsEmpty()) ContextServerPath = NetworkPath(contextServer, "");
}

KRVSTATUS CreateDesignReference(int32_t kind, const char* name, const CKRVLocationPath* path,
                                std::unique_ptr<DesignReference>* out) {
  *out = std::make_unique<DesignReference>(nullptr, "", NULLHANDLE, kind, name, path);
  return 0;
}

// Takes ownership; the reference must not be null.
KRVSTATUS AddDesignReference(DesignReferenceList* list, std::unique_ptr<DesignReference> reference) {
  // Done before the search, so a macro and an agent that otherwise match count as duplicates.
  if (reference->Kind == DESIGN_KIND_V3_MACRO) reference->Kind = DESIGN_KIND_AGENT;
  auto same = [](const CKRVString& a, const CKRVString& b) {
    return CompareText(a, static_cast<uint32_t>(a.GetLength()), b, static_cast<uint32_t>(b.GetLength()),
                       COMPARE_TEXT_EXACT) == 0;
  };
  for (const auto& listed : list->m_references) {
    // Location is not compared, so an element referred to from two places keeps the first place
    // only.
    if (listed->Kind == reference->Kind && std::memcmp(listed->ElementId, reference->ElementId, 16) == 0 &&
        same(listed->Name, reference->Name) && same(listed->Target, reference->Target))
      return 0;
  }
  list->m_references.push_back(std::move(reference));
  return 0;
}
