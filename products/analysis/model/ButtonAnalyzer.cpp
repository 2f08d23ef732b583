// The button analyzer: one "CBTN00" document per button of a form body, with its label and
// display name, size and style, font and colour, the kind and code of its action, its
// events, HTML attributes, layer position and dialog role.
#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/items/LittleEndianWords.h"
#include "core/messages/MessageText.h"
#include "descriptions/SimpleAction.h"
#include "design/itemvalues/CompositeRecordFields.h"
#include "design/itemvalues/ItemComposite.h"
#include "items/AnalysisItemNames.h"
#include "items/DocumentSave.h"
#include "items/PartDisplayName.h"
#include "model/PartDocument.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "records/DataFlagsRecord.h"
#include "records/OdsRecordReaders.h"
#include "render/code/CodeRichText.h"
#include "render/code/FormulaText.h"
#include "render/routines/FontList.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/CDButton.h"
#include "richtext/records/HotspotLayout.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "writers/CodeProperties.h"
#include "writers/ColourProperty.h"
#include "writers/EventProperties.h"
#include "writers/FontProperties.h"
#include "writers/KeywordTables.h"
#include "writers/LayoutProperties.h"
#include "writers/VisibilityProperties.h"
#include "xref/FieldCrossReference.h"

namespace {

// Document code, icon and object type of a button document.
constexpr char kButtonCode[] = "CBTN00";
constexpr double kButtonIcon = 170;
constexpr char kButtonObjectType[] = "24";
constexpr uint16_t kSaveFlags = UPDATE_NAME_KEY_WARNING;

// The object name of a button without a label.
constexpr char kNoLabel[] = "<No Label>";

// Button flags, as stored: the first bit of a table that is set names the style.
enum : uint16_t { BUTTON_NO_WRAP = 0x0002 };
// Shared by the width table and the test in WriteSizeAndStyle, which compares pointers and not
// letters. A second literal with the same text in either place could have another address, and the
// width would then be written as a length in twips.
constexpr char kWidthInCharacters[] = "FixedChar";
// The order decides when several bits are set: flags 0x4800 give "FixedChar", since 0x4000 stands
// before 0x0800. With none of these bits the caller's default "Max" is written.
constexpr BitKeyword kWidthStyles[] = {
    {0x0200, "Fixed"}, {0x0400, "Min"}, {0x4000, kWidthInCharacters}, {0x0800, "Content"}};
constexpr BitKeyword kEdges[] = {{0x1000, "Rounded"}, {0x2000, "Square"}};

constexpr const char* kSizeItems[] = {"fbtnWrap",   "fbtnWidthStyle", "fbtnEdge",  "fbtnHeight",
                                      "fbtnHeight1", "fbtnWidth",     "fbtnWidth1"};
constexpr const char* kCodeItems[] = {"fbtnFormula", "fccdFormula", "fccdFormula_2", "fccdScript"};

// The simple actions' item.
constexpr char kActionItem[] = "fccdAction";

// The dialog roles of a button's data-flags word (the platform's values).
enum : uint32_t { BUTTON_DEFAULT = 0x100 };
// BUTTON_DEFAULT stays out of this table because it combines with a role: the word 0x102 gives the
// role "CANCEL" and also the "Default" item.
constexpr BitKeyword kDialogRoles[] = {{0x1, "OK"}, {0x2, "CANCEL"}, {0x4, "HELP"}};

// The layer position as the layer writer takes it, and its flags word, in a positioning
// record.
constexpr size_t kPositionAt = 2;
// Counted from the start of the record, not from kPositionAt, so the flags lie 20 bytes into the
// part that the layer writer receives.
constexpr size_t kPositionFlagsAt = 22;

void WriteText(NOTEHANDLE note, const char* name, const char* text) { WriteTextListItem(note, name, CKRVString(text)); }

// The label after the fixed part: as long as the record says, within its bytes.
CKRVString Label(RecordFixedPart& button) {
  const uint16_t stated = button.Word(RECORD_LENGTH_OFFSET);
  const uint16_t fixed = button.GetLength();
  // A stated length below the fixed part must stop here: the 16-bit subtraction on the next line
  // would wrap, 10 - 12 becoming 65534. An equal length means that the button has no label.
  if (!button.IsRead() || stated <= fixed) return CKRVString();
  // The smaller of the two lengths wins: a record that states 6 bytes after its fixed part but
  // holds only 4 gives a label of 4 bytes.
  const uint16_t length = std::min<uint16_t>(stated - fixed, button.GetVariableLength());
  const uint8_t* text = nullptr;
  if (!button.Cursor().Take(length, &text)) return CKRVString();
  return CKRVString(reinterpret_cast<const char*>(text), length);
}

void WriteSizeAndStyle(NOTEHANDLE note, const RecordFixedPart& button) {
  // Cleared first because the note may hold values of an earlier analysis, and the width and
  // height are each written as a pair of items.
  for (const char* name : kSizeItems) DeleteItemAll(note, name);
  const uint16_t flags = button.Word(offsetof(ODS_BUTTON_RECORD, Flags));
  WriteText(note, "fbtnWrap", flags & BUTTON_NO_WRAP ? "No" : "Yes");
  const char* widthStyle = FirstBitKeyword(flags, kWidthStyles, "Max");
  WriteText(note, "fbtnWidthStyle", widthStyle);
  WriteText(note, "fbtnEdge", FirstBitKeyword(flags, kEdges, "System"));
  WriteTwipsLength(note, "fbtnHeight", "fbtnHeight1", button.Word(offsetof(ODS_BUTTON_RECORD, Height)));
  const uint16_t width = button.Word(offsetof(ODS_BUTTON_RECORD, Width));
  // A width in characters stays a count.
  if (widthStyle == kWidthInCharacters) {
    ItemSetNumber(note, "fbtnWidth", width);
    ItemSetNumber(note, "fbtnWidth1", width);
  } else {
    WriteTwipsLength(note, "fbtnWidth", "fbtnWidth1", width);
  }
  ItemSetNumber(note, "fbtnLines", button.Word(offsetof(ODS_BUTTON_RECORD, Lines)));
}

// A hotspot's fixed part and its data; false when the data runs past the record.
struct HotspotData {
  uint32_t flags = 0;
  // Borrowed bytes, not a copy: use them only while the composite that owns the record is alive.
  const uint8_t* data = nullptr;
  uint16_t length = 0;
};
// The flags and the length are filled in even when the answer is false, so callers must test the
// result before they use any of the fields.
bool ReadHotspot(const CKRVCDRecord& record, HotspotData* out) {
  RecordFixedPart part(RecordSpan(record), ODS_HOTSPOT_BEGIN);
  out->flags = part.Dword(HOTSPOT_FLAGS_OFFSET);
  out->length = part.Word(HOTSPOT_DATA_LENGTH_OFFSET);
  return part.IsRead() && part.Cursor().Take(out->length, &out->data);
}

// The formula's text into "fccdFormula"; its field names join the cross-reference.
bool WriteFormula(NOTEHANDLE note, const HotspotData& hotspot, FieldCrossReference* xref) {
  if (hotspot.length == 0) return false;
  CKRVString text;
  // The scan works on the compiled bytes, so the field names are collected even when the formula
  // yields no text below.
  xref->ScanFormula(hotspot.data, hotspot.length);
  DecompileFormula(hotspot.data, hotspot.length, &text);
  if (!text.IsEmpty()) CreateCodeCompoundText(note, "fccdFormula", text, CODE_FORMULA);
  // WriteAction turns this answer into the action's kind, so a formula without text counts as
  // "Empty".
  return !text.IsEmpty();
}

void WriteDialogRole(NOTEHANDLE note, std::span<const uint8_t> dataFlags) {
  DeleteItemAll(note, "fbtnType");
  DeleteItemAll(note, "fbtnSpecDefault");
  DataFlags record;
  // Both items are already deleted here, so a button without a matching data-flags record ends up
  // with no role at all; "NORMAL" is written only for a record that was read and has no role bit.
  if (dataFlags.empty() || !ReadDataFlags(dataFlags, &record) || record.element != DATA_FLAGS_BUTTON) return;
  for (const uint32_t flags : record.words) {
    WriteText(note, "fbtnType", FirstBitKeyword(flags, kDialogRoles, "NORMAL"));
    if (flags & BUTTON_DEFAULT) WriteText(note, "fbtnSpecDefault", "Default");
  }
}

void WriteLayer(NOTEHANDLE note, std::span<const uint8_t> position) {
  ItemSetNumber(note, "fbtnLayout", 0);
  // Two bytes or fewer hold no position, and the button stays marked with 0. The test also keeps
  // the subspan below within the record.
  if (position.size() <= kPositionAt) return;
  ItemSetNumber(note, "fbtnLayout", 1);
  uint32_t flags = 0;
  // The flags need 26 bytes (22 + 4). A shorter record still has its position written, with flags
  // 0.
  if (position.size() >= kPositionFlagsAt + sizeof flags) flags = ReadLittleDword(position.data() + kPositionFlagsAt);
  WriteLayerPosition(note, position.subspan(kPositionAt), flags);
  WriteText(note, "flopType", "BUTTON");
}

}  // namespace

// The document is saved twice: first with its header and hide-when items, which is the save that
// gets the originator, then again once the properties are in. The note is closed whether or not
// the first save succeeds.
KRVSTATUS CQORDButton::Analyze(int32_t sequence, const ButtonParts& parts, ORIGINATORID* originator,
                               CKRVString* displayName) {
  NOTEHANDLE note = NULLHANDLE;
  KRVSTATUS status = CreateNodeDocument(this, &note);
  if (status != 0) return status;
  ItemSetNumber(note, QORD_ITEM_SORT, sequence);
  WriteText(note, QORD_ITEM_FORM, kButtonCode);
  WriteHeaderFields(note, false);
  WriteParentRef(note, 0);
  WriteHideWhenProperties(note, parts.paragraph, parts.hideFormula);
  status = SaveNodeDocument(this, note, kSaveFlags, originator);
  if (status == 0) {
    WriteProperties(sequence, note, parts, displayName);
    status = SaveAnalysisDocument(note, kSaveFlags);
  }
  NoteClose(note);
  return status;
}

// The formula and the action: the code items and the action's kind; the status of simple
// actions that do not parse.
KRVSTATUS CQORDButton::WriteAction(NOTEHANDLE note, const ButtonParts& parts, FieldCrossReference* xref,
                                   const char** type) {
  for (const char* item : kCodeItems) DeleteItemAll(note, item);
  HotspotData hotspot;
  // The formula hotspot goes first because an action hotspot that can be read sets the kind again
  // below; "Formula" from here stands when there is no such action.
  if (parts.formulaHotspot && ReadHotspot(*parts.formulaHotspot, &hotspot) && WriteFormula(note, hotspot, xref))
    *type = "Formula";
  if (!parts.actionHotspot || !ReadHotspot(*parts.actionHotspot, &hotspot)) return 0;
  // The flags are tested in order after the empty case: a hotspot with both the canned-action and
  // the script bit is described as a simple action, and one with neither is read as a formula.
  if (hotspot.length == 0) {
    *type = "Empty";
  } else if (hotspot.flags & HOTSPOT_CANNED_ACTION) {
    *type = "Simple_Action";
    return DescribeSimpleActions(hotspot.data, hotspot.length, note, kActionItem);
  } else if (hotspot.flags & HOTSPOT_SCRIPT) {
    *type = "Script";
    // The length is passed along because the script's bytes need not end in a zero.
    const CKRVString script(reinterpret_cast<const char*>(hotspot.data), hotspot.length);
    CreateCodeCompoundText(note, "fccdScript", script, CODE_RIVOVSCRIPT);
    AddScriptChunks(script, nullptr, true);
  } else {
    *type = WriteFormula(note, hotspot, xref) ? "Formula" : "Empty";
  }
  return 0;
}

KRVSTATUS CQORDButton::WriteProperties(int32_t sequence, NOTEHANDLE note, const ButtonParts& parts,
                                       CKRVString* displayName) {
  FieldCrossReference xref;
  // The button record is required and is read without a null test; the formula, action, events,
  // HTML attributes and fonts may each be null.
  RecordFixedPart button(RecordSpan(*parts.button), ODS_BUTTON);
  WriteText(note, QORD_ITEM_FORM, kButtonCode);
  ItemSetNumber(note, QORD_ITEM_ICON, kButtonIcon);
  WriteText(note, "fobjType", kButtonObjectType);
  const CKRVString label = Label(button);
  WriteTextListItem(note, "fbtnLabel", label);
  // The placeholder goes only into the object name; "fbtnLabel" keeps the empty label.
  WriteTextListItem(note, "fobjName", label.IsEmpty() ? CKRVString(kNoLabel) : label);
  const CKRVString name = PartDisplayName(MSG_QORD_BUTTON_LABELLED, MSG_QORD_BUTTON, sequence, label);
  if (displayName) *displayName = name;
  // The node's key and the key item must carry the same name, so both come from the one string
  // built above.
  SetKey(name.GetText());
  WriteTextListItem(note, QORD_ITEM_KEY, name);
  WriteTextListItem(note, QORD_ITEM_NAME, name);

  WriteSizeAndStyle(note, button);
  const CKRVFontList noFonts;
  WriteFontProperties(note, "fbtnLabel", button.Dword(offsetof(ODS_BUTTON_RECORD, FontId)),
                      parts.fonts ? *parts.fonts : noFonts);
  DeleteItemAll(note, "fbtnColorRGB1");
  // The colour data also starts after the first two bytes of its record, hence the same offset as
  // for positions; a shorter span leaves the item deleted.
  if (parts.colour.size() > kPositionAt) WriteColourProperty(note, "fbtnColorRGB1", parts.colour.subspan(kPositionAt));

  const char* type = "Empty";
  // A failure here ends the method before the events, layer, dialog role, action kind and
  // cross-reference are written.
  if (const KRVSTATUS status = WriteAction(note, parts, &xref, &type)) return status;
  if (parts.events) {
    CompositeRecordList::iterator position = parts.events->GetRecords().end();
    WriteEventProperties(note, parts.events->GetRecords(), &position, &xref, nullptr);
  }
  if (parts.htmlAttributes) WriteHtmlAttributes(RecordSpan(*parts.htmlAttributes), note, nullptr);
  WriteLayer(note, parts.layerPosition);
  WriteDialogRole(note, parts.dataFlags);
  WriteText(note, "fccdType", type);
  // Must follow the action and the events, since both add field names to the cross-reference.
  WriteFieldCrossReference(xref, note);
  return 0;
}
