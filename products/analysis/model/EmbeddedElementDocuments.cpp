// The documents of embedded elements and pop-ups met in a body: an embedded view ("CEMV00"),
// date picker ("CEMC00"), editor ("CEME00"), contact list ("CEML00"), navigator ("CEMN00")
// and pop-up ("CPOP00"), each from the records the walk collected around it.
#include <span>
#include <string>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "items/AnalysisItemNames.h"
#include "items/FormatMessageText.h"
#include "items/PartDisplayName.h"
#include "model/BodyParts.h"
#include "model/EmbeddedDocumentFrame.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "records/OdsRecordReaders.h"
#include "render/code/CodeRichText.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/CDEmbeddedRecords.h"
#include "rivov/item.h"
#include "writers/BorderProperties.h"
#include "writers/ColourProperty.h"
#include "writers/FormulaCode.h"
#include "writers/LinkProperties.h"
#include "writers/VisibilityProperties.h"
#include "xref/FieldCrossReference.h"

namespace {

// Turns the records collected around one embedded element into the items of its own document. Each
// WriteDocument hands its document kind and a lambda to WriteEmbeddedMember, which supplies the
// note and a cross-reference and adds the hide-when items afterwards. Except for the navigator's,
// the writers read fixed fields by offset from the element's record, and any text from the
// variable data behind them. The view, editor and navigator writers also write the cross-reference
// themselves, as their last step, once the formulas have been scanned into it.
constexpr PartDocumentKind kViewDocument{29, "CEMV00", 8};
constexpr PartDocumentKind kCalendarDocument{48, "CEMC00", 63};
constexpr PartDocumentKind kEditorDocument{49, "CEME00", 58};
constexpr PartDocumentKind kContactDocument{55, "CEML00", 22};
constexpr PartDocumentKind kNavigatorDocument{50, "CEMN00", 144};
constexpr PartDocumentKind kPopupDocument{33, "CPOP00", 40};

// Where the records hold what the writers read (stored records depend on these offsets).
enum : uint16_t {
  VIEW_FLAGS = 4,  // 32-bit
  VIEW_WEB_LINES = 14,
  VIEW_LABEL_MARKER = 16,
  CALENDAR_FLAGS = 4,  // byte
  CALENDAR_HEADER_COLOUR = 8,
  CALENDAR_TARGET_AT = 20,
  // The _FIXED values are the byte counts the writers ask RecordFixedPart for, so each must reach
  // past the last field read: the calendar's target length is a word at 20, which gives 22, and
  // the pop-up's 32-bit flags at 6 give 10.
  CALENDAR_FIXED = 22,
  EDITOR_FLAGS = 4,  // byte
  CONTACT_SELECTED_BACKGROUND = 8,
  CONTACT_SELECTED_TEXT = 14,
  CONTACT_CONTROL_BACKGROUND = 20,
  CONTACT_FIXED = 26,
  POPUP_TYPE = 4,
  POPUP_FLAGS = 6,  // 32-bit
  POPUP_FIXED = 10,
  CONTROL_FLAGS = 6,  // 32-bit
  CONTROL_BACKGROUND = 36,
  CONTROL_FIXED = 42,
};
// Each prefix belongs to a different flag field, so equal values do not clash: VIEW_LINES_SET,
// CONTROL_SCROLL_BARS and POPUP_NO_BORDER are all 8 but are tested against the view, control and
// pop-up flags.
enum : uint32_t {
  VIEW_WEB_JAVA = 0x0002,
  VIEW_WEB_DEFAULT = 0x0004,
  VIEW_LINES_SET = 0x0008,
  VIEW_HAS_LABEL = 0x1000,
  CALENDAR_CONTROL_COLOUR = 0x01,
  EDITOR_HIDE_ACTION_BAR = 0x04,
  CONTROL_SCROLL_BARS = 0x8,
  POPUP_HIGHLIGHT = 0x100000,
  POPUP_NO_BORDER = 0x8,
};
enum : uint16_t { POPUP_ON_CLICK = 1, POPUP_ON_OVER = 22 };

// The embedded view's option words, in their order.
struct OptionBit {
  uint32_t bit;
  const char* word;
};
// Table order is the order of the words in femvOptions; flags 0x0091 give Transparent, TrackMouse,
// ActionBar. Bits 0x0002, 0x0004, 0x0008 and 0x1000 are left out because WriteViewItems turns them
// into the web access, line count and label items.
constexpr OptionBit kViewOptions[] = {
    {0x0001, "Transparent"},   {0x0010, "TrackMouse"},    {0x0020, "HideHeader"}, {0x0040, "AsWebLink"},
    {0x0080, "ActionBar"},     {0x0100, "SelMargin"},     {0x0200, "CurrentThread"},
    {0x0400, "WebSelMargin"},  {0x0800, "OnlySummarized"}, {0x2000, "NewMailAtTop"},
};

void WriteText(NOTEHANDLE note, const char* item, const std::string& text) {
  WriteTextItem(note, item, CKRVString(text.c_str()));
}

// An empty list is replaced by a list holding one empty string, so the item is still written when
// there is nothing to name.
void WriteTargets(NOTEHANDLE note, const char* item, const std::vector<CKRVString>& targets) {
  WriteTextListFromList(note, item, targets.empty() ? std::vector<CKRVString>{CKRVString()} : targets);
}

// Sequences count from 0 and the numbers shown count from 1, so sequence 0 is formatted as 1.
CKRVString Message(KRVSTATUS id, int32_t sequence) {
  CKRVString text;
  FormatMessageText(id, &text, static_cast<int>(sequence + 1));
  return text;
}
// "%d. " and a label message.
CKRVString NumberedLabel(KRVSTATUS label, int32_t sequence) {
  CKRVString text = Message(MSG_QORD_PART_NUMBER, sequence);
  CKRVString word;
  LoadMessageString(label, &word);
  text.Append(word);
  return text;
}

void WriteViewItems(NOTEHANDLE note, int32_t sequence, const EmbeddedParts& parts, FieldCrossReference* xref) {
  WriteTextItem(note, QORD_ITEM_NAME, Message(MSG_QORD_EMBEDDED_VIEW, sequence));
  RecordFixedPart part(parts.record, ODS_EMBEDDED_VIEW);
  const uint32_t flags = part.Dword(VIEW_FLAGS);
  WriteEmbeddedElementName(note, "femvName", parts, xref);
  WriteTargets(note, "femvTarget", parts.targets);
  WriteTargets(note, "femvTargetDblClk", parts.doubleClickTargets);
  const uint8_t* formula = nullptr;
  // The restriction formula is the first variable data taken from this record. Nothing is written
  // when its length is 0 or its bytes cannot be taken.
  const uint16_t restrictLength = part.Word(EMBEDDED_VIEW_RESTRICT_LENGTH);
  if (restrictLength != 0 && part.Cursor().Take(restrictLength, &formula))
    WriteFormulaCode(note, "femvRestrict", std::span(formula, restrictLength), xref);
  // Java wins when both bits are set, so flags 0x0006 give Java; with neither bit the answer is
  // HTML.
  WriteText(note, "femvWebAccess", flags & VIEW_WEB_JAVA ? "Java" : flags & VIEW_WEB_DEFAULT ? "ViewDefault" : "HTML");
  // The stored line count only counts when its flag is set; otherwise it is ignored, whatever it
  // holds.
  WriteText(note, "femvLines", flags & VIEW_LINES_SET ? std::to_string(part.Word(VIEW_WEB_LINES)) : "UseDefault");
  std::vector<CKRVString> options;
  for (const OptionBit& option : kViewOptions)
    if (flags & option.bit) options.emplace_back(option.word);
  if (!options.empty()) WriteTextListFromList(note, "femvOptions", options);
  // The marker in the view record is only tested for being non-zero. The label and its length come
  // from the separate extra-info record, which may be absent.
  if ((flags & VIEW_HAS_LABEL) && part.Word(VIEW_LABEL_MARKER) != 0 && parts.extraInfo) {
    RecordFixedPart extra(RecordSpan(*parts.extraInfo), ODS_EMBEDDED_EXTRA_INFO);
    const std::string label = TakeEmbeddedText(extra, extra.Word(EXTRA_INFO_NAME_LENGTH));
    if (!label.empty()) WriteText(note, "femvLabel", label);
  }
  WriteEmbeddedControlPlacement(parts.control, note);
  WriteEmbeddedBorder(note, parts.border);
  // Must stay behind the name and restriction formulas, which both add their fields to xref.
  WriteFieldCrossReference(*xref, note);
}

void WriteCalendarItems(NOTEHANDLE note, int32_t sequence, const EmbeddedParts& parts) {
  WriteTextItem(note, QORD_ITEM_NAME, Message(MSG_QORD_DATE_PICKER, sequence));
  // The record is read as a plain run of CALENDAR_FIXED bytes, and the target text is taken from
  // the data after them.
  RecordFixedPart part(parts.record, 0, CALENDAR_FIXED);
  const std::string target = TakeEmbeddedText(part, part.Word(CALENDAR_TARGET_AT));
  WriteText(note, "femcTarget", target.empty() ? "None" : target);
  const RecordFixedPart control(parts.control, 0, CONTROL_FIXED);
  // The colour comes from the control record although the flag sits in the calendar record, so
  // both are needed; IsRead guards the raw pointer taken from GetBytes.
  if ((part.Byte(CALENDAR_FLAGS) & CALENDAR_CONTROL_COLOUR) && control.IsRead())
    WriteColourProperty(note, "femcCtlColor", std::span(control.GetBytes() + CONTROL_BACKGROUND, COLOUR_VALUE_BYTES));
  else
    WriteText(note, "femcCtlColor", "none");
  // Without a readable record the header colour item is left out, while the control colour falls
  // back to a word.
  if (part.IsRead())
    WriteColourProperty(note, "femcHdrColor", std::span(part.GetBytes() + CALENDAR_HEADER_COLOUR, COLOUR_VALUE_BYTES));
  WriteEmbeddedControlPlacement(parts.control, note);
  WriteEmbeddedBorder(note, parts.border);
}

void WriteEditorItems(NOTEHANDLE note, int32_t sequence, const EmbeddedParts& parts, FieldCrossReference* xref) {
  RecordFixedPart part(parts.record, ODS_EMBEDDED_EDIT);
  // This name is stored in the editor's own record and is separate from parts.name, which goes to
  // femeName below. It feeds the display name and, when not empty, femeElement and fobjName.
  const std::string element = TakeEmbeddedText(part, part.Word(EDIT_NAME_LENGTH));
  WriteTextItem(note, QORD_ITEM_NAME,
                PartDisplayName(MSG_QORD_EDITOR_NAMED, MSG_QORD_EDITOR, sequence, CKRVString(element.c_str())));
  if (!element.empty()) {
    WriteText(note, "femeElement", element);
    WriteText(note, "fobjName", element);
  }
  WriteEmbeddedElementName(note, "femeName", parts, xref);
  std::vector<CKRVString> options;
  if (part.Byte(EDITOR_FLAGS) & EDITOR_HIDE_ACTION_BAR) options.emplace_back("HideActionBar");
  const RecordFixedPart control(parts.control, 0, CONTROL_FIXED);
  if (control.Dword(CONTROL_FLAGS) & CONTROL_SCROLL_BARS) options.emplace_back("ScrollBars");
  // WriteTargets is used for its handling of an empty list: femeOptions is written even with no
  // option set, whereas femvOptions is then omitted.
  WriteTargets(note, "femeOptions", options);
  WriteEmbeddedControlPlacement(parts.control, note);
  WriteEmbeddedBorder(note, parts.border);
  WriteFieldCrossReference(*xref, note);
}

void WriteContactItems(NOTEHANDLE note, int32_t sequence, const EmbeddedParts& parts) {
  WriteTextItem(note, QORD_ITEM_NAME, NumberedLabel(MSG_QORD_IM_CONTACT_LIST, sequence));
  const RecordFixedPart part(parts.record, 0, CONTACT_FIXED);
  if (part.IsRead()) {
    // Yields a view into the bytes held by part, so it may only be used inside the IsRead check
    // and while part is alive.
    const auto colour = [&](uint16_t at) { return std::span(part.GetBytes() + at, COLOUR_VALUE_BYTES); };
    WriteColourProperty(note, "femlSelBGColor", colour(CONTACT_SELECTED_BACKGROUND));
    WriteColourProperty(note, "femlSelTextColor", colour(CONTACT_SELECTED_TEXT));
    WriteColourProperty(note, "femlCtrlBGColor", colour(CONTACT_CONTROL_BACKGROUND));
  }
  WriteEmbeddedControlPlacement(parts.control, note);
  WriteEmbeddedBorder(note, parts.border);
}

// Works from the collected parts alone: no fixed field is read from parts.record, and the Template
// option comes from a flag in EmbeddedParts.
void WriteNavigatorItems(NOTEHANDLE note, int32_t sequence, const EmbeddedParts& parts, FieldCrossReference* xref) {
  WriteTextItem(note, QORD_ITEM_NAME, NumberedLabel(MSG_QORD_NAVIGATOR, sequence));
  WriteEmbeddedElementName(note, "femnNavName", parts, xref);
  if (parts.navigatorTemplate) WriteText(note, "femnOptions", "Template");
  WriteEmbeddedBorder(note, parts.border);
  WriteFieldCrossReference(*xref, note);
}

// Returns the display name it wrote, so that the caller can use the same text as the node's key.
CKRVString WritePopupItems(NOTEHANDLE note, int32_t sequence, const EmbeddedParts& parts) {
  const CKRVString name = PartDisplayName(MSG_QORD_POPUP_NAMED, MSG_QORD_POPUP, sequence, parts.popupText);
  WriteTextItem(note, QORD_ITEM_NAME, name);
  WriteTextItem(note, "fpopText", parts.popupText);
  const RecordFixedPart part(parts.record, 0, POPUP_FIXED);
  const uint16_t type = part.Word(POPUP_TYPE);
  // Type 1 gives Click and 22 gives Over; any other type writes no fpopShow item.
  if (type == POPUP_ON_CLICK || type == POPUP_ON_OVER) WriteText(note, "fpopShow", type == POPUP_ON_CLICK ? "Click" : "Over");
  const uint32_t flags = part.Dword(POPUP_FLAGS);
  // Highlight is tested first, so flags 0x100008 give Highlight and not None; Border is what
  // remains when neither bit is set.
  WriteText(note, "fpopStyle", flags & POPUP_HIGHLIGHT ? "Highlight" : flags & POPUP_NO_BORDER ? "None" : "Border");
  return name;
}

}  // namespace

KRVSTATUS CQORDEmbeddedView::WriteDocument(int32_t sequence, const EmbeddedParts& parts, ORIGINATORID* originator) {
  return WriteEmbeddedMember(this, kViewDocument, sequence, parts, originator,
                     [&](NOTEHANDLE note, FieldCrossReference* xref) { WriteViewItems(note, sequence, parts, xref); });
}

KRVSTATUS CQORDEmbeddedCalendar::WriteDocument(int32_t sequence, const EmbeddedParts& parts,
                                               ORIGINATORID* originator) {
  // The cross-reference is left unnamed because the date picker's writer scans no formula and
  // writes no cross-reference items.
  return WriteEmbeddedMember(this, kCalendarDocument, sequence, parts, originator,
                     [&](NOTEHANDLE note, FieldCrossReference*) { WriteCalendarItems(note, sequence, parts); });
}

KRVSTATUS CQORDEmbeddedEditor::WriteDocument(int32_t sequence, const EmbeddedParts& parts, ORIGINATORID* originator) {
  return WriteEmbeddedMember(this, kEditorDocument, sequence, parts, originator,
                     [&](NOTEHANDLE note, FieldCrossReference* xref) { WriteEditorItems(note, sequence, parts, xref); });
}

KRVSTATUS CQORDEmbeddedContact::WriteDocument(int32_t sequence, const EmbeddedParts& parts,
                                              ORIGINATORID* originator) {
  return WriteEmbeddedMember(this, kContactDocument, sequence, parts, originator,
                     [&](NOTEHANDLE note, FieldCrossReference*) { WriteContactItems(note, sequence, parts); });
}

KRVSTATUS CQORDEmbeddedNavigator::WriteDocument(int32_t sequence, const EmbeddedParts& parts,
                                                ORIGINATORID* originator) {
  return WriteEmbeddedMember(this, kNavigatorDocument, sequence, parts, originator,
                     [&](NOTEHANDLE note, FieldCrossReference* xref) {
                       WriteNavigatorItems(note, sequence, parts, xref);
                     });
}

KRVSTATUS CQORDPopup::WriteDocument(int32_t sequence, const EmbeddedParts& parts, ORIGINATORID* originator) {
  return WriteEmbeddedMember(this, kPopupDocument, sequence, parts, originator, [&](NOTEHANDLE note, FieldCrossReference*) {
    // The key can only be set here, where the display name is made. The returned string is a
    // temporary that lives until SetKey returns, so its text pointer is valid for the call.
    SetKey(WritePopupItems(note, sequence, parts).GetText());
  });
}
