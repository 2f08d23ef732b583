// The applet resource analyzer: the "CAPP00" document with the resource's names, comment
// and files.
#include <vector>

#include "core/items/ItemText.h"
#include "design/itemvalues/ItemTextList.h"
#include "model/FormFamilyItems.h"
#include "model/QORDNodeClasses.h"

namespace {

// Analysis kind, document code and icon of an applet resource.
constexpr int32_t kAppletKind = 18;
constexpr char kAppletCode[] = "CAPP00";
constexpr double kAppletIcon = 9;

}  // namespace

int32_t CQORDApplet::GetKind() const { return kAppletKind; }

KRVSTATUS CQORDApplet::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  WriteElementIdentity(note, kAppletKind, kAppletCode, kAppletIcon);
  WriteTitleAndAliases(note, designNote, "fappTitle", "fappAlias");
  CKRVString comment;
  ReadTextItem(designNote, "$Comment", comment);
  WriteTextListItem(note, "fappComment", comment);
  std::vector<CKRVString> files;
  ReadTextListItem(designNote, "$JavaFiles", files);
  WriteTextListFromList(note, "fappFiles", files);
  return 0;
}
