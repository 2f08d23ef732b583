// CKRVCDHRef: a resource (link) record of rich text, naming a database, view, document or
// design element. Beside its rewrite it reads the references its link names for the
// reference-collecting pass.
#pragma once
#include "richtext/records/CDRecord.h"
#include "rivov/types.h"

class DesignReferenceList;

class CKRVCDHRef : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  // Adds the design references the link names to the list; reads the record only.
  KRVSTATUS ExtractLinkReference(CKRVLocationPath* path, DBHANDLE database, DesignReferenceList* references);
};
