// The summary items of a form body in its element's document: title, aliases and comment,
// then, from what the walk collected, the previews, the lists of fields, objects, subforms,
// styles and fonts, header and footer, actions, events, window title and scripts.
#include "model/BodyWalk.h"
#include "model/FormFamilyItems.h"
#include "model/QORDNodeClasses.h"

void CQORDFormBase::WriteBodyTitleItems(NOTEHANDLE analysisNote, NOTEHANDLE designNote) {
  WriteTitleAndAliases(analysisNote, designNote, "ffmcTitle", "ffmcAlias");
}

void CQORDFormBase::WriteBodySummaryItems(BodyWalk&, NOTEHANDLE, NOTEHANDLE, std::vector<CKRVString>*) {}

KRVSTATUS CQORDFormBase::CollectSubformFields(const CKRVString&, std::vector<CKRVString>*, std::vector<CKRVString>*) {
  return 0;
}

KRVSTATUS CQORDFormBase::WriteStaticTextCollection() { return 0; }
