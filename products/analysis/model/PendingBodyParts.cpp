// The body-part makers still to come: each makes no part and reads nothing, so the walk passes
// their records over. Their own files replace them one by one.
#include "model/BodyParts.h"
#include "model/QORDNodeClasses.h"

KRVSTATUS CQORDNode::AddImage(const BodyPosition&, int32_t*, const CKRVCDRecord*, const CKRVCDRecord*,
                              const BodyPartContext&, ORIGINATORID*, CKRVString*, const CKRVString&) {
  return 0;
}

KRVSTATUS CQORDNode::AddSection(int32_t*, bool, const BodyPosition&, const CKRVCDRecord&, const CKRVFontList&,
                                const BodyPartContext&) {
  return 0;
}

KRVSTATUS CQORDNode::AddLayer(int32_t*, const BodyPosition&, ORIGINATORID*) { return 0; }

KRVSTATUS CQORDNode::AddResource(int32_t*, const CKRVCDRecord&, const CKRVCDRecord*) { return 0; }

KRVSTATUS CQORDNode::AddButton(const BodyPosition&, int32_t*, const CKRVCDRecord*, const CKRVCDRecord&,
                               const BodyPartContext&, ORIGINATORID*, CKRVString*, const CKRVFontList&) {
  return 0;
}

KRVSTATUS CQORDNode::AddV4Button(const BodyPosition&, int32_t*, const CKRVCDRecord*, const CKRVCDRecord&,
                                 const BodyPartContext&, ORIGINATORID*, CKRVString*, const CKRVFontList&) {
  return 0;
}

KRVSTATUS CQORDNode::AddPopup(int32_t*, const CKRVCDRecord&, std::span<const uint8_t>, const BodyPartContext&,
                              ORIGINATORID*, CKRVString*) {
  return 0;
}

KRVSTATUS CQORDNode::AddEmbeddedElement(const CKRVCDRecord&, std::span<const uint8_t>, const BodyPosition&,
                                        int32_t*, const CKRVFontList&, const BodyPartContext&, ORIGINATORID*,
                                        const CKRVCDRecord*) {
  return 0;
}

KRVSTATUS CQORDNode::AddEmbeddedNavigator(const CKRVCDRecord&, std::span<const uint8_t>, int32_t*,
                                          const BodyPartContext&, ORIGINATORID*, const CKRVCDRecord*,
                                          const CKRVCDRecord*) {
  return 0;
}

KRVSTATUS CQORDNode::AddComputedSubform(const CKRVCDRecord&, std::span<const uint8_t>, int32_t*, CKRVString*, bool*,
                                        bool*, ORIGINATORID*) {
  return 0;
}

KRVSTATUS CQORDNode::AddTables(const BodyPosition&, int32_t*, int32_t*, const CKRVFontList&) { return 0; }

KRVSTATUS AnalyzeEmbeddedApplet(CQORDEmbeddedApplet*, int32_t, std::span<const uint8_t>, std::span<const uint8_t>,
                                const BodyPosition&, const BodyPartContext&, ORIGINATORID*, const CKRVCDRecord*) {
  return 0;
}
