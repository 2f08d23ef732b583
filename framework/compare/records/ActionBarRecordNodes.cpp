// The action-bar and action records' lines, and the script modules of a script action.
// An action's body is shown by what it really is (a stored JavaScript type may hold a
// script or simple actions).
#include "compare/records/ActionBarRecordNodes.h"

#include <cstring>

#include "compare/options/ExpertMode.h"
#include "core/messages/MessageText.h"
#include "richtext/buffer/OdsLengths.h"
#include "richtext/records/CDAction.h"

namespace {

// Texts of this family's labels and values, registered by this library (from 79016;
// nothing stored depends on them).
enum : KRVSTATUS {
  // Only the first value is written out and the rest count up from it, so MSG_ICON_INDEX is 79017
  // and MSG_IN_MENU 79025. An entry inserted in the middle moves each later number by one.
  MSG_TYPE = 79016, MSG_ICON_INDEX, MSG_TITLE_LENGTH, MSG_HIDE_FORMULA_LENGTH, MSG_SHARE_ID, MSG_SIMPLE_ACTIONS,
  MSG_STANDARD_COMMAND_OLD, MSG_STANDARD_COMMAND, MSG_JAVASCRIPT,
  // Action flags.
  MSG_IN_MENU, MSG_IN_BAR, MSG_HIDE_PREVIEW_READ, MSG_HIDE_OPEN_READ, MSG_HIDE_OPEN_EDIT, MSG_HIDE_FORMULA_TRUE,
  MSG_HIDE_PREVIEW_EDIT, MSG_PUBLISH_OLE, MSG_CLOSE_OLE, MSG_BRING_TO_FRONT, MSG_HIDE_FROM_R46, MSG_HIDE_FROM_WEB,
  MSG_RTL_ORDER, MSG_SHARED, MSG_GRAPHIC_RIGHT, MSG_CUSTOM_GRAPHIC, MSG_FRAME_TARGET, MSG_ICON_ONLY,
  MSG_RIGHT_ALIGN, MSG_HIDE_FROM_MOBILE, MSG_IN_POPUP, MSG_SPLIT_BUTTON,
  // The bar.
  MSG_SINGLE, MSG_DOUBLE, MSG_TRIPLE, MSG_TWO_LINES, MSG_UNDER_BUTTONS, MSG_FIT_TO_WINDOW, MSG_SET_LENGTH,
  MSG_NO_SYSTEM_COLOR, MSG_RIGHT_BUTTONS, MSG_TRANSPARENT, MSG_SYSTEM_BACKGROUND, MSG_BUTTON_IMAGE, MSG_BAR_IMAGE,
  MSG_BUTTON_PADDING_SET, MSG_JAVA_APPLET, MSG_SET_HEIGHT, MSG_HEIGHT_FIXED, MSG_HEIGHT_BACKGROUND, MSG_SET_WIDTH,
  MSG_WIDTH_BACKGROUND, MSG_DROP_DOWN, MSG_SUPPRESS_SYSTEM, MSG_BACKGROUND_COLOR, MSG_LINE_COLOR, MSG_LINE_STYLE,
  MSG_BORDER_STYLE, MSG_BORDER_WIDTH, MSG_BUTTON_HEIGHT, MSG_BUTTON_PADDING,  // to 79075
};
// Fails to compile when an entry is added or removed without adjusting the range. Two swapped
// entries in the middle would pass unnoticed.
static_assert(MSG_BUTTON_PADDING == 79075);
// Rows are tied to the enum by name, not by position. The row with the null text ends the table.
const MessageTableEntry kActionMessages[] = {
    {MSG_TYPE, "Type"},
    {MSG_ICON_INDEX, "Icon Index"},
    {MSG_TITLE_LENGTH, "Title length"},
    {MSG_HIDE_FORMULA_LENGTH, "Hide-when formula length"},
    {MSG_SHARE_ID, "Share ID"},
    {MSG_SIMPLE_ACTIONS, "Simple Actions"},
    {MSG_STANDARD_COMMAND_OLD, "Standard Command (OLD)"},
    {MSG_STANDARD_COMMAND, "Standard Command"},
    {MSG_JAVASCRIPT, "Javascript"},
    {MSG_IN_MENU, "Include in Menu"},
    {MSG_IN_BAR, "Include in Action Bar"},
    {MSG_HIDE_PREVIEW_READ, "Hide When Previewed for Reading"},
    {MSG_HIDE_OPEN_READ, "Hide When Opened for Reading"},
    {MSG_HIDE_OPEN_EDIT, "Hide When Opened for Editing"},
    {MSG_HIDE_FORMULA_TRUE, "Hide If Formula Is True"},
    {MSG_HIDE_PREVIEW_EDIT, "Hide When Previewed for Editing"},
    {MSG_PUBLISH_OLE, "Publish Action with OLE Object"},
    {MSG_CLOSE_OLE, "Close OLE object and return to Rivov"},
    {MSG_BRING_TO_FRONT, "Bring Document window to front"},
    {MSG_HIDE_FROM_R46, "Hide action from Rivov R4.6 or later"},
    {MSG_HIDE_FROM_WEB, "Hide action from Web Browsers"},
    {MSG_RTL_ORDER, "RTL reading order"},
    {MSG_SHARED, "Shared"},
    {MSG_GRAPHIC_RIGHT, "Button graphic on right"},
    {MSG_CUSTOM_GRAPHIC, "Use custom button graphic"},
    {MSG_FRAME_TARGET, "Frame target specified"},
    {MSG_ICON_ONLY, "Only show icon in button bar"},
    {MSG_RIGHT_ALIGN, "Right align action button"},
    {MSG_HIDE_FROM_MOBILE, "Hide from Mobile"},
    {MSG_IN_POPUP, "Show in popup menu"},
    {MSG_SPLIT_BUTTON, "Make split button"},
    {MSG_SINGLE, "Single"},
    {MSG_DOUBLE, "Double"},
    {MSG_TRIPLE, "Triple"},
    {MSG_TWO_LINES, "Two lines"},
    {MSG_UNDER_BUTTONS, "Under buttons only"},
    {MSG_FIT_TO_WINDOW, "Fit to window"},
    {MSG_SET_LENGTH, "Set length..."},
    {MSG_NO_SYSTEM_COLOR, "Do not use system color for action bar"},
    {MSG_RIGHT_BUTTONS, "Right button alignment"},
    {MSG_TRANSPARENT, "Buttons are transparent"},
    {MSG_SYSTEM_BACKGROUND, "Use system color for background"},
    {MSG_BUTTON_IMAGE, "Use image resource for button background"},
    {MSG_BAR_IMAGE, "Use image resource for bar background"},
    {MSG_BUTTON_PADDING_SET, "Use button padding"},
    {MSG_JAVA_APPLET, "Web access: Display using Java applet"},
    {MSG_SET_HEIGHT, "Set height"},
    {MSG_HEIGHT_FIXED, "Height: Fixed size"},
    {MSG_HEIGHT_BACKGROUND, "Height: Background size"},
    {MSG_SET_WIDTH, "Set width"},
    {MSG_WIDTH_BACKGROUND, "Width: Background size"},
    {MSG_DROP_DOWN, "Always show drop down"},
    {MSG_SUPPRESS_SYSTEM, "Suppress System Actions"},
    {MSG_BACKGROUND_COLOR, "Background color"},
    {MSG_LINE_COLOR, "Line color"},
    {MSG_LINE_STYLE, "Line style"},
    {MSG_BORDER_STYLE, "Border style"},
    {MSG_BORDER_WIDTH, "Border width (TWIPS)"},
    {MSG_BUTTON_HEIGHT, "Button Height"},
    {MSG_BUTTON_PADDING, "Button Padding"},
    {0, nullptr}};
// Both registrars are given the same table, so these labels read in English under the Japanese
// language too.
const CKRVMessageTableRegistrar g_actionEnglish(kActionMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar g_actionJapanese(kActionMessages, MESSAGE_LANGUAGE_JAPANESE);

// The action bar.
const NodeEnumEntry kLineStyles[] = {{1, MSG_SINGLE}, {2, MSG_DOUBLE}, {3, MSG_TRIPLE}, {4, MSG_TWO_LINES}, {0, 0}};
// The value 0 is a real border style here, so the closing row differs from the first one by its
// message 0 and not by its value.
const NodeEnumEntry kBorderStyles[] = {
    {0, MSG_NONE}, {2, MSG_UNDER_BUTTONS}, {1, MSG_FIT_TO_WINDOW}, {3, MSG_SET_LENGTH}, {0, 0}};
// Each row holds the bit state its label stands for, the mask and the label. In this table each
// label stands for a set bit.
const NodeFlagEntry kBarFlags[] = {
    {1, 0x00000001, MSG_NO_SYSTEM_COLOR}, {1, 0x00000002, MSG_RIGHT_BUTTONS},  {1, 0x00000004, MSG_TRANSPARENT},
    {1, 0x00000008, MSG_SYSTEM_BACKGROUND}, {1, 0x00000010, MSG_BUTTON_IMAGE}, {1, 0x00000020, MSG_BAR_IMAGE},
    {1, 0x00000040, MSG_BUTTON_PADDING_SET}, {1, 0x00000080, MSG_JAVA_APPLET}, {1, 0x00000100, MSG_SET_HEIGHT},
    {1, 0x00000200, MSG_HEIGHT_FIXED},    {1, 0x00000400, MSG_HEIGHT_BACKGROUND}, {1, 0x00000800, MSG_SET_WIDTH},
    {1, 0x00001000, MSG_WIDTH_BACKGROUND}, {1, 0x00002000, MSG_DROP_DOWN},    {1, 0x04000000, MSG_HIDE_FROM_MOBILE},
    {1, 0x00004000, MSG_SUPPRESS_SYSTEM}, {0, 0, 0}};
// The third value is the field's byte offset from the start of the record, header included, which
// is why the first field is at 2. The 32-bit fields at 12, 16 and 20 account for the steps of
// four.
const RecordField kActionBarFields[] = {
    {MSG_BACKGROUND_COLOR, FieldFormat::Color, 2},
    {MSG_LINE_COLOR, FieldFormat::Color, 4},
    {MSG_LINE_STYLE, FieldFormat::Enum16, 6, 0, kLineStyles, MSG_UNRECOGNIZED_D},
    {MSG_BORDER_STYLE, FieldFormat::Enum16, 8, 0, kBorderStyles, MSG_UNRECOGNIZED_D},
    {MSG_BORDER_WIDTH, FieldFormat::Word, 10},
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, 12, 0, kBarFlags},
    {MSG_SHARE_ID, FieldFormat::Dword, 16},
    {MSG_FONT, FieldFormat::FontId, 20},
    {MSG_BUTTON_HEIGHT, FieldFormat::Word, 24},
    {MSG_BUTTON_PADDING, FieldFormat::Word, 26},
};
const RecordLayout kActionBarLayout{ODS_ACTION_BAR, 0, RecordHeaderForm::Byte, kActionBarFields};

// The action. Five flags say when the action is shown by being clear.
const NodeEnumEntry kActionTypes[] = {
    {1, MSG_PROPERTY_FORMULA},          {2, MSG_SCRIPT},          {3, MSG_SIMPLE_ACTIONS},
    {4, MSG_STANDARD_COMMAND_OLD},
    {5, MSG_STANDARD_COMMAND}, {6, MSG_PLACEHOLDER},     {7, MSG_JAVASCRIPT},     {0, 0}};
// The leading 0 marks a label that applies when the bit is clear. With flags 0x19F the action is
// in the menu and in the bar and none of the five hide labels applies; with 0x19B bit 0x4 is
// clear, which adds "Hide When Previewed for Reading".
const NodeFlagEntry kActionFlags[] = {
    {1, 0x00000001, MSG_IN_MENU},        {1, 0x00000002, MSG_IN_BAR},
    {0, 0x00000004, MSG_HIDE_PREVIEW_READ}, {0, 0x00000008, MSG_HIDE_OPEN_READ},
    {0, 0x00000010, MSG_HIDE_OPEN_EDIT}, {0, 0x00000080, MSG_HIDE_FORMULA_TRUE},
    {0, 0x00000100, MSG_HIDE_PREVIEW_EDIT}, {1, 0x00000020, MSG_PUBLISH_OLE},
    {1, 0x00000040, MSG_CLOSE_OLE},      {1, 0x00001000, MSG_BRING_TO_FRONT},
    {1, 0x00002000, MSG_HIDE_FROM_R46},  {1, 0x00004000, MSG_HIDE_FROM_WEB},
    {1, 0x00008000, MSG_RTL_ORDER},      {1, 0x00010000, MSG_SHARED},
    {1, 0x00080000, MSG_GRAPHIC_RIGHT},  {1, 0x00100000, MSG_CUSTOM_GRAPHIC},
    {1, 0x00400000, MSG_FRAME_TARGET},   {1, 0x00800000, MSG_ICON_ONLY},
    {1, 0x01000000, MSG_RIGHT_ALIGN},    {1, 0x04000000, MSG_HIDE_FROM_MOBILE},
    {1, 0x10000000, MSG_IN_POPUP},       {1, 0x20000000, MSG_SPLIT_BUTTON},
    {0, 0, 0}};
// The type is left out because AddActionLines prints it from the body's class. The title has no
// fixed offset: its last number, 14, is the offset of the title length word, and its text is read
// from behind the fixed part.
const RecordField kActionHead[] = {
    {MSG_ICON_INDEX, FieldFormat::Word, 8},
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, 10, 0, kActionFlags},
    {MSG_TITLE_LENGTH, FieldFormat::Word, 14},
    {MSG_HIDE_FORMULA_LENGTH, FieldFormat::Word, 16},
    {MSG_SHARE_ID, FieldFormat::Dword, 18},
    {MSG_PROPERTY_TITLE, FieldFormat::QuotedText, 0, 14},
};
// Kept apart from kActionHead because the title's padding and the body have to be read in between.
// The 16 is the offset of the formula length word.
const RecordField kActionHideFormula[] = {{MSG_HIDE_FORMULA, FieldFormat::Formula, 0, 16}};

// An action's parts as the record holds them: the body lies after the padded title, and is
// empty when the title and hide-when formula leave no room for one in the record (the
// subtraction would wrap around). The body's class decides only how it is shown.
struct ActionParts {
  ODS_ACTION_RECORD fixed{};
  uint16_t bodyLength = 0;
  uint16_t bodyClass = 0;
};
// Needs a part whose fixed bytes were read; the callers check that first. Line printing, the
// constructor and BuildChildren all get their lengths here, so they agree on where the body lies.
ActionParts ReadActionParts(const RecordFixedPart& part) {
  ActionParts parts;
  std::memcpy(&parts.fixed, part.GetBytes(), sizeof parts.fixed);
  // The stored type stands in as the class whenever the lengths rule out looking at the body.
  parts.bodyClass = parts.fixed.Type;
  // The record's own length is tested against the bytes really held before anything is derived
  // from it. A title of 40 and a formula of 30 in a record of 60 bytes, for instance, leave no
  // room for a body, so its length becomes 0.
  if (parts.fixed.Length > part.GetRecordLength() || !GetActionBodyLength(parts.fixed, &parts.bodyLength)) {
    parts.bodyLength = 0;
    return parts;
  }
  // The pointer handed over is the start of the title, just behind the fixed part. This has to
  // stay below the length checks, since classifying relies on the lengths in the fixed part.
  parts.bodyClass = ClassifyActionBody(part.GetRecordBytes() + part.GetLength(), parts.fixed);
  return parts;
}
// Rounds up to an even length: 5 becomes 6, while 6 and 0 stay as they are.
uint16_t PaddedTitle(const ActionParts& parts) { return static_cast<uint16_t>((parts.fixed.TitleLength + 1u) & ~1u); }

// Expects the cursor on the first body byte, behind the title's padding. Classes without a case of
// their own, such as standard commands, are shown as a hex dump.
void AddActionBody(CDIFFNodeData& node, CKRVRecordReader& cursor, const ActionParts& parts) {
  switch (parts.bodyClass) {
    case ACTION_BODY_FORMULA:
      return node.AddPropertyFormula(MSG_PROPERTY_ACTION, cursor, parts.bodyLength);
    case ACTION_BODY_SCRIPT:
      return node.AddPropertyMultiLineText(MSG_PROPERTY_ACTION, cursor, parts.bodyLength);
    case ACTION_BODY_SIMPLE_ACTIONS:
      // An empty list of simple actions adds no line, whereas the other cases call their helper
      // even with length 0.
      if (parts.bodyLength) node.AddPropertyActionRecords(cursor, parts.bodyLength);
      return;
    default:
      return node.AddPropertyHexDump(MSG_PROPERTY_ACTION, cursor, parts.bodyLength);
  }
}

// The hide-when formula follows the body directly: the body's length as the record gives
// it already holds a padding byte after an odd body.
void AddActionLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  // The cursor moves through the record once, so the steps must keep the record's order: fixed
  // fields and title, padding, body, hide-when formula.
  RecordFixedPart part(record, ODS_ACTION);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Long)) return;
  const ActionParts parts = ReadActionParts(part);
  // Prints the class found in the body rather than the stored type, so a stored type 7 that holds
  // a script is listed as a script.
  node.AddPropertyEnum(MSG_TYPE, parts.bodyClass, kActionTypes, MSG_UNRECOGNIZED_D);
  if (!AddRecordFields(node, part, kActionHead)) return;
  CKRVRecordReader& cursor = part.Cursor();
  const uint8_t* padding = nullptr;
  // The title was read with its exact length, so after a title of 5 bytes the cursor stands on the
  // padding byte and the body starts one further. If that byte is missing, the error line is the
  // last one.
  if (parts.fixed.TitleLength % 2 && !cursor.Take(1, &padding)) return node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
  AddActionBody(node, cursor, parts);
  // After a failed read the cursor no longer marks the start of the formula, so the formula is
  // left out.
  if (!cursor.Failed()) AddRecordFields(node, part, kActionHideFormula);
}

// The action type of an action whose body is RivovScript.
constexpr uint16_t ACTION_TYPE_SCRIPT = 2;

}  // namespace

// The bar is described entirely by its table. The action needs a function because its body is read
// differently for each class.
DIFF_RECORD_LINES(CDIFFCDActionBarNodeData, AddLayoutLines<kActionBarLayout>)
DIFF_RECORD_LINES(CDIFFCDActionNodeData, AddActionLines)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDActionBarNodeData)

CDIFFCDActionNodeData::CDIFFCDActionNodeData(const CDRecordNodeSource& source) : CDIFFCDRecordNodeData(source) {
  // If the fixed part cannot be read, the key stays the plain message set by the base and the node
  // gets no children.
  const RecordFixedPart part(GetRecordBytes(), ODS_ACTION);
  if (!part.IsRead()) return;
  const ActionParts parts = ReadActionParts(part);
  // GetRecordPart cuts a title length that runs past the record, so the key then holds just the
  // bytes that exist.
  SetLabelledKey(source.keyId, GetRecordPart(part.GetLength(), parts.fixed.TitleLength));
  // For a title of 5 bytes this is the byte at offset 5 behind the fixed part. Without clearing
  // it, two actions differing in nothing but that byte would compare as different.
  if (parts.fixed.TitleLength % 2) ClearRecordByte(uint32_t{part.GetLength()} + parts.fixed.TitleLength);
  // The stored type decides here, not the body's class. Expert mode is read once, at construction,
  // so changing it later does not alter existing nodes.
  if (parts.fixed.Type == ACTION_TYPE_SCRIPT && ReadCompareExpertMode() != 1) m_hasChildren = true;
}
CDIFFCDActionNodeData::~CDIFFCDActionNodeData() = default;

void CDIFFCDActionNodeData::BuildChildren(NodeDataList& children, int32_t) {
  const RecordFixedPart part(GetRecordBytes(), ODS_ACTION);
  if (!part.IsRead()) return;
  const ActionParts parts = ReadActionParts(part);
  // The body begins behind the padded title: after a title of 5 bytes it starts 6 bytes past the
  // fixed part. A body length of 0 gives an empty span and so no children.
  const std::span<const uint8_t> body = GetRecordPart(uint32_t{part.GetLength()} + PaddedTitle(parts), parts.bodyLength);
  if (!body.empty())
    BuildRivovScriptChildren(reinterpret_cast<const char*>(body.data()), static_cast<uint32_t>(body.size()), children);
}

void CDIFFCDActionNodeData::GetTypePath(CKRVString& path) const { path.AssignCString("CDRecord/Action"); }
