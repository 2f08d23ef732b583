// Resource records: reading the references a link names.
#include "richtext/records/CDHRef.h"

// Links are not read for references yet: a link names none.
KRVSTATUS CKRVCDHRef::ExtractLinkReference(CKRVLocationPath* path, DBHANDLE database, DesignReferenceList* references) {
  return 0;
}
