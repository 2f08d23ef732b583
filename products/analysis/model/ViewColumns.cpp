// A view's columns: one node and document per column, each fed with its column format,
// texts, format-2 parts and the extensions its flags announce, and the preview
// "fprvColumns": one paragraph per column holding a link to the column's document.
#include <cstring>
#include <memory>

#include "core/items/LittleEndianWords.h"
#include "core/messages/MessageText.h"
#include "model/QordMessageIds.h"
#include "model/ViewAnalysis.h"
#include "render/writer/RichTextField.h"

namespace {

// The column's extensions its format-2 flags announce; a missing one stays empty.
template <size_t N, typename Reader>
void ReadExtension(const ViewFormat& format, Reader reader, uint16_t* index, uint8_t (&fixed)[N],
                   ColumnExtension* extension) {
  if ((format.*reader)(index, std::span<uint8_t, N>(fixed), &extension->data) == 0) extension->record = {fixed, N};
}

// The preview's writer buffer, the font of its texts and its item.
constexpr uint16_t kPreviewBuffer = 64000;
constexpr uint32_t kPreviewFont = 0x08000001;
constexpr char kPreviewItem[] = "fprvColumns";

// The column's paragraph; a column without a document keeps its text without a link. A
// group that fails is taken back whole by the writer.
void AppendPreviewLine(CKRVRichTextField* preview, DBHANDLE db, const CKRVString& key, const ORIGINATORID* document) {
  if (preview->NewParagraph(true) != 0) return;
  if (document) {
    UNID unid;
    std::memcpy(&unid, document, sizeof unid);
    preview->AppendHotspotText(db, unid, key, kPreviewFont, 0);
  } else {
    preview->AppendTextRun(key, kPreviewFont, 0);
  }
}

}  // namespace

bool ReadColumnParts(const CKRVItemViewFormat& value, const ViewFormat& format, uint16_t column,
                     uint16_t extension6Flags, ExtensionIndexes* indexes, ColumnBuffers* buffers,
                     ViewColumnParts* parts) {
  std::span<const uint8_t> texts[VIEW_PART_COUNT];
  if (format.GetColumnTexts(column, buffers->format, texts) != 0) return false;
  parts->format = buffers->format;
  parts->itemName = texts[VIEW_PART_ITEM_NAME];
  parts->title = texts[VIEW_PART_TITLE];
  parts->formula = texts[VIEW_PART_FORMULA];
  const uint8_t *format2 = nullptr, *hide = nullptr, *twistie = nullptr;
  if (value.FindFormat2Parts(column, &format2, &hide, &twistie) != 0) return true;
  parts->format2 = format2;
  // The walk behind FindFormat2Parts measured both against the value.
  if (hide) parts->hideFormula = {hide, ReadLittleWord(format2 + VIEW_FORMAT2_HIDE_LENGTH_OFFSET)};
  if (twistie) parts->twistie = {twistie, ReadLittleWord(twistie + VIEW_IMAGE_LENGTH_OFFSET)};
  const uint16_t flags = ReadLittleWord(format2 + VIEW_FORMAT2_FLAGS_OFFSET);
  if (flags & VIEW_COLUMN_HAS_FORMAT3)
    ReadExtension(format, &ViewFormat::ReadColumnFormats4, &indexes->dateTime, buffers->dateTime, &parts->dateTime);
  if (flags & VIEW_COLUMN_HAS_FORMAT4)
    ReadExtension(format, &ViewFormat::ReadColumnFormats5, &indexes->number, buffers->number, &parts->number);
  if (flags & VIEW_COLUMN_HAS_FORMAT5)
    ReadExtension(format, &ViewFormat::ReadColumnFormats6, &indexes->names, buffers->names, &parts->names);
  if (flags & extension6Flags)
    ReadExtension(format, &ViewFormat::ReadColumnFormats7, &indexes->extension6, buffers->extension6,
                  &parts->extension6);
  return true;
}

void AnalyzeViewColumns(CQORDView* view, NOTEHANDLE note, const CKRVItemViewFormat& value, uint16_t columns,
                        const CKRVFontList& fonts) {
  CKRVString heading;
  LoadMessageString(MSG_QORD_COLUMNS, &heading);
  CQORDNode* group = nullptr;
  if (view->GetGroupNode(heading.GetText(), &group) != 0 || !group) return;
  std::unique_ptr<CKRVRichTextField> preview;
  if (CKRVRichTextField::Create(kPreviewBuffer, note, kPreviewItem, &preview) != 0) return;
  const ViewFormat format(value.GetData(), value.GetLength());
  ExtensionIndexes indexes;
  AnalysisRunContext* context = view->GetContext();
  for (uint16_t column = 0; column < columns; ++column) {
    ColumnBuffers buffers;
    ViewColumnParts parts;
    parts.fonts = &fonts;
    if (!ReadColumnParts(value, format, column, VIEW_COLUMN_HAS_FORMAT6, &indexes, &buffers, &parts)) continue;
    auto* node = static_cast<CQORDViewColumn*>(group->AddChild(std::make_unique<CQORDViewColumn>(context)));
    ORIGINATORID originator{};
    CKRVString key;
    const bool written = node->WriteColumnDocument(column, parts, &originator, &key) == 0;
    AppendPreviewLine(preview.get(), context->analysisDb, key, written ? &originator : nullptr);
  }
  preview->AppendEmptyText();
  preview->AppendToNote(0);
  preview->AppendLinksItem();
}
