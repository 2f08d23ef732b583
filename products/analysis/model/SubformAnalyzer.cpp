// The subform analyzer: the "CSFM00" document, the body's parts, and the two option lists
// of the insertion settings.
#include <vector>

#include "core/items/ItemText.h"
#include "model/FormFamilyItems.h"
#include "model/QORDNodeClasses.h"
#include "writers/KeywordTables.h"

namespace {

// The document of a subform.
constexpr ElementIdentity kSubform = {2, "CSFM00", 30};

// $Flags characters of the insertion settings.
constexpr FlagKeyword kSubformOptions[] = {{'A', "AddSubform"}, {'N', "NewForm"}};

}  // namespace

int32_t CQORDSubform::GetKind() const { return kSubform.kind; }

KRVSTATUS CQORDSubform::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  std::vector<CKRVString> fieldNames;
  WriteElementIdentity(note, kSubform);
  AnalyzeBody(note, designNote, &fieldNames);
  CKRVString flags;
  ReadTextItem(designNote, "$Flags", flags);
  std::vector<CKRVString> options;
  AddFlagKeywords(flags.GetText(), kSubformOptions, &options);
  WriteTextListFromList(note, "fsfrmOptions", options);
  return WriteTextListFromList(note, "ffrmOptions", options);
}
