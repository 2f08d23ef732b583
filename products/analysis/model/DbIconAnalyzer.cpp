// The database icon analyzer: the "CDBI00" document naming the icon, and the icon's picture as
// the rich text "fdbiBody".
#include <memory>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "design/itemvalues/ItemBinary.h"
#include "design/itemvalues/ItemFactory.h"
#include "model/FormFamilyItems.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "render/editors/Editor.h"
#include "render/editors/PictureEditors.h"

namespace {

// The document of the database icon.
constexpr ElementIdentity kDbIcon = {6, "CDBI00", 4};

}  // namespace

int32_t CQORDDbIcon::GetKind() const { return kDbIcon.kind; }

KRVSTATUS CQORDDbIcon::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  WriteElementIdentity(note, kDbIcon);
  CKRVString name;
  LoadMessageString(MSG_QORD_ICON, &name);
  WriteTextListItem(note, "fspvName_WB", name);
  WriteTextListItem(note, "fobjName", CKRVString("Icon"));
  // A missing icon or one that does not convert leaves the earlier picture.
  std::unique_ptr<CKRVItemValue> value;
  if (ReadItemValue(designNote, "IconBitmap", nullptr, &value) != 0) return 0;
  const auto* icon = dynamic_cast<const CKRVItemIcon*>(value.get());
  std::unique_ptr<CKRVItemComposite> picture;
  if (!icon || BuildIconComposite(*icon, &picture, EDITOR_BACKGROUND_WHITE) != 0) return 0;
  DeleteItemAll(note, "fdbiBody");
  picture->WriteToNote(note, "fdbiBody", 0);
  return 0;
}
