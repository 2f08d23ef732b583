// The static text of a form body: the runs of the element's text collection, and one part
// per text record that holds more than blanks (layout text: per layout-text record).
#include "model/BodyParts.h"
#include "model/QORDNodeClasses.h"

void AddStaticTextRun(std::vector<StaticTextRun>*, bool, std::string_view) {}

KRVSTATUS CQORDNode::AddStaticText(int32_t*, const CKRVCDRecord&, const BodyPartContext&, bool) { return 0; }

KRVSTATUS CQORDNode::AddLayoutText(int32_t, const CKRVCDRecord&, const CKRVCDRecord&, const BodyPartContext&) {
  return 0;
}
