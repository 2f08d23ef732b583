// The analysis of a form body: the summary items around one walk over the records of
// "$Body", which hands each part of the body to its maker through a table from record kind to
// handler. Hotspot-begin records have their own tables (BodyHotspots.cpp).
#include "model/BodyWalk.h"

#include <strings.h>

#include <cstring>
#include <utility>

#include "core/items/ItemInstances.h"
#include "helpers/DamagedNote.h"
#include "items/FormatMessageText.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "model/RecordKinds.h"
#include "records/OdsRecordReaders.h"
#include "richtext/buffer/OdsLengths.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/HotspotLayout.h"
#include "rivov/item.h"
#include "rivov/note.h"

namespace {

// Where the walk reads ids and names in the fixed parts (memory forms of the structures).
enum : uint16_t {
  DEFINITION_ID = 4,           // paragraph definition, paragraph hide formula
  REFERENCE_ID = 2,            // paragraph reference
  FORMULA_REFERENCE_HIDE = 2,  // paragraph formula reference: the hide-when entry's id
  FORMULA_REFERENCE_DEFINITION = 4,
  STYLE_NAME_ID = 6,
  STYLE_NAME_TEXT = 8,
  FONT_ID_OF_TEXT = 4,
  FONT_ID_OF_FIELD = 18,
  FONT_ID_OF_KEYWORD = 4,
  FONT_ID_OF_BUTTON = 12,
  FONT_ID_OF_SECTION_BAR = 8,
};

uint16_t FixedWord(const CKRVCDRecord& record, uint16_t odsType, uint16_t offset) {
  return RecordFixedPart(RecordSpan(record), odsType).Word(offset);
}

// The item's records as far as they can be read: a value cut short keeps the records before
// the damage (`cut` set). None when no record can be read.
std::unique_ptr<CKRVItemComposite> LoadReadable(NOTEHANDLE note, const char* name, KRVSTATUS* status, bool* cut) {
  auto composite = std::make_unique<CKRVItemComposite>(note, name, status);
  uint32_t length = 0;
  *cut = *status != 0 &&
         ItemInfo(note, name, ItemNameLength(name), nullptr, nullptr, nullptr, &length) == NOERROR &&
         (!composite->GetRecords().empty() || length > sizeof(uint16_t));
  if (composite->GetRecords().empty()) return nullptr;
  *status = 0;
  return composite;
}

// The same, with a line that names the element and the item when the value was cut short.
std::unique_ptr<CKRVItemComposite> LoadComposite(NOTEHANDLE note, const char* name, const CQORDNode& element,
                                                 KRVSTATUS* status) {
  bool cut = false;
  auto composite = LoadReadable(note, name, status, &cut);
  if (cut) ReportValueCut(note, name, element);
  return composite;
}

bool IsHtmlStyle(const CKRVCDRecord& record, uint16_t* id) {
  ODS_STYLE_NAME_RECORD style{};
  if (ReadStyleNameFixedPart(record, &style) != 0) return false;
  *id = style.StyleId;
  return strncasecmp(style.Name, "HTML", sizeof style.Name) == 0;
}

// Step 2: the font list of "$Fonts" and the face count (5 more than its faces).
void LoadFonts(BodyWalk& walk) {
  KRVSTATUS status = 0;
  walk.fontTable = LoadComposite(walk.designNote, "$Fonts", *walk.element, &status);
  if (!walk.fontTable) return;
  walk.fonts.Load(walk.fontTable.get());
  const CKRVCDRecord& table = *walk.fontTable->GetRecords().front();
  walk.faceCount = FixedWord(table, ODS_FONT_TABLE, sizeof(RECORD_WORD_HEADER)) + 5;
}

// Step 3: the paragraph definitions and hide-when formulas of the stored note's body (the
// body the walk reads next names a value cut short).
KRVSTATUS ReadStoredDefinitions(BodyWalk& walk) {
  NOTEID noteId = 0;
  NoteHeaderGet(walk.designNote, NOTE_FIELD_ID, &noteId);
  KRVSTATUS status = 0;
  bool cut = false;
  if (noteId == 0) {
    walk.storedBody = LoadReadable(walk.designNote, "$Body", &status, &cut);
  } else {
    NOTEHANDLE stored = NULLHANDLE;
    status = NoteOpenById(walk.element->GetContext()->sourceDb, noteId, 0, &stored);
    if (status != 0) return status;
    walk.storedBody = LoadReadable(stored, "$Body", &status, &cut);
    NoteClose(stored);
  }
  if (!walk.storedBody) return 0;
  const uint16_t hideFixed = OdsStructureLength(ODS_PARAGRAPH_HIDE_FORMULA);
  for (const auto& record : walk.storedBody->GetRecords()) {
    if (record->GetKind() == CD_KIND_PARAGRAPH_DEFINITION) {
      walk.definitions[FixedWord(*record, ODS_PARAGRAPH_DEFINITION, DEFINITION_ID)] = record.get();
    } else if (record->GetKind() == CD_KIND_PARAGRAPH_HIDE && record->GetLength() != hideFixed) {
      HideWhenEntry& entry = walk.hideWhens[FixedWord(*record, ODS_PARAGRAPH_HIDE_FORMULA, DEFINITION_ID)];
      entry = HideWhenEntry();
      entry.record = record.get();
    }
  }
  return 0;
}

// Step 5: the named styles and the faces the body uses.
void MarkFace(BodyWalk& walk, const CKRVCDRecord& record, uint16_t odsType, uint16_t offset) {
  const RecordFixedPart part(RecordSpan(record), odsType);
  if (part.IsRead()) walk.usedFaces[part.Byte(offset)] = 1;
}

void ReadUsage(BodyWalk& walk) {
  for (const auto& record : walk.body->GetRecords()) {
    switch (record->GetKind()) {
      case CD_KIND_STYLE_NAME: {
        ODS_STYLE_NAME_RECORD style{};
        if (ReadStyleNameFixedPart(*record, &style) != 0) break;
        walk.styleNames.emplace_back(style.Name, strnlen(style.Name, sizeof style.Name));
        if (IsHtmlStyle(*record, &walk.htmlStyleId)) walk.htmlStyle = true;
        break;
      }
      case CD_KIND_TEXT:
        if (record->GetLength() > OdsStructureLength(ODS_TEXT)) MarkFace(walk, *record, ODS_TEXT, FONT_ID_OF_TEXT);
        break;
      case CD_KIND_FIELD:
        MarkFace(walk, *record, ODS_FIELD, FONT_ID_OF_FIELD);
        break;
      case CD_KIND_KEYWORD:
        MarkFace(walk, *record, ODS_KEYWORD, FONT_ID_OF_KEYWORD);
        break;
      case CD_KIND_BUTTON:
        MarkFace(walk, *record, ODS_BUTTON, FONT_ID_OF_BUTTON);
        break;
      case CD_KIND_SECTION_BAR:
        MarkFace(walk, *record, ODS_SECTION_BAR, FONT_ID_OF_SECTION_BAR);
        break;
      default:
        break;
    }
  }
}

// The main walk's handlers, one per record kind.
BodyText& Text(BodyWalk& walk) { return walk.element->GetBodyText(); }

void OnParagraph(BodyWalk& walk, const CKRVCDRecord&) { Text(walk).paragraphPending = true; }

// The paragraph definition and hide-when formula in force from a reference on.
void SelectParagraph(BodyWalk& walk, uint16_t definitionId, uint16_t hideId) {
  const auto definition = walk.definitions.find(definitionId);
  walk.context.paragraph = definition == walk.definitions.end() ? nullptr : definition->second;
  walk.context.hideFormula = nullptr;
  walk.context.hideText = CKRVString();
  const auto entry = walk.hideWhens.find(hideId);
  if (entry == walk.hideWhens.end()) return;
  if (!entry->second.document) walk.element->AddHideWhenFormula(&walk.counters.hideWhens, &entry->second);
  if (!entry->second.document) {
    walk.hideWhens.erase(entry);
    return;
  }
  walk.context.hideFormula = entry->second.document.get();
  walk.context.hideText = entry->second.text;
}

void OnParagraphReference(BodyWalk& walk, const CKRVCDRecord& record) {
  const uint16_t id = FixedWord(record, ODS_PARAGRAPH_REFERENCE, REFERENCE_ID);
  SelectParagraph(walk, id, id);
  if (walk.htmlStyle && id != walk.htmlStyleId) walk.htmlStyle = false;
  walk.pending.border = nullptr;
}

void OnFormulaReference(BodyWalk& walk, const CKRVCDRecord& record) {
  const RecordFixedPart part(RecordSpan(record), ODS_PARAGRAPH_FORMULA_REFERENCE);
  SelectParagraph(walk, part.Word(FORMULA_REFERENCE_DEFINITION), part.Word(FORMULA_REFERENCE_HIDE));
  walk.pending.border = nullptr;
}

void OnStyleName(BodyWalk& walk, const CKRVCDRecord& record) {
  if (IsHtmlStyle(record, &walk.htmlStyleId)) walk.htmlStyle = true;
}

void OnParagraphHide(BodyWalk& walk, const CKRVCDRecord& record) {
  HideWhenEntry& entry = walk.hideWhens[FixedWord(record, ODS_PARAGRAPH_HIDE_FORMULA, DEFINITION_ID)];
  if (!entry.record) entry.record = &record;
  walk.element->AddHideWhenFormula(&walk.counters.hideWhens, &entry);
}

void OnHtmlBegin(BodyWalk& walk, const CKRVCDRecord&) { walk.inHtml = true; }
void OnHtmlEnd(BodyWalk& walk, const CKRVCDRecord&) { walk.inHtml = false; }

void OnText(BodyWalk& walk, const CKRVCDRecord& record) {
  BodyText& text = Text(walk);
  if (walk.pending.layoutText && walk.layout) {
    walk.element->AddLayoutText(walk.counters.layoutTexts++, *walk.pending.layoutText, record, walk.context);
  } else if (const std::string_view chars = TextRecordText(record); !chars.empty()) {
    AddStaticTextRun(&text.runs, text.paragraphPending, chars);
    if (chars.find_first_not_of(' ') != std::string_view::npos)
      walk.element->AddStaticText(&walk.counters.staticTexts, record, walk.context, walk.inHtml || walk.htmlStyle);
  }
  text.paragraphPending = false;
}

void OnGraphic(BodyWalk& walk, const CKRVCDRecord&) {
  Text(walk).paragraphPending = true;
  CQORDNode* node = walk.element;
  const CKRVCDRecord* layoutGraphic = nullptr;
  if (walk.layout && walk.pending.layoutGraphic) {
    node = walk.layout;
    layoutGraphic = std::exchange(walk.pending.layoutGraphic, nullptr);
  }
  node->AddImage(walk.Position(), &walk.counters.images, layoutGraphic, nullptr, walk.context, nullptr, nullptr,
                 CKRVString());
}

// The table walk reads the table and its nested tables ahead on a copy of the position:
// the body walk goes on inside the table, since the cells' text, fields and hotspots are
// parts too; only the begins of the tables already read are passed over.
void OnTableBegin(BodyWalk& walk, const CKRVCDRecord&) {
  Text(walk).paragraphPending = true;
  if (walk.recordIndex <= walk.tableEndIndex) return;
  CompositeRecordList::iterator ahead = walk.at;
  int32_t lastRead = walk.recordIndex;
  walk.element->AddTables({walk.body.get(), &ahead}, &lastRead, &walk.counters.tables, walk.fonts);
  walk.tableEndIndex = lastRead;
}

void OnLayer(BodyWalk& walk, const CKRVCDRecord&) {
  walk.element->AddLayer(&walk.counters.layers, walk.Position(), nullptr);
}

// The region's document is written at its begin, so the fields inside it hang below it; a
// region of an earlier analysis (found by its key) is written again in place.
void OnLayoutBegin(BodyWalk& walk, const CKRVCDRecord& record) {
  const int32_t sequence = walk.counters.layouts++;
  CKRVString key;
  FormatMessageText(MSG_QORD_LAYOUT_REGION, &key, static_cast<int>(sequence + 1));
  CQORDNode* found = nullptr;
  walk.layout = walk.element->FindChildByName(key, &found) == 0 ? dynamic_cast<CQORDLayout*>(found) : nullptr;
  if (!walk.layout)
    walk.layout = static_cast<CQORDLayout*>(
        walk.element->AddChild(std::make_unique<CQORDLayout>(walk.element->GetContext())));
  walk.layout->Analyze(sequence, nullptr, record, walk.context.paragraph, walk.context.hideFormula);
}

void OnLayoutEnd(BodyWalk& walk, const CKRVCDRecord&) {
  walk.pending.layoutText = walk.pending.layoutField = walk.pending.layoutGraphic = walk.pending.layoutButton =
      nullptr;
  walk.counters.layoutTexts = 0;
}

// Records kept for the part that follows them; some also end a text run.
template <const CKRVCDRecord* BodyPendingRecords::*slot, bool endsRun>
void Keep(BodyWalk& walk, const CKRVCDRecord& record) {
  walk.pending.*slot = &record;
  if (endsRun) Text(walk).paragraphPending = true;
}

void OnField(BodyWalk& walk, const CKRVCDRecord& record) {
  Text(walk).paragraphPending = true;
  CQORDNode* node = walk.element;
  const CKRVCDRecord* layoutField = nullptr;
  if (walk.layout && walk.pending.layoutField) {
    node = walk.layout;
    layoutField = std::exchange(walk.pending.layoutField, nullptr);
  }
  BodyPendingRecords& pending = walk.pending;
  ORIGINATORID document{};
  if (node->AddField(&walk.counters.fields, record, pending.extraField, pending.extraField2, pending.embeddedControl,
                     layoutField, walk.Position(), walk.fonts, walk.context, walk.designNote, &document,
                     pending.resource) == 0) {
    walk.fieldNames.push_back(FieldRecordName(record));
    walk.fieldPreview.Add(document, walk.fieldNames.back());
  }
  pending.extraField = pending.extraField2 = pending.embeddedControl = pending.resource = nullptr;
}

void OnSectionBar(BodyWalk& walk, const CKRVCDRecord& record) {
  const CKRVCDRecord* hotspot = std::exchange(walk.pending.sectionHotspot, nullptr);
  const bool v4Section = hotspot && FixedWord(*hotspot, ODS_HOTSPOT_BEGIN, HOTSPOT_TYPE_OFFSET) == HOTSPOT_SECTION;
  walk.element->AddSection(&walk.counters.sections, v4Section, walk.Position(), record, walk.fonts, walk.context);
}

// A link record outside any hotspot is a link of its own; inside one, the link is read up to
// the hotspot's end.
void OnLink(BodyWalk& walk, const CKRVCDRecord&) {
  Text(walk).paragraphPending = true;
  ORIGINATORID document{};
  CKRVString name;
  if (walk.element->AddLink(walk.Position(), &walk.counters.hotspots, walk.context, &document, &Text(walk), &name,
                            !walk.inHotspot) == 0)
    walk.hotspotPreview.Add(document, name);
  walk.inHotspot = false;
}

void OnHotspotEnd(BodyWalk& walk, const CKRVCDRecord&) { walk.inHotspot = false; }

void OnInline(BodyWalk& walk, const CKRVCDRecord& record) {
  Text(walk).paragraphPending = true;
  const auto next = std::next(walk.at);
  if (next != walk.body->GetRecords().end()) walk.element->AddResource(&walk.counters.resources, **next, &record);
}

typedef void (*RecordHandler)(BodyWalk& walk, const CKRVCDRecord& record);
struct KindHandler {
  int16_t kind;
  RecordHandler handle;
};
constexpr KindHandler kHandlers[] = {
    {CD_KIND_PARAGRAPH, OnParagraph},
    {CD_KIND_PARAGRAPH_REFERENCE, OnParagraphReference},
    {CD_KIND_PARAGRAPH_FORMULA_REFERENCE, OnFormulaReference},
    {CD_KIND_STYLE_NAME, OnStyleName},
    {CD_KIND_PARAGRAPH_HIDE, OnParagraphHide},
    {CD_KIND_HTML_BEGIN, OnHtmlBegin},
    {CD_KIND_HTML_END, OnHtmlEnd},
    {CD_KIND_TEXT, OnText},
    {CD_KIND_GRAPHIC, OnGraphic},
    {CD_KIND_TABLE_BEGIN, OnTableBegin},
    {CD_KIND_PRE_TABLE_BEGIN, OnTableBegin},
    {CD_KIND_LAYER, OnLayer},
    {CD_KIND_LAYOUT_BEGIN, OnLayoutBegin},
    {CD_KIND_LAYOUT_TEXT, Keep<&BodyPendingRecords::layoutText, false>},
    {CD_KIND_LAYOUT_FIELD, Keep<&BodyPendingRecords::layoutField, true>},
    {CD_KIND_LAYOUT_GRAPHIC, Keep<&BodyPendingRecords::layoutGraphic, true>},
    {CD_KIND_LAYOUT_BUTTON, Keep<&BodyPendingRecords::layoutButton, true>},
    {CD_KIND_LAYOUT_END, OnLayoutEnd},
    {CD_KIND_EXTENDED_FIELD, Keep<&BodyPendingRecords::extraField, true>},
    {CD_KIND_SECOND_EXTENDED_FIELD, Keep<&BodyPendingRecords::extraField2, true>},
    {CD_KIND_EMBEDDED_CONTROL, Keep<&BodyPendingRecords::embeddedControl, true>},
    {CD_KIND_RESOURCE_V6, Keep<&BodyPendingRecords::resource, false>},
    {CD_KIND_BORDER, Keep<&BodyPendingRecords::border, false>},
    {CD_KIND_BORDER_2, Keep<&BodyPendingRecords::border, false>},
    {CD_KIND_FIELD, OnField},
    {CD_KIND_SECTION_BAR, OnSectionBar},
    {CD_KIND_LINK_2, OnLink},
    {CD_KIND_LINK_EXPORT_2, OnLink},
    {CD_KIND_INLINE, OnInline},
    {CD_KIND_HOTSPOT_BEGIN_BUTTON, HandleHotspotBegin},
    {CD_KIND_HOTSPOT_BEGIN, HandleHotspotBegin},
    {CD_KIND_HOTSPOT_BEGIN_V5, HandleHotspotBegin},
    {CD_KIND_HOTSPOT_END, OnHotspotEnd},
    {CD_KIND_HOTSPOT_END_V3, OnHotspotEnd},
    {CD_KIND_HOTSPOT_END_V5, OnHotspotEnd},
};

RecordHandler FindHandler(int16_t kind) {
  for (const KindHandler& row : kHandlers)
    if (row.kind == kind) return row.handle;
  return nullptr;
}

// Step 6: every record once, in order; a handler that reads ahead leaves the cursor on the
// last record it consumed.
void WalkRecords(BodyWalk& walk) {
  Text(walk).paragraphPending = false;
  CompositeRecordList& records = walk.body->GetRecords();
  for (walk.at = records.begin(); walk.at != records.end(); ++walk.at) {
    ++walk.recordIndex;
    if (const RecordHandler handle = FindHandler((*walk.at)->GetKind())) handle(walk, **walk.at);
    // A writer that read to the end of the body leaves nothing more to walk.
    if (walk.at == records.end()) break;
  }
}

bool IsZeroUnid(const ORIGINATORID& id) {
  static constexpr ORIGINATORID kNone{};
  return std::memcmp(&id, &kNone, sizeof(UNID)) == 0;
}

}  // namespace

void BodyPreview::Add(const ORIGINATORID& document, const CKRVString& name) {
  // A maker that answered 0 without making a part leaves the id as it was.
  if (IsZeroUnid(document)) return;
  documents.push_back(UNID{document.File, document.Note});
  names.push_back(name);
}

KRVSTATUS CQORDFormBase::AnalyzeBody(NOTEHANDLE analysisNote, NOTEHANDLE designNote,
                                     std::vector<CKRVString>* fieldNames) {
  BodyWalk walk(this, designNote);
  m_bodyText = BodyText();
  WriteBodyTitleItems(analysisNote, designNote);
  LoadFonts(walk);
  KRVSTATUS status = ReadStoredDefinitions(walk);
  if (status != 0) return status;
  walk.body = LoadComposite(designNote, "$Body", *this, &status);
  if (!walk.body) return status;
  ReadUsage(walk);
  WalkRecords(walk);
  WriteBodySummaryItems(walk, analysisNote, designNote, fieldNames);
  return 0;
}
