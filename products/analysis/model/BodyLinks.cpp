// The links of a form body: the link records up to the hotspot's end gathered into one link
// part below "Hotspots", and the URL links of version-4 hotspots.
#include "model/BodyParts.h"
#include "model/QORDNodeClasses.h"

KRVSTATUS CQORDNode::AddLink(const BodyPosition&, int32_t*, const BodyPartContext&, ORIGINATORID*, BodyText*,
                             CKRVString*) {
  return 1;
}

KRVSTATUS CQORDNode::AddUrlLink(int32_t*, const CKRVString&, const BodyPartContext&, ORIGINATORID*, CKRVString*) {
  return 1;
}
