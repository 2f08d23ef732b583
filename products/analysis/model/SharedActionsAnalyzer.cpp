// The shared actions analyzer: the "CSAC00" document; the actions themselves are parts of
// the body.
#include <vector>

#include "model/FormFamilyItems.h"
#include "model/QORDNodeClasses.h"

namespace {

// The document of the shared actions.
constexpr ElementIdentity kSharedActions = {19, "CSAC00", 67};

}  // namespace

int32_t CQORDSharedActions::GetKind() const { return kSharedActions.kind; }

// The body's status is not the element's: its parts report their own failures.
KRVSTATUS CQORDSharedActions::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  WriteElementIdentity(note, kSharedActions);
  std::vector<CKRVString> fieldNames;
  AnalyzeBody(note, designNote, &fieldNames);
  return 0;
}
