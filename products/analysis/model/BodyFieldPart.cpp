// The fields of a form body: one node per field name below "Fields", its document written
// once per field record of that name.
#include "model/BodyParts.h"
#include "model/QORDNodeClasses.h"

KRVSTATUS CQORDNode::AddField(int32_t*, const CKRVCDRecord&, const CKRVCDRecord*, const CKRVCDRecord*,
                              const CKRVCDRecord*, const CKRVCDRecord*, const BodyPosition&, const CKRVFontList&,
                              const BodyPartContext&, NOTEHANDLE, ORIGINATORID*, const CKRVCDRecord*) {
  return 1;
}
