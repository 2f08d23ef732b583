// CKRVOutline: the design note of an outline, whose entries (item "$SiteMapList") name the
// elements its navigation tree opens. Entries are only ever searched, never replaced.
#pragma once
#include "design/notes/DesignNote.h"

class CKRVOutline : public CKRVDesignNote {
 public:
  using CKRVDesignNote::CKRVDesignNote;
  // The common items, then "$SiteMapList" find only, its records unpadded; a missing
  // "$SiteMapList" is no failure.
  KRVSTATUS Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback, void* userData) override;
  // The collecting pass (the entries' links name their elements through it), then the
  // references of "$SiteMapList" read as records.
  KRVSTATUS CollectReferences(uint32_t mode, CKRVLocationPath* path, DBHANDLE database,
                              DesignReferenceList* list) override;
};
