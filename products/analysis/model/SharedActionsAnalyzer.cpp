// The shared actions analyzer: the "CSAC00" document; the actions themselves are parts of
// the body.
#include <vector>

#include "model/FormFamilyItems.h"
#include "model/QORDNodeClasses.h"

namespace {

// Analysis kind, document code and icon of the shared actions.
constexpr int32_t kSharedActionsKind = 19;
constexpr char kSharedActionsCode[] = "CSAC00";
constexpr double kSharedActionsIcon = 67;

}  // namespace

int32_t CQORDSharedActions::GetKind() const { return kSharedActionsKind; }

// The body's status is not the element's: its parts report their own failures.
KRVSTATUS CQORDSharedActions::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  WriteElementIdentity(note, kSharedActionsKind, kSharedActionsCode, kSharedActionsIcon);
  std::vector<CKRVString> fieldNames;
  AnalyzeBody(note, designNote, &fieldNames);
  return 0;
}
