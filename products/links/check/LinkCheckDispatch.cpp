// The links phase: each link is tested, first for unprintable texts, then by its kind
// (the tests read the link and change nothing of it); its results are sorted by code and
// merged into the phase's list (among equal codes, those already there first). A passing
// link of kinds 1 to 5 leaves nothing unless ReportAll is set.
#include "records/LinkCheckLists.h"
#include "records/LinkCheckResult.h"
#include "records/NoteCheckContext.h"
#include "records/QuesselMessageIds.h"

namespace {

bool IsTestedKind(int32_t kind) { return kind >= LINK_KIND_INDEXED && kind <= LINK_KIND_NAMED_ELEMENT; }

}  // namespace

bool NoteCheckContext::CheckLinkTextPrintable(const LinkRecord& link, LinkCheckResultList& results) const {
  if (options & CHECK_NO_WARNING) return true;
  std::vector<const CKRVString*> texts = {&link.serverHint, &link.fileHint, &link.anchorText};
  for (const CKRVString& url : link.urls) texts.push_back(&url);
  bool printable = true;
  for (const CKRVString* text : texts) {
    if (IsPrintableText(*text)) continue;
    results.emplace_back(0, LINK_RESULT_WARNING, STATUS_KIND_MESSAGE, MSG_QUESSEL_UNPRINTABLE_PARAMETERS, link);
    printable = false;
  }
  return printable;
}

bool NoteCheckContext::CheckLinkByKind(const LinkRecord& link, LinkCheckResultList& own) {
  switch (link.kind) {
    case LINK_KIND_INDEXED:
    case LINK_KIND_DOCLINK:
      return CheckDocLink(link, own);
    case LINK_KIND_URL:
      if (!link.urlTargets.empty()) CheckRivovUrlLink(link, own);
      return link.hasFormula ? CheckUrlFormulaLink(link, own) : CheckUrlLink(link, own);
    case LINK_KIND_RIVOV_URL:
      return CheckRivovUrlLink(link, own);
    case LINK_KIND_NAMED_ELEMENT:
      return link.hasFormula ? CheckNamedElementFormulaLink(link, own) : CheckDocLink(link, own);
    case LINK_KIND_EMPTY:
      if (!(options & CHECK_NO_WARNING))
        own.emplace_back(0, LINK_RESULT_WARNING, STATUS_KIND_MESSAGE, MSG_QUESSEL_TARGET_NOT_SPECIFIED, link);
      return false;
    default:
      own.emplace_back(0, LINK_RESULT_UNSUPPORTED, STATUS_KIND_MESSAGE, MSG_QUESSEL_UNSUPPORTED_LINK_TYPE, link);
      return false;
  }
}

void NoteCheckContext::CheckLinks(LinkCheckResultList& results) {
  PrefetchUrlProbes();
  LinkCheckResultList own;
  for (const LinkRecord& link : links) {
    if (!CheckLinkTextPrintable(link, own)) AppendResultsByCode(results, own);
    const bool passed = CheckLinkByKind(link, own);
    if (IsTestedKind(link.kind) && passed && !(options & CHECK_REPORT_ALL)) own.clear();
    else AppendResultsByCode(results, own);
  }
  SortResultsByCode(results);  // a page of links is merged in one sort, not one per link
}
