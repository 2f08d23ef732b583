// Making design references, telling whether one points into a database, their display
// text, and keeping each once in a list.
#include "design/references/DesignReference.h"

#include <cstring>
#include <new>

#include "core/databases/DbPaths.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/servers/Location.h"
#include "core/string/LmbcsText.h"
#include "richtext/location/LocationPath.h"
#include "rivov/db.h"
#include "rivov/environment.h"
#include "rivov/names.h"

namespace {

// The platform setting naming the mail server, where a local replica is looked for last.
constexpr const char* kMailServerSetting = "MAILSERVER";
// The buffer the replica's file path and the setting are read into.
constexpr uint16_t kLookupBuffer = 256;

// The common-name part of a hierarchical server name, or the name when it does not parse.
CKRVString CommonName(const char* server) {
  NAMEPARTS parts{};
  if (NameParse(nullptr, 0, server, &parts, sizeof parts) == NOERROR && parts.CommonName.Text)
    return CKRVString(parts.CommonName.Text, parts.CommonName.Length);
  return CKRVString(server);
}

// The network path of a server and file; false (and *path untouched) when it cannot be built.
bool BuildNetworkPath(const char* server, const char* file, CKRVString* path) {
  char built[NETWORK_PATH_BUFFER_SIZE] = {};
  if (PathBuildNetwork("", server, file, built, sizeof built) != NOERROR) return false;
  path->SetCString(built);
  return true;
}

// An open database's server and file from its canonical path.
KRVSTATUS SplitDatabasePath(DBHANDLE database, CKRVString* server, CKRVString* file) {
  char canonical[DB_PATH_SIZE] = {};
  char serverPart[NAME_BUFFER_SIZE] = {}, filePart[DB_PATH_SIZE] = {};
  if (KRVSTATUS status = DbPathGet(database, canonical, nullptr)) return status;
  if (KRVSTATUS status =
          PathSplitNetwork(canonical, nullptr, 0, serverPart, sizeof serverPart, filePart, sizeof filePart))
    return status;
  server->SetCString(serverPart);
  file->SetCString(filePart);
  return 0;
}

bool SameText(const CKRVString& a, const CKRVString& b, uint16_t flags) {
  return CompareText(a, static_cast<uint32_t>(a.GetLength()), b, static_cast<uint32_t>(b.GetLength()), flags) == 0;
}

bool IsUserLocationReplica(const uint32_t replicaId[2]) {
  return replicaId[0] >= REPLICA_USER_MAIL_FILE && replicaId[0] <= REPLICA_USER_BOOKMARKS;
}

// The target a replica id of the user's location stands for; false when the location
// document cannot be read.
bool UserLocationTarget(uint32_t replica, CKRVString* target) {
  LocationRecord location{};
  if (!ReadLocationDocument(&location)) return false;
  switch (replica) {
    case REPLICA_USER_MAIL_FILE:
      if (!BuildNetworkPath(location.MailServer, location.MailFile, target)) target->SetCString("");
      break;
    case REPLICA_USER_ADDRESS_BOOK:
      target->SetCString(location.NamesPath);
      break;
    case REPLICA_USER_SUBSCRIPTIONS:
      target->SetCString(location.HeadlineDb);
      break;
    default:
      target->SetCString(location.BookmarkDb);
      break;
  }
  return true;
}

// The file path of the replica on the server whose network path is `serverPath` ("" for
// this machine); false when the server cannot be opened or holds no replica.
bool FindReplica(const char* serverPath, const uint32_t replicaId[2], CKRVString* file) {
  DBHANDLE location = NULLHANDLE;
  if (DbOpenByPath(serverPath, &location) != NOERROR) return false;
  DBID id{};
  id.Innards[0] = replicaId[0];
  id.Innards[1] = replicaId[1];
  char found[kLookupBuffer] = {};
  const bool isThere = DbPathByReplicaId(location, &id, found, sizeof found) == NOERROR;
  DbClose(location);
  if (isThere) file->SetCString(found);
  return isThere;
}

// The database part of a reference named by replica id only: where the replica lies,
// seen from the server the reference was found on (or, for a local one, the mail server).
bool ReplicaDatabaseText(DesignReference* reference, CKRVString* text) {
  CKRVString file;
  if (!FindReplica(reference->ContextServerPath, reference->ReplicaId, &file)) {
    if (!reference->ContextServerPath.IsEmpty()) return false;
    char mailServer[kLookupBuffer] = {};
    if (!EnvironmentGetText(kMailServerSetting, mailServer, sizeof mailServer) || !mailServer[0]) return false;
    reference->ContextServer.SetCString(mailServer);
    CKRVString serverPath;
    if (!BuildNetworkPath(mailServer, "", &serverPath) || !FindReplica(serverPath, reference->ReplicaId, &file))
      return false;
  }
  if (reference->ContextServer.IsEmpty()) {
    *text = file;
    return true;
  }
  reference->ContextServer = CommonName(reference->ContextServer);
  if (!BuildNetworkPath(reference->ContextServer, file, text)) *text = file;
  return true;
}

// The "(db: ...)" part; false when the reference names no other database, or its database
// cannot be located.
bool DatabaseText(DesignReference* reference, CKRVString* text) {
  if (!reference->Target.IsEmpty()) {
    *text = reference->Target;
    return true;
  }
  bool isInto = false;
  if (IsReferenceToDatabase(*reference, NULLHANDLE, &isInto) == 0 && isInto) return false;
  if (IsUserLocationReplica(reference->ReplicaId))
    return LoadMessageString(MSG_USER_MAIL_FILE + (reference->ReplicaId[0] - REPLICA_USER_MAIL_FILE), text) == 0;
  return ReplicaDatabaseText(reference, text);
}

void AppendPart(CKRVString* text, const CKRVString& part) {
  if (!text->IsEmpty()) text->Append(CKRVString(" "));
  text->Append(part);
}

// "(opening body)" as one part of the display text.
CKRVString Bracketed(const char* opening, const CKRVString& body) {
  CKRVString part(opening);
  part.Append(body);
  part.Append(CKRVString(")"));
  return part;
}

}  // namespace

DesignReference::DesignReference(int32_t kind, const char* name, const CKRVLocationPath* path)
    : Kind(kind), Name(name ? name : "") {
  if (path) {
    char location[LOCATION_TEXT_BUFFER] = {};
    path->Format(location);
    Location.SetCString(location);
  }
}

DesignReference::DesignReference(const char* server, const char* databasePath, DBHANDLE database, int32_t kind,
                                 const char* name, const CKRVLocationPath* path)
    : DesignReference(kind, name, path) {
  const CKRVString serverText = server && *server ? CommonName(server) : CKRVString();
  const char* file = databasePath ? databasePath : "";
  BuildNetworkPath(serverText, file, &Target);
  Server = serverText;
  Database.SetCString(file);
  bool isInto = false;
  if (database != NULLHANDLE && IsReferenceToDatabase(*this, database, &isInto) == 0 && isInto) Target.SetCString("");
  SetContextDatabase(database);
}

void DesignReference::InitFromReplica(DBHANDLE database, int32_t kind, const char* name, const CKRVLocationPath* path,
                                      const uint32_t replicaId[2]) {
  *this = DesignReference(kind, name, path);
  ReplicaId[0] = replicaId[0];
  ReplicaId[1] = replicaId[1];
  if (IsUserLocationReplica(ReplicaId) && UserLocationTarget(ReplicaId[0], &Target))
    SplitNetPath(Target, &Server, &Database);
  SetContextDatabase(database);
}

void DesignReference::SetContextDatabase(DBHANDLE database) {
  ContextServerPath.SetCString("");
  ContextServer.SetCString("");
  CKRVString server, file;
  if (database == NULLHANDLE || SplitDatabasePath(database, &server, &file)) return;
  ContextServer = server;
  if (!server.IsEmpty()) BuildNetworkPath(server, "", &ContextServerPath);
}

KRVSTATUS CreateDesignReference(int32_t kind, const char* name, const CKRVLocationPath* path,
                                std::unique_ptr<DesignReference>* out) {
  out->reset(new (std::nothrow) DesignReference(kind, name, path));
  return 0;
}

KRVSTATUS CreateDesignReferenceEx(DBHANDLE database, int32_t kind, const uint32_t replicaId[2], const char* name,
                                  const CKRVLocationPath* path, std::unique_ptr<DesignReference>* out) {
  out->reset(new (std::nothrow) DesignReference(kind, name, path));
  if (*out) (*out)->InitFromReplica(database, kind, name, path, replicaId);
  return 0;
}

KRVSTATUS IsReferenceToDatabase(const DesignReference& reference, DBHANDLE database, bool* isInto) {
  *isInto = false;
  if (reference.ReplicaId[0] || reference.ReplicaId[1]) return 0;
  if (reference.Target.IsEmpty()) {
    *isInto = true;
    return 0;
  }
  if (database == NULLHANDLE) return 0;
  CKRVString server, file, own;
  if (KRVSTATUS status = SplitDatabasePath(database, &server, &file)) return status;
  const CKRVString serverText = server.IsEmpty() ? server : CommonName(server);
  BuildNetworkPath(serverText, file, &own);
  *isInto = SameText(own, reference.Target, COMPARE_TEXT_NOCASE);
  return 0;
}

KRVSTATUS FormatDesignReference(DesignReference* reference, CKRVString* text) {
  if (reference->Kind != DESIGN_KIND_NONE) {
    // The caller's text is kept: the label is appended like every other part.
    CKRVString label;
    if (LoadMessageString(MSG_DESIGN_KIND_LABEL_FIRST + static_cast<KRVSTATUS>(reference->Kind), &label) == 0)
      AppendPart(text, label);
    AppendPart(text, reference->Name);
  }
  CKRVString database;
  if (DatabaseText(reference, &database)) AppendPart(text, Bracketed("(db: ", database));
  if (!reference->Location.IsEmpty()) AppendPart(text, Bracketed("(source: ", reference->Location));
  return 0;
}

KRVSTATUS AddDesignReference(DesignReferenceList* list, std::unique_ptr<DesignReference> reference) {
  if (reference->Kind == DESIGN_KIND_V3_MACRO) reference->Kind = DESIGN_KIND_AGENT;
  for (const auto& listed : list->m_references) {
    if (listed->Kind == reference->Kind && std::memcmp(listed->ElementId, reference->ElementId, 16) == 0 &&
        SameText(listed->Name, reference->Name, COMPARE_TEXT_EXACT) &&
        SameText(listed->Target, reference->Target, COMPARE_TEXT_EXACT))
      return 0;
  }
  try {
    list->m_references.push_back(std::move(reference));
  } catch (const std::bad_alloc&) {
    return MSG_OUT_OF_MEMORY;
  }
  return 0;
}
