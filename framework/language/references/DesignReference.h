// Design references: the record naming a design element that another one refers to, and
// the list that keeps each reference once. The reference-collecting passes add to one list;
// the dependency scans take it apart.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/design/DesignElementKind.h"
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

class CKRVLocationPath;

struct DesignReference {
  // Names a database by server and file path; `database` is the referring element's
  // database (may be none): a reference into it gets an empty target.
  DesignReference(const char* server, const char* databasePath, DBHANDLE database, int32_t kind, const char* name,
                  const CKRVLocationPath* path);

  CKRVString Location;  // the location path's text where the reference was found
  CKRVString Server;
  CKRVString Database;
  CKRVString Target;    // network path of the referenced database; empty: the referring one
  int32_t Kind;
  CKRVString Name;
  uint8_t ElementId[16] = {};
  uint32_t ReplicaId[2] = {};
  CKRVString ContextServerPath;
  CKRVString ContextServer;
  std::vector<uint8_t> Data;  // a formula copied by the formula reference collection
};

// A reference to an element of the referring database; never fails (0).
KRVSTATUS CreateDesignReference(int32_t kind, const char* name, const CKRVLocationPath* path,
                                std::unique_ptr<DesignReference>* out);

class DesignReferenceList {
 public:
  size_t GetCount() const { return m_references.size(); }
  const DesignReference& GetReference(size_t index) const { return *m_references[index]; }

 private:
  friend KRVSTATUS AddDesignReference(DesignReferenceList* list, std::unique_ptr<DesignReference> reference);
  std::vector<std::unique_ptr<DesignReference>> m_references;
};

// Adds the reference (kind 8 taken as 7) unless one of the same kind, element id, name and
// target is listed; the duplicate is freed. Always 0.
KRVSTATUS AddDesignReference(DesignReferenceList* list, std::unique_ptr<DesignReference> reference);
