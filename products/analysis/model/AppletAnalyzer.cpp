// The applet resource analyzer: the "CAPP00" document with the resource's names, comment
// and files.
#include <vector>

#include "core/items/ItemText.h"
#include "design/itemvalues/ItemTextList.h"
#include "helpers/TitleAliases.h"
#include "model/FormFamilyItems.h"
#include "model/QORDNodeClasses.h"

namespace {

// The document of an applet resource.
constexpr ElementIdentity kApplet = {18, "CAPP00", 9};

}  // namespace

int32_t CQORDApplet::GetKind() const { return kApplet.kind; }

KRVSTATUS CQORDApplet::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  WriteElementIdentity(note, kApplet);
  WriteTitleAndAliases(note, designNote, "fappTitle", "fappAlias");
  CKRVString comment;
  ReadTextItem(designNote, "$Comment", comment);
  WriteTextListItem(note, "fappComment", comment);
  std::vector<CKRVString> files;
  ReadTextListItem(designNote, "$JavaFiles", files);
  WriteTextListFromList(note, "fappFiles", files);
  return 0;
}
