// The body-part makers still to come: each makes no part and reads nothing, so the walk passes
// their records over. Their own files replace them one by one.
#include "model/BodyParts.h"
#include "model/QORDNodeClasses.h"

KRVSTATUS CQORDNode::AddTables(const BodyPosition&, int32_t*, int32_t*, const CKRVFontList&) { return 0; }

KRVSTATUS AnalyzeEmbeddedApplet(CQORDEmbeddedApplet*, int32_t, std::span<const uint8_t>, std::span<const uint8_t>,
                                const BodyPosition&, const BodyPartContext&, ORIGINATORID*, const CKRVCDRecord*) {
  return 0;
}
