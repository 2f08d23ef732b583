// Design references: the record naming a design element that another one refers to (in the
// same database, or in one named by server and path or by replica id), its display text,
// and the list that keeps each reference once. The reference-collecting passes add to one
// list; the dependency scans take it apart.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/design/DesignElementKind.h"
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

class CKRVLocationPath;

// Replica ids that name a database of the user's current location (first word; any second
// word): the mail file, the address book, the subscriptions and the bookmark database.
enum : uint32_t {
  REPLICA_USER_MAIL_FILE = 0x0E00,
  REPLICA_USER_ADDRESS_BOOK = 0x0E01,
  REPLICA_USER_SUBSCRIPTIONS = 0x0E02,
  REPLICA_USER_BOOKMARKS = 0x0E03,
};

struct DesignReference {
  // A reference to an element of the database it was found in: kind, name and, with a
  // path, the path's text as its location; every other field empty.
  DesignReference(int32_t kind, const char* name, const CKRVLocationPath* path);
  // Names a database by server and file path; `database` is the referring element's
  // database (may be none): a reference into it gets an empty target.
  DesignReference(const char* server, const char* databasePath, DBHANDLE database, int32_t kind, const char* name,
                  const CKRVLocationPath* path);
  // Starts again as a reference naming its database by replica id; a replica id of the
  // user's location takes its target from the location document.
  void InitFromReplica(DBHANDLE database, int32_t kind, const char* name, const CKRVLocationPath* path,
                       const uint32_t replicaId[2]);
  // The server (and its network-path prefix) of the database the reference was found in;
  // both empty for a local database or none.
  void SetContextDatabase(DBHANDLE database);

  CKRVString Location;  // the location path's text where the reference was found
  CKRVString Server;
  CKRVString Database;
  CKRVString Target;  // network path of the referenced database; empty: the referring one
  int32_t Kind;
  CKRVString Name;
  uint8_t ElementId[16] = {};
  uint32_t ReplicaId[2] = {};
  CKRVString ContextServerPath;
  CKRVString ContextServer;
  std::vector<uint8_t> Data;  // a formula copied by the formula reference collection
};

// Making references; both answer 0, with no reference when memory ran out.
KRVSTATUS CreateDesignReference(int32_t kind, const char* name, const CKRVLocationPath* path,
                                std::unique_ptr<DesignReference>* out);
KRVSTATUS CreateDesignReferenceEx(DBHANDLE database, int32_t kind, const uint32_t replicaId[2], const char* name,
                                  const CKRVLocationPath* path, std::unique_ptr<DesignReference>* out);

// Whether the reference points into `database` (may be none): a reference without replica
// id and target always does. 0, or the platform status of reading the database's path.
KRVSTATUS IsReferenceToDatabase(const DesignReference& reference, DBHANDLE database, bool* isInto);
// Appends the display text: the kind's label and the name, "(db: ...)" for another
// database, "(source: ...)" for where it was found. Never fails; a database that cannot be
// located leaves its part out. Finding a replica may set the reference's context server.
KRVSTATUS FormatDesignReference(DesignReference* reference, CKRVString* text);

class DesignReferenceList {
 public:
  size_t GetCount() const { return m_references.size(); }
  const DesignReference& GetReference(size_t index) const { return *m_references[index]; }

 private:
  friend KRVSTATUS AddDesignReference(DesignReferenceList* list, std::unique_ptr<DesignReference> reference);
  std::vector<std::unique_ptr<DesignReference>> m_references;
};

// Adds the reference (kind 8 taken as 7) unless one of the same kind, element id, name and
// target is listed; the duplicate is freed. 0, or MSG_OUT_OF_MEMORY when the list cannot
// grow (the reference is then freed).
KRVSTATUS AddDesignReference(DesignReferenceList* list, std::unique_ptr<DesignReference> reference);
