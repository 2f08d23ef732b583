// Links whose target a compiled formula computes: the design references the formula
// names are collected, and each is tested as a URL, a Rivov URL or a named element of the
// checked database.
#include "design/references/DesignReference.h"
#include "language/formularefs/FormulaEvaluation.h"
#include "records/LinkCheckResult.h"
#include "records/NoteCheckContext.h"
#include "rivov/memory.h"
#include "url/RivovUrl.h"

namespace {

// Characters of a reference's name that are tested.
constexpr int32_t kReferenceNameChars = 130;

// The references of the link's formula (none when it cannot be read).
std::unique_ptr<DesignReferenceList> CollectLinkReferences(const LinkRecord& link, DBHANDLE database,
                                                           NOTEHANDLE note) {
  auto references = std::make_unique<DesignReferenceList>();
  const DHANDLE formula = link.GetFormulaHandle();
  const void* bytes = formula ? MemLock(formula) : nullptr;
  if (!bytes) return references;
  ReferenceCollector collector;
  collector.database = database;
  collector.note = note;
  collector.references = references.get();
  collector.formulaFollows = 1;
  collector.resultNamesElements = 1;
  collector.expectedKind = link.elementKind;
  CollectFormulaReferences(bytes, link.formulaLength, &collector);
  MemUnlock(formula);
  return references;
}

}  // namespace

bool NoteCheckContext::CheckUrlFormulaLink(const LinkRecord& link, LinkCheckResultList& results) {
  const auto references = CollectLinkReferences(link, database, note);
  LinkRecord copy = link;
  bool passed = true;
  for (size_t index = 0; index < references->GetCount(); ++index) {
    const CKRVString text = references->GetReference(index).Name.Mid(0, kReferenceNameChars);
    copy.urls.push_back(text);
    LinkCheckResultList own;
    if (IsRivovUrl(text)) {
      RivovUrlTarget target;
      target.Parse(text);
      copy.urlTargets.push_back(target);
      copy.kind = LINK_KIND_RIVOV_URL;
      passed = CheckRivovUrlLink(copy, own);
    } else {
      copy.kind = LINK_KIND_URL;
      passed = CheckUrlLink(copy, own);
    }
    if (!passed || (options & CHECK_REPORT_ALL)) MergeResultsByCode(results, own);
  }
  return passed;
}

bool NoteCheckContext::CheckNamedElementFormulaLink(const LinkRecord& link, LinkCheckResultList& results) {
  const auto references = CollectLinkReferences(link, database, NULLHANDLE);
  bool passed = true;
  for (size_t index = 0; index < references->GetCount(); ++index) {
    const DesignReference& reference = references->GetReference(index);
    const CKRVString name = reference.Name.Mid(0, kReferenceNameChars);
    if (CheckNamedElement(name, reference.Kind, link, results))
      results.emplace_back(1, LINK_RESULT_NO_ERROR, STATUS_KIND_MESSAGE, 0, link);
    else
      passed = false;
  }
  return passed;
}
