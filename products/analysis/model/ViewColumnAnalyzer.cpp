// The column document: "CCOL00" below the view's "Columns" heading, its identity and the
// column's properties, saved once.
#include <cstring>

#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "items/AnalysisItemNames.h"
#include "model/PartDocument.h"
#include "model/QORDView.h"
#include "rivov/item.h"
#include "rivov/note.h"

namespace {

constexpr char kColumnCode[] = "CCOL00";
// Icons of hidden and shown columns (the analysis template's values).
constexpr double kHiddenIcon = 34, kColumnIcon = 21;
constexpr uint16_t kColumnHidden = 0x0008;
constexpr uint16_t kSaveFlags = UPDATE_NAME_KEY_WARNING;
// The column format's first flags (memory form).
constexpr size_t kFlags1 = 2;

}  // namespace

KRVSTATUS CQORDViewColumn::WriteColumnDocument(int32_t column, const ViewColumnParts& parts,
                                               ORIGINATORID* originator, CKRVString* key) {
  NOTEHANDLE note = NULLHANDLE;
  KRVSTATUS status = CreateNodeDocument(this, &note);
  if (status != 0) {
    if (key) *key = ColumnDisplayKey(column, parts);
    return status;
  }
  WriteTextItem(note, QORD_ITEM_FORM, CKRVString(kColumnCode));
  ItemSetNumber(note, QORD_ITEM_SORT, column);
  const uint16_t flags1 = static_cast<uint16_t>(parts.format[kFlags1] | parts.format[kFlags1 + 1] << 8);
  ItemSetNumber(note, QORD_ITEM_ICON, flags1 & kColumnHidden ? kHiddenIcon : kColumnIcon);
  CKRVString columnKey;
  WriteColumnProperties(note, this, "fcol", column, parts, &columnKey);
  SetKey(columnKey.GetText());
  WriteTextItem(note, QORD_ITEM_KEY, columnKey);
  WriteTextItem(note, QORD_ITEM_NAME, columnKey);
  WriteHeaderFields(note, false);
  WriteParentRef(note, 0);
  status = SaveNodeDocument(this, note, kSaveFlags, originator);
  NoteClose(note);
  if (key) *key = columnKey;
  return status;
}
