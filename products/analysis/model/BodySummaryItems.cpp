// The summary items of a form body in its element's document: title, aliases and comment,
// then, from what the walk collected, the previews, the lists of fields, objects, subforms,
// styles and fonts, header and footer, actions, events, window title and scripts.
#include <strings.h>

#include <algorithm>
#include <memory>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "descriptions/RecordDescription.h"
#include "design/itemvalues/ItemTextList.h"
#include "design/notesets/NoteSet.h"
#include "model/BodyWalk.h"
#include "model/ElementEvents.h"
#include "model/FormFamilyItems.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "model/RecordKinds.h"
#include "records/FieldRecord.h"
#include "records/NoteReferences.h"
#include "records/OdsRecordReaders.h"
#include "render/code/CodeRichText.h"
#include "render/code/FormulaText.h"
#include "render/writer/RichTextField.h"
#include "rivov/item.h"
#include "writers/CodeProperties.h"
#include "writers/EventProperties.h"
#include "xref/FieldCrossReference.h"

namespace {

// The preview lists: their writer's capacity, the font and flags of their links.
constexpr uint16_t kPreviewCapacity = 64000;
constexpr uint32_t kPreviewFont = 0;
constexpr uint32_t kPreviewLinkFlags = 1;

// "fbdyAllFields" longer than this many bytes is replaced by one text saying so.
constexpr uint32_t kAllFieldsMaxBytes = 31000;
constexpr char kAllFieldsTooLarge[] = "All fields list too large to output";

// The header's and footer's items, and its font's attribute names by bit.
struct PageBandItems {
  // `item` is read from the design note; the other four names are items written to the analysis
  // note.
  const char* item;
  const char* text;
  const char* name;
  const char* size;
  const char* style;
};
constexpr PageBandItems kHeader{"$Header", "ffrmHeader", "ffrmHeaderName", "ffrmHeaderSize", "ffrmHeaderStyle"};
constexpr PageBandItems kFooter{"$Footer", "ffrmFooter", "ffrmFooterName", "ffrmFooterSize", "ffrmFooterStyle"};
struct Attribute {
  uint8_t bit;
  const char* name;
};
// Several bits may be set at once: 0x05 gives "Bold" and "Underline", in the order of this table.
constexpr Attribute kAttributes[] = {{0x01, "Bold"},          {0x02, "Italic"}, {0x04, "Underline"},
                                     {0x08, "Strikethrough"}, {0x10, "Super"},  {0x20, "Sub"}};
// Where the header record's font id keeps the face, the attributes and the point size.
enum : uint8_t { FONT_FACE_BYTE = 0, FONT_ATTRIBUTE_BYTE = 1, FONT_SIZE_BYTE = 3 };

// The standard faces "fbdyFonts" names: face 0, 1 and 4 (faces 2 and 3 never).
struct StandardFace {
  uint8_t face;
  KRVSTATUS message;
};
// The messages are consecutive but the faces are not: face 4 takes the third message.
constexpr StandardFace kStandardFaces[] = {
    {0, MSG_QORD_STANDARD_FACE_FIRST}, {1, MSG_QORD_STANDARD_FACE_FIRST + 1}, {4, MSG_QORD_STANDARD_FACE_FIRST + 2}};
constexpr int32_t kFirstTableFace = 5;

// The analysis kind of subforms: only a subform follows the subforms of its subforms.
constexpr int32_t kSubformKind = 2;

// A text list that keeps one empty entry when it has none.
void WriteListOrEmpty(NOTEHANDLE note, const char* item, const std::vector<CKRVString>& list) {
  WriteTextListFromList(note, item, list.empty() ? std::vector<CKRVString>{CKRVString()} : list);
}

// Field names are compared exactly, subform names without regard to case.
bool Contains(const std::vector<CKRVString>& list, const CKRVString& name, bool ignoreCase) {
  return std::any_of(list.begin(), list.end(), [&](const CKRVString& entry) {
    return ignoreCase ? strcasecmp(entry, name) == 0 : std::strcmp(entry, name) == 0;
  });
}

// The names of the subforms the note refers to, in reference order.
std::vector<CKRVString> SubformNames(NOTEHANDLE note) {
  std::vector<CKRVString> names;
  DesignReferenceList references;
  // A failure gives an empty list, which callers cannot tell from a note without subforms.
  if (CollectNoteReferences(note, nullptr, &references) != 0) return names;
  for (size_t i = 0; i < references.GetCount(); ++i) {
    int32_t kind = 0;
    CKRVString name;
    MapEntryGetNameAndId(&kind, &name, nullptr, references.GetReference(i));
    if (kind == DESIGN_KIND_SUBFORM) names.push_back(std::move(name));
  }
  return names;
}

// One preview list as links to the parts' documents; its heading joins `hidden` when it
// holds any.
void WritePreview(IKRVRichTextField* writer, DBHANDLE db, const BodyPreview& preview, const char* heading,
                  std::vector<CKRVString>* hidden) {
  // Documents and names are parallel lists: entry i of one belongs to entry i of the other, so
  // there must be a name for each document.
  for (size_t i = 0; i < preview.documents.size(); ++i) {
    writer->NewParagraph(true);
    writer->AppendHotspotText(db, preview.documents[i], preview.names[i], kPreviewFont, kPreviewLinkFlags);
    writer->AppendEmptyText();
  }
  // Without entries neither the item nor the heading is written.
  if (writer->IsEmpty()) return;
  writer->AppendToNote(0);
  hidden->emplace_back(heading);
}

void WritePreviews(const BodyWalk& walk, NOTEHANDLE note) {
  // The old items go first, even if no writer can be made, so a preview that is now empty does not
  // keep the links of an earlier run.
  for (const char* item : {"$Links", "fprvFields", "fprvButtons", "fprvHotspots"}) DeleteItemAll(note, item);
  std::vector<CKRVString> hidden;
  std::unique_ptr<CKRVRichTextField> writer;
  if (CKRVRichTextField::Create(kPreviewCapacity, note, "fprvFields", &writer) == 0) {
    const DBHANDLE db = walk.element->GetContext()->analysisDb;
    WritePreview(writer.get(), db, walk.fieldPreview, "Fields", &hidden);
    // Reset turns the one writer to the next item, so it must come after WritePreview has appended
    // the previous list to the note.
    writer->Reset("fprvButtons");
    WritePreview(writer.get(), db, walk.buttonPreview, "Buttons", &hidden);
    writer->Reset("fprvHotspots");
    WritePreview(writer.get(), db, walk.hotspotPreview, "Hotspots", &hidden);
    // One writer serves the three lists, so the links item is appended once, after the last of
    // them.
    writer->AppendLinksItem();
  }
  WriteListOrEmpty(note, "fprvHidden", hidden);
}

void WriteAllFields(NOTEHANDLE note, const std::vector<CKRVString>& fields, const std::vector<CKRVString>& more) {
  // The body's own fields come first. Nothing is filtered here, so a name found both in the body
  // and in a subform is listed twice.
  std::vector<CKRVString> all = fields;
  all.insert(all.end(), more.begin(), more.end());
  WriteTextListFromList(note, "fbdyAllFields", all);
  uint32_t length = 0;
  // The size is that of the item as just written: 31000 bytes stay, 31001 are replaced by the
  // text.
  if (ItemInfo(note, "fbdyAllFields", 13, nullptr, nullptr, nullptr, &length) == 0 && length > kAllFieldsMaxBytes)
    WriteTextItem(note, "fbdyAllFields", CKRVString(kAllFieldsTooLarge));
}

// The face names of the used faces: the standard ones, then those of the font table.
std::vector<CKRVString> UsedFontNames(const BodyWalk& walk) {
  std::vector<CKRVString> names;
  for (const StandardFace& standard : kStandardFaces)
    if (walk.usedFaces[standard.face]) names.push_back(MessageText(standard.message));
  // The count is one past the last face, so a count of 7 checks faces 5 and 6. The limit of 256
  // keeps the face within the single byte Find takes.
  for (int32_t face = kFirstTableFace; face < walk.faceCount && face < 256; ++face) {
    if (!walk.usedFaces[face]) continue;
    // A used face that the font table does not hold is left out.
    if (const KRVFontFace* entry = walk.fonts.Find(static_cast<uint8_t>(face))) names.emplace_back(entry->name);
  }
  return names;
}

// The page header or footer; its font joins `fonts` when no part of the body uses its face.
void WritePageBand(const BodyWalk& walk, NOTEHANDLE note, const PageBandItems& band, std::vector<CKRVString>* fonts) {
  KRVSTATUS status = 0;
  const CKRVItemComposite value(walk.designNote, band.item, &status);
  ODS_HEADER_FOOTER_RECORD header{};
  const uint8_t* text = nullptr;
  // The order of the tests matters: the first record is touched only when the item was read.
  // Without a readable header the four items are deleted, so none stays from an earlier run.
  if (status != 0 || ReadHeaderFooterFixedPart(*value.GetRecords().front(), &header, &text) != 0) {
    for (const char* item : {band.text, band.name, band.size, band.style}) DeleteItemAll(note, item);
    return;
  }
  const CKRVCDRecord& record = *value.GetRecords().front();
  // The stored text length is held to the bytes left in the record: a length of 40 with 25 bytes
  // left takes 25.
  const size_t remaining = static_cast<size_t>(record.GetData() + record.GetLength() - text);
  WriteTextListItem(note, band.text,
                    CKRVString(reinterpret_cast<const char*>(text), std::min<size_t>(header.TextLength, remaining)));
  // The face name is a fixed array that may be filled to its end, so the search for its terminator
  // is bounded.
  const CKRVString fontName(header.FaceName, strnlen(header.FaceName, sizeof header.FaceName));
  // Takes one byte of the font id, counted from the low end: 0x0C000501 gives face 1, attributes
  // 0x05 and size 12.
  const auto font = [&](uint8_t byte) { return static_cast<uint8_t>(header.FontId >> (8 * byte)); };
  // Faces the body uses are already in the list from UsedFontNames, so only a face it does not use
  // adds its name.
  if (!walk.usedFaces[font(FONT_FACE_BYTE)]) fonts->push_back(fontName);
  WriteTextItem(note, band.name, fontName);
  ItemSetNumber(note, band.size, font(FONT_SIZE_BYTE));
  std::vector<CKRVString> style;
  for (const Attribute& attribute : kAttributes)
    if (font(FONT_ATTRIBUTE_BYTE) & attribute.bit) style.emplace_back(attribute.name);
  // "Plain" means that no bit of the table is set; 0x40 and 0x80 are not in it and do not count.
  if (style.empty()) {
    WriteTextItem(note, band.style, CKRVString("Plain"));
  } else {
    WriteTextListFromList(note, band.style, style);
  }
}

void WriteEvents(NOTEHANDLE note, NOTEHANDLE designNote, FieldCrossReference* xref) {
  KRVSTATUS status = 0;
  CKRVItemComposite html(designNote, "$HTMLCode", &status);
  // Without the item there are no events to write, so those of an earlier run are removed.
  if (status != 0) {
    DeleteEventItems(note);
    return;
  }
  CompositeRecordList::iterator position = html.GetRecords().end();
  WriteEventProperties(note, html.GetRecords(), &position, xref, nullptr);
}

}  // namespace

void CQORDFormBase::WriteBodyTitleItems(NOTEHANDLE analysisNote, NOTEHANDLE designNote) {
  std::vector<CKRVString> names;
  // The first entry is the title and the rest are aliases: "Order", "Ord", "O" gives the title
  // "Order" and two aliases. A single entry writes one empty alias. If the list is missing or
  // empty, both items stay as they are, while a missing comment is deleted.
  if (ReadTextListItem(designNote, "$TITLE", names) == 0 && !names.empty()) {
    WriteTextListItem(analysisNote, "ffmcTitle", names.front());
    names.erase(names.begin());
    WriteListOrEmpty(analysisNote, "ffmcAlias", names);
  }
  CKRVString comment;
  if (ReadTextItem(designNote, "$Comment", comment) == 0) {
    WriteTextItem(analysisNote, "ffmcComment", comment);
  } else {
    DeleteItemAll(analysisNote, "ffmcComment");
  }
}

void CQORDFormBase::WriteBodySummaryItems(BodyWalk& walk, NOTEHANDLE note, NOTEHANDLE designNote,
                                          std::vector<CKRVString>* fieldNames) {
  WritePreviews(walk, note);
  WriteTextListFromList(note, "fbdyFields", walk.fieldNames);
  WriteTextListFromList(note, "fbdyObjectsEmbed", walk.embeddedObjects);
  const std::vector<CKRVString> subforms = SubformNames(designNote);
  WriteTextListFromList(note, "fbdySubforms", subforms);
  // Both lists are shared by all the subforms, so a field name is kept once and a nested subform
  // reached by two ways is followed once.
  std::vector<CKRVString> subformFields, visited;
  for (const CKRVString& subform : subforms) CollectSubformFields(subform, &subformFields, &visited);
  WriteAllFields(note, walk.fieldNames, subformFields);
  WriteTextListFromList(note, "fbdyStyles", walk.styleNames);
  // The header and footer may add their fonts to this list, so it is written only after both.
  std::vector<CKRVString> fonts = UsedFontNames(walk);
  WritePageBand(walk, note, kHeader, &fonts);
  WritePageBand(walk, note, kFooter, &fonts);
  WriteTextListFromList(note, "fbdyFonts", fonts);

  // The field names must be in before the events are analyzed against them. Without `fieldNames`
  // the reference stays without names and is not written at the end.
  FieldCrossReference xref;
  if (fieldNames)
    for (const CKRVString& name : *fieldNames) xref.AddFieldName(name);
  AnalyzeDesignActions(designNote);
  AnalyzeEvents(designNote, note, true, &xref);
  WriteEvents(note, designNote, &xref);

  std::vector<CKRVString> kinds;
  CKRVString windowTitle;
  // The kinds follow the order of these tests: window title, script, form script. With none of
  // them, "ffmcType" gets one empty entry.
  if (DecompileFormulaItem(designNote, "$WindowTitle", windowTitle) == 0) {
    kinds.emplace_back("Window_Title");
    CreateCodeCompoundText(note, "ffrmWinTitle", windowTitle, CODE_FORMULA);
  } else {
    DeleteItemAll(note, "ffrmWinTitle");
  }
  if (HasItem(designNote, "$Script")) kinds.emplace_back("Script");
  // Called whether or not the item exists; the test above decides only the kind.
  LoadScriptItemSource(designNote, note, "$Script", "ffmcScript");
  AddScriptChildren(designNote, "$Script", MSG_QORD_SCRIPT);
  if (HasItem(designNote, "$$FormScript")) kinds.emplace_back("Form_Script");
  LoadScriptItemSource(designNote, note, "$$FormScript", "ffmcFormScript");
  AddScriptChildren(designNote, "$$FormScript", MSG_QORD_SCRIPT_GLOBALS);
  WriteListOrEmpty(note, "ffmcType", kinds);
  WriteStaticTextCollection();
  if (fieldNames) WriteFieldCrossReference(xref, note);
}

KRVSTATUS CQORDFormBase::CollectSubformFields(const CKRVString& name, std::vector<CKRVString>* fields,
                                              std::vector<CKRVString>* visited) {
  AnalysisRunContext* context = GetContext();
  CKRVNoteSetNode* found = nullptr;
  // A subform that cannot be found or opened adds nothing, and the result is still 0, so one
  // missing subform does not stop the others.
  if (!context->noteSet || context->noteSet->FindByName(name, DESIGN_KIND_SUBFORM, nullptr, &found) != 0 || !found)
    return 0;
  std::vector<CKRVString> nested;
  {
    // The block ends the lifetime of the note and its body before the recursion below. The nested
    // names must therefore be collected inside it.
    const CKRVEntryNote open(context->sourceDb, found->entry.get());
    if (open.GetStatus() != 0) return 0;
    KRVSTATUS status = 0;
    const CKRVItemComposite body(open.GetNote(), "$Body", &status);
    for (const auto& record : body.GetRecords()) {
      if (record->GetKind() != CD_KIND_FIELD) continue;
      CKRVString field = FieldRecordName(*record);
      // Compared with the fields of all subforms so far, so reading a subform twice adds nothing
      // new.
      if (!Contains(*fields, field, false)) fields->push_back(std::move(field));
    }
    nested = SubformNames(open.GetNote());
  }
  // The kind is that of the element being analyzed, not of the subform named. A form thus gets the
  // fields of its direct subforms only.
  if (GetKind() != kSubformKind) return 0;
  for (const CKRVString& subform : nested) {
    // This ends cycles. Let subform S refer to A, A to B and B to A: A's fields are read, then
    // B's, then A's once more, since the caller did not mark it; B is by then in the list and the
    // recursion stops.
    if (strcasecmp(subform, GetTitle()) == 0 || Contains(*visited, subform, true)) continue;
    // Marked before the call, or two subforms that refer to each other would recurse without end.
    visited->push_back(subform);
    CollectSubformFields(subform, fields, visited);
  }
  return 0;
}

KRVSTATUS CQORDFormBase::WriteStaticTextCollection() {
  CQORDNode* found = nullptr;
  // A child of this name but of another type gives null, and a new collection is then made beside
  // it.
  auto* collection = FindChildByName(MessageText(MSG_QORD_TEXT), &found) == 0
                         ? dynamic_cast<CQORDStaticTextCollection*>(found)
                         : nullptr;
  if (!collection) {
    collection = static_cast<CQORDStaticTextCollection*>(
        AddChild(std::make_unique<CQORDStaticTextCollection>(GetContext())));
    // A new collection needs its document before content can be written. On failure the node stays
    // in the tree.
    if (KRVSTATUS status = collection->CreateDocument()) return status;
  }
  // `records` owns the text records and `runs` only points at them. The pointers hold while the
  // vector grows, as the records are allocated singly, but `records` must outlive WriteContent.
  std::vector<std::unique_ptr<CKRVCDRecord>> records;
  std::vector<const CKRVCDRecord*> runs;
  for (const StaticTextRun& run : m_bodyText.runs) {
    records.push_back(MakeRunRecord(run));
    runs.push_back(records.back().get());
  }
  return collection->WriteContent(runs);
}
