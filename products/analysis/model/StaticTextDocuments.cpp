// The documents of a body's static text: one "CSTT00" per run the walk names (its content
// already in the walk's writer), and the body's collection "CSTT01", which holds every run's
// text in one rich-text item.
#include <span>
#include <vector>

#include "core/hostui/NoteErrorReports.h"
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "items/AnalysisItemNames.h"
#include "items/DocumentSave.h"
#include "model/PartDocument.h"
#include "model/QORDNodeClasses.h"
#include "records/OdsRecordReaders.h"
#include "render/code/CodeRichText.h"
#include "render/writer/RichTextField.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "writers/LayoutProperties.h"
#include "writers/VisibilityProperties.h"

namespace {

constexpr PartDocumentKind kStaticTextDocument{35, "CSTT00", 20};
constexpr PartDocumentKind kCollectionDocument{58, "CSTT01", 20};
constexpr KRVSTATUS kTextMessage = 74265;  // "Text"
constexpr const char* kContentItem = "fsttContent";

// The layout-text record: the element header (position) from 2, the flags at 22.
enum : uint16_t { LAYOUT_POSITION = 2, LAYOUT_FLAGS = 22, LAYOUT_FIXED = 26 };
enum : uint32_t { ALIGN_CENTER = 0x20000000, ALIGN_RIGHT = 0x40000000, ALIGN_VCENTER = 0x80000000 };

// The collection's writer holds at most this many bytes; a run whose paragraph and text would
// take it past them is left out with every run after it. Each paragraph costs its paragraph
// and style-reference records.
constexpr uint32_t kCollectionCapacity = 64000;
constexpr uint32_t kParagraphCost = 8;

void WriteLayoutText(NOTEHANDLE note, std::span<const uint8_t> layout) {
  const RecordFixedPart part(layout, 0, LAYOUT_FIXED);
  if (!part.IsRead()) return;
  const uint32_t flags = part.Dword(LAYOUT_FLAGS);
  WriteTextItem(note, "fsttType", CKRVString("Layout"));
  WriteTextItem(note, "flopType", CKRVString("TEXT"));
  WriteLayerPosition(note, layout.subspan(LAYOUT_POSITION, LAYER_POSITION_BYTES), flags);
  std::vector<CKRVString> align;
  align.emplace_back(flags & ALIGN_CENTER ? "CENTER" : flags & ALIGN_RIGHT ? "RIGHT" : "LEFT");
  if (flags & ALIGN_VCENTER) align.emplace_back("VCENTER");
  WriteTextListFromList(note, "fsttLayoutTextAlign", align);
}

// The run's paragraph and text; false when the writer's capacity would be passed.
bool AppendRun(IKRVRichTextField* writer, const CKRVCDRecord& run, uint32_t* used) {
  ODS_TEXT_RECORD header{};
  const uint8_t* text = nullptr;
  if (ReadTextFixedPart(run, &header, &text) != 0) return true;
  const uint32_t length = static_cast<uint32_t>(run.GetData() + run.GetLength() - text);
  if (length == 0) return true;
  const uint32_t cost = kParagraphCost + run.GetLength() + (run.GetLength() & 1);
  if (*used + cost > kCollectionCapacity) return false;
  *used += cost;
  writer->NewParagraph(true);
  writer->AppendText(&header, reinterpret_cast<const char*>(text), length, false, 0);
  return true;
}

}  // namespace

KRVSTATUS CQORDStaticText::WriteDocument(IKRVRichTextField* writer, const StaticTextParts& parts) {
  const NOTEHANDLE note = writer->GetNote();
  WriteTextItem(note, QORD_ITEM_KEY, CKRVString());
  ItemSetNumber(note, QORD_ITEM_TYPE, kStaticTextDocument.type);
  WriteTextItem(note, QORD_ITEM_FORM, CKRVString(kStaticTextDocument.form));
  ItemSetNumber(note, QORD_ITEM_SORT, parts.sequence);
  ItemSetNumber(note, QORD_ITEM_ICON, kStaticTextDocument.icon);
  WriteTextItem(note, QORD_ITEM_NAME, parts.displayName);
  WriteTextItem(note, QORD_ITEM_KEY, parts.displayName);
  WriteTextItem(note, "fsttType", CKRVString(parts.passThruHtml ? "HTML" : "Text"));
  writer->AppendToNote(0);
  WriteHeaderFields(note, false);
  WriteParentRef(note, 0);
  WriteHideWhenProperties(note, parts.paragraph, nullptr);
  if (parts.paragraph && !parts.hideFormula.IsEmpty())
    CreateCodeCompoundText(note, "fsttHideFormula", parts.hideFormula, CODE_FORMULA);
  if (!parts.layoutText.empty()) WriteLayoutText(note, parts.layoutText);
  return SaveNodeDocument(this, note, UPDATE_NAME_KEY_WARNING, nullptr);
}

KRVSTATUS CQORDStaticTextCollection::CreateDocument() {
  CKRVString name;
  LoadMessageString(kTextMessage, &name);
  SetKey(name.GetText());
  NOTEHANDLE note = NULLHANDLE;
  KRVSTATUS status = CreatePartDocument(this, kCollectionDocument, 0, &note);
  if (status != 0) return status;
  WriteTextItem(note, QORD_ITEM_NAME, name);
  WriteTextItem(note, QORD_ITEM_KEY, name);
  status = SaveNodeDocument(this, note, UPDATE_NAME_KEY_WARNING, nullptr);
  NoteClose(note);
  return status;
}

KRVSTATUS CQORDStaticTextCollection::WriteContent(const std::vector<const CKRVCDRecord*>& runs) {
  const DBHANDLE db = GetContext()->analysisDb;
  NOTEHANDLE note = NULLHANDLE;
  KRVSTATUS status = NoteOpenById(db, GetNoteId(), 0, &note);
  if (status != 0) {
    ReportNoteOpenError(status, db);
    return status | STATUS_REPORTED_BIT;
  }
  WriteHeaderFields(note, false);
  WriteParentRef(note, 0);
  DeleteItemAll(note, kContentItem);
  std::unique_ptr<CKRVRichTextField> writer;
  status = CKRVRichTextField::Create(RICH_TEXT_REPORT_SIZE, note, kContentItem, &writer);
  if (status == 0) {
    uint32_t used = 0;
    for (const CKRVCDRecord* run : runs)
      if (!AppendRun(writer.get(), *run, &used)) break;
    writer->AppendToNote(0);
    status = SaveAnalysisDocument(note, UPDATE_NAME_KEY_WARNING);
  }
  NoteClose(note);
  return status;
}
