// The shared column analyzer: the "CSCO00" document with the column's names and comment, and
// its column properties under the shared column's prefix, read from its view format.
#include "core/items/ItemInstances.h"
#include "helpers/TitleAliases.h"
#include "model/ColumnProperties.h"
#include "model/FormFamilyItems.h"
#include "model/QORDNodeClasses.h"
#include "model/ViewAnalysis.h"
#include "render/writer/RichTextField.h"

namespace {

// The document of a shared column.
constexpr ElementIdentity kSharedColumn = {56, "CSCO00", 58};
// A shared column reads extension 6 when its format-2 flags hold any of these bits.
constexpr uint16_t kSharedExtension6Flags = 0x000F;

}  // namespace

int32_t CQORDSharedColumn::GetKind() const { return kSharedColumn.kind; }

KRVSTATUS CQORDSharedColumn::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  WriteElementIdentity(note, kSharedColumn);
  WriteTitleAliasesAndComment(note, designNote, "fsco");
  LoadedViewFormat format;
  if (!LoadViewFormat(designNote, &format)) return 0;
  CKRVFontList fonts;
  LoadFonts(designNote, &fonts);
  DeleteItemAll(note, LINKS_ITEM_NAME);
  const ViewFormat reader(format.value->GetData(), format.value->GetLength());
  ExtensionIndexes indexes;
  for (uint16_t column = 0; column < format.tables.columns; ++column) {
    ColumnBuffers buffers;
    ViewColumnParts parts;
    parts.fonts = &fonts;
    if (!ReadColumnParts(*format.value, reader, column, kSharedExtension6Flags, &indexes, &buffers, &parts)) continue;
    CKRVString key;
    WriteColumnProperties(note, this, SHARED_COLUMN_PREFIX, column, parts, &key);
  }
  return 0;
}
