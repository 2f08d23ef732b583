// The image maker of a form body's walk: an image part below "Images" for every graphic of
// the body and every graphic button of a layout region.
#include <memory>

#include "descriptions/RecordDescription.h"
#include "model/BodyParts.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "xref/FieldCrossReference.h"

KRVSTATUS CQORDNode::AddImage(const BodyPosition& position, int32_t* counter, const CKRVCDRecord* layoutGraphic,
                              const CKRVCDRecord* hotspot, const BodyPartContext& context, ORIGINATORID* originator,
                              CKRVString* name, const CKRVString& javaScript) {
  FieldCrossReference xref;
  CQORDNode* group = nullptr;
  if (KRVSTATUS status = GetGroupNode(MessageText(MSG_QORD_IMAGES), &group)) return status;
  auto* image = static_cast<CQORDImage*>(group->AddChild(std::make_unique<CQORDImage>(GetContext())));
  const ImageParts parts{&position.Records(), position.at, layoutGraphic, hotspot, javaScript,
                         context.paragraph,   context.hideFormula};
  return image->WriteDocument((*counter)++, parts, &xref, originator, name);
}
