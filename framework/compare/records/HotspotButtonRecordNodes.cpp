// The hotspot, button, link and embedded-object records' lines: fixed parts through the
// record reader, a hotspot's data by what its type and flags say it is, and the script
// modules of a hotspot that runs RivovScript.
#include "compare/records/HotspotButtonRecordNodes.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "richtext/buffer/OdsLengths.h"
#include "richtext/records/HotspotLayout.h"
#include "rivov/ods.h"

namespace {

// Texts of this family's labels and values, registered by this library in three runs (from
// 79922, 79440 and 79855; nothing stored depends on them).
enum : KRVSTATUS {
  // This run goes from 79922 to 79994. The enum then jumps back to lower numbers twice, so a name
  // added at the end of a run continues that run and must not reach into ids used elsewhere.
  MSG_TYPE = 79922, MSG_DATA_LENGTH, MSG_HOTSPOT_FORMULA, MSG_HOTSPOT_TEXT, MSG_INTERNAL_FILE_NAME,
  MSG_ORIGINAL_FILE_NAME, MSG_SIGNATURE_DATA, MSG_WIDTH_UNITS, MSG_HEIGHT_UNITS, MSG_WIDTH, MSG_HEIGHT,
  MSG_SPACE_UNIT_TYPE, MSG_H_SPACE, MSG_V_SPACE, MSG_VERSION_1, MSG_JAVA_APPLET, MSG_PLUG_IN, MSG_OBJECT,
  MSG_MAY_SCRIPT, MSG_CORBA_CLASSES, MSG_CORBA_SSL, MSG_PIXELS, MSG_HIMETRICS, MSG_INCHES, MSG_PERCENTAGE,
  MSG_DOC_URL_NAME, MSG_CODEBASE_NAME, MSG_PARAMETERS, MSG_STORAGE_LINKS, MSG_LINK_TYPE, MSG_BORDER_TYPE,
  MSG_LINK_ID, MSG_DISPLAY_COMMENT, MSG_LINK_PROPERTIES, MSG_SERVER_NAME, MSG_TOPIC_NAME, MSG_ITEM_NAME,
  MSG_PASTE_EMBED_DOC_NAME, MSG_EMBEDDED_DOC_COUNT, MSG_CLIPBOARD_FORMAT, MSG_EMBEDDED_DOC_NAME, MSG_FLAGS_UNUSED,
  MSG_ATTACHMENT_NAME_LENGTH, MSG_ATTACHMENT_NAME, MSG_LINES, MSG_LABEL, MSG_LAUNCH_OBJECT_TYPE,
  MSG_HIDE_WHEN_FLAGS, MSG_LAUNCH_WHEN_FLAGS, MSG_OLE_FLAGS, MSG_COPY_TO_FIELD_FLAGS, MSG_SPARE_1, MSG_SPARE_2,
  MSG_FIELD_NAME_LENGTH, MSG_OLE_OBJECT_CLASS, MSG_FIELD_NAME, MSG_FILE_OBJECT_NAME_LENGTH, MSG_DESCRIPTION_LENGTH,
  MSG_FILE_TEXT_NAME_LENGTH, MSG_OLE_CLASS_ID, MSG_STORAGE_FORMAT, MSG_DISPLAY_FORMAT, MSG_RIVOV_VERSION,
  MSG_MAJOR_MINOR, MSG_HTML_DATA_LENGTH, MSG_RESERVED_2, MSG_RESERVED_3, MSG_RESERVED_4, MSG_FILE_OBJECT_NAME,
  MSG_DESCRIPTION, MSG_FILE_TEXT_NAME, MSG_STORAGE_TYPE, MSG_LOAD_TYPE,  // to 79994
  // Hotspot flags.
  MSG_HS_BEGIN = 79440, MSG_HS_END, MSG_HS_BOX, MSG_HS_NO_BOX, MSG_HS_FORMULA, MSG_HS_QUICKTIME, MSG_HS_BACKWARDS,
  MSG_HS_CANNED, MSG_HS_SCRIPT, MSG_HS_URL, MSG_HS_MAPS_URLS, MSG_HS_AUTO_URL, MSG_HS_ISMAP, MSG_HS_SIGNED,
  MSG_HS_ANCHOR, MSG_HS_COMPUTED, MSG_HS_HIGHLIGHT, MSG_HS_EXTENDED, MSG_HS_NAMED_ELEMENT, MSG_HS_JAVASCRIPT,
  // Button flags.
  MSG_BT_NO_WRAP, MSG_BT_WIDTH_FIXED, MSG_BT_MIN_WIDTH, MSG_BT_FIT_WIDTH, MSG_BT_FIXED_CHARS, MSG_BT_ROUND,
  MSG_BT_SQUARE,
  // Section bar flags and borders.
  MSG_SB_DISABLED, MSG_SB_EXPANDED, MSG_SB_PREVIEW, MSG_SB_NO_BORDER, MSG_SB_CAPTION_FORMULA, MSG_SB_HIDE_CAPTION,
  MSG_SB_EDITABLE, MSG_SB_COLOR, MSG_SB_INDENTED, MSG_SB_EXPAND_READ, MSG_SB_EXPAND_PREVIEW, MSG_SB_EXPAND_EDIT,
  MSG_SB_EXPAND_PRINT, MSG_SB_COLLAPSE_READ, MSG_SB_COLLAPSE_PREVIEW, MSG_SB_COLLAPSE_EDIT, MSG_SB_COLLAPSE_PRINT,
  MSG_SB_EDITOR_EXPAND_READ, MSG_SB_EDITOR_EXPAND_PREVIEW, MSG_SB_EDITOR_EXPAND_EDIT, MSG_SB_EDITOR_EXPAND_PRINT,
  MSG_SB_EDITOR_COLLAPSE_READ, MSG_SB_EDITOR_COLLAPSE_PREVIEW, MSG_SB_EDITOR_COLLAPSE_EDIT,
  MSG_SB_EDITOR_COLLAPSE_PRINT, MSG_SB_POST_REPLY, MSG_SINGLE, MSG_DOUBLE, MSG_TRIPLE, MSG_TWO_LINES,
  MSG_WINDOW_CAPTION, MSG_UNRECOGNIZED_LONG,  // to 79498
  // Auto-launch objects and flags.
  MSG_OLE_CLASS_GUID = 79855, MSG_FIRST_OLE_OBJECT, MSG_FIRST_DOCLINK, MSG_FIRST_ATTACHMENT, MSG_OPENING_CREATE,
  MSG_OPENING_EDIT, MSG_OPENING_READ, MSG_CLOSING_CREATE, MSG_CLOSING_EDIT, MSG_CLOSING_READ, MSG_CREATING,
  MSG_EDITING, MSG_READING, MSG_EDIT_IN_PLACE, MSG_MODAL_WINDOW, MSG_ADVANCED_OPTIONS, MSG_FIRST_RICH_TEXT_FIELD,
  MSG_NAMED_RICH_TEXT_FIELD,
  // OLE objects and storage links.
  MSG_OLE_DOCFILE, MSG_OLE_ISTORAGE, MSG_OLE_ROOT_ISTORAGE, MSG_OBJECT_SCRIPTED, MSG_OBJECT_READ_ONLY,
  MSG_OBJECT_CONTROL, MSG_OBJECT_SIZED, MSG_NOTE, MSG_MIME, MSG_MIME_PART, MSG_MIME_OBJECT, MSG_DEFERRED,
  MSG_ON_DEMAND,  // to 79885
};
// Pins the last id of each run. Adding or removing a name in a run shifts its end and stops the
// build until the number here is changed on purpose; swapping two names inside a run is not
// noticed.
static_assert(MSG_LOAD_TYPE == 79994 && MSG_UNRECOGNIZED_LONG == 79498 && MSG_ON_DEMAND == 79885);
// One table serves the three runs of ids, so rows can stand in any order before the closing null
// row. MSG_MAJOR_MINOR takes two ints and MSG_UNRECOGNIZED_LONG an unsigned long, so their callers
// have to pass values of those kinds.
const MessageTableEntry kHotspotMessages[] = {
    {MSG_TYPE, "Type"},
    {MSG_DATA_LENGTH, "Data length"},
    {MSG_HOTSPOT_FORMULA, "Hotspot Formula"},
    {MSG_HOTSPOT_TEXT, "Hotspot Text"},
    {MSG_INTERNAL_FILE_NAME, "Rireve/Rivov Internal File Name"},
    {MSG_ORIGINAL_FILE_NAME, "Original File Name"},
    {MSG_SIGNATURE_DATA, "Signature Data"},
    {MSG_WIDTH_UNITS, "Width Units"},
    {MSG_HEIGHT_UNITS, "Height Units"},
    {MSG_WIDTH, "Width"},
    {MSG_HEIGHT, "Height"},
    {MSG_SPACE_UNIT_TYPE, "Space Unit Type (Not used in R5)"},
    {MSG_H_SPACE, "H Space (Not used in R5)"},
    {MSG_V_SPACE, "V Space (Not used in R5)"},
    {MSG_VERSION_1, "Version 1"},
    {MSG_JAVA_APPLET, "Java Applet"},
    {MSG_PLUG_IN, "Plug-In"},
    {MSG_OBJECT, "Object"},
    {MSG_MAY_SCRIPT, "May script"},
    {MSG_CORBA_CLASSES, "Applet uses Rivov CORBA classes"},
    {MSG_CORBA_SSL, "Applet uses CORBA SSL security"},
    {MSG_PIXELS, "Pixels"},
    {MSG_HIMETRICS, "HIMetrics (Not used in R5)"},
    {MSG_INCHES, "Inches (Not used in R5)"},
    {MSG_PERCENTAGE, "Percentage"},
    {MSG_DOC_URL_NAME, "Doc URL name"},
    {MSG_CODEBASE_NAME, "Codebase name"},
    {MSG_PARAMETERS, "Parameters"},
    {MSG_STORAGE_LINKS, "Storage-Links"},
    {MSG_LINK_TYPE, "Link Type"},
    {MSG_BORDER_TYPE, "Border type"},
    {MSG_LINK_ID, "Link ID (index into $Links)"},
    {MSG_DISPLAY_COMMENT, "Display Comment"},
    {MSG_LINK_PROPERTIES, "Link Properties"},
    {MSG_SERVER_NAME, "Server name"},
    {MSG_TOPIC_NAME, "Topic name"},
    {MSG_ITEM_NAME, "Item name"},
    {MSG_PASTE_EMBED_DOC_NAME, "Paste embed doc name"},
    {MSG_EMBEDDED_DOC_COUNT, "Embedded doc count"},
    {MSG_CLIPBOARD_FORMAT, "Clipboard format"},
    {MSG_EMBEDDED_DOC_NAME, "Embedded doc name"},
    {MSG_FLAGS_UNUSED, "Flags (unused)"},
    {MSG_ATTACHMENT_NAME_LENGTH, "Attachment name length"},
    {MSG_ATTACHMENT_NAME, "Attachment name"},
    {MSG_LINES, "Lines"},
    {MSG_LABEL, "Label"},
    {MSG_LAUNCH_OBJECT_TYPE, "Object type"},
    {MSG_HIDE_WHEN_FLAGS, "Hide when flags"},
    {MSG_LAUNCH_WHEN_FLAGS, "Launch when flags"},
    {MSG_OLE_FLAGS, "OLE flags"},
    {MSG_COPY_TO_FIELD_FLAGS, "Copy to field flags"},
    {MSG_SPARE_1, "Spare 1"},
    {MSG_SPARE_2, "Spare 2"},
    {MSG_FIELD_NAME_LENGTH, "Field name length"},
    {MSG_OLE_OBJECT_CLASS, "OLE object class"},
    {MSG_FIELD_NAME, "Field name"},
    {MSG_FILE_OBJECT_NAME_LENGTH, "$FILE object name length"},
    {MSG_DESCRIPTION_LENGTH, "Description length"},
    {MSG_FILE_TEXT_NAME_LENGTH, "$FILE text name length"},
    {MSG_OLE_CLASS_ID, "OLE ClassID"},
    {MSG_STORAGE_FORMAT, "Storage format"},
    {MSG_DISPLAY_FORMAT, "Display format"},
    {MSG_RIVOV_VERSION, "Rivov version #"},
    {MSG_MAJOR_MINOR, "Major=%d, minor=%d"},
    {MSG_HTML_DATA_LENGTH, "HTML data length"},
    {MSG_RESERVED_2, "Reserved2"},
    {MSG_RESERVED_3, "Reserved3"},
    {MSG_RESERVED_4, "Reserved4"},
    {MSG_FILE_OBJECT_NAME, "$FILE object name"},
    {MSG_DESCRIPTION, "Description"},
    {MSG_FILE_TEXT_NAME, "$FILE text name"},
    {MSG_STORAGE_TYPE, "Storage type"},
    {MSG_LOAD_TYPE, "Load type"},
    {MSG_HS_BEGIN, "Beginning of hotspot"},
    {MSG_HS_END, "End of hotspot"},
    {MSG_HS_BOX, "Box"},
    {MSG_HS_NO_BOX, "Do not display a box round the hotspot"},
    {MSG_HS_FORMULA, "Hot region executes a formula"},
    {MSG_HS_QUICKTIME, "File is a QuickTime movie"},
    {MSG_HS_BACKWARDS, "Run is for backwards compatibility only"},
    {MSG_HS_CANNED, "Hot region executes a canned action"},
    {MSG_HS_SCRIPT, "Hot region executes a script"},
    {MSG_HS_URL, "Hotspot is a URL"},
    {MSG_HS_MAPS_URLS, "Contains hot regions that map to different URLs"},
    {MSG_HS_AUTO_URL, "Auto-generated URL link"},
    {MSG_HS_ISMAP, "ISMAP_INPUT - not currently used"},
    {MSG_HS_SIGNED, "Hotspot contains signature"},
    {MSG_HS_ANCHOR, "Anchor - not currently used"},
    {MSG_HS_COMPUTED, "Computed"},
    {MSG_HS_HIGHLIGHT, "Highlight"},
    {MSG_HS_EXTENDED, "Execute extended action"},
    {MSG_HS_NAMED_ELEMENT, "Hot link to named element"},
    {MSG_HS_JAVASCRIPT, "Javascript - Web"},
    {MSG_BT_NO_WRAP, "Do not wrap label text"},
    {MSG_BT_WIDTH_FIXED, "Width is fixed"},
    {MSG_BT_MIN_WIDTH, "Minimum width is set"},
    {MSG_BT_FIT_WIDTH, "Fit width to contents"},
    {MSG_BT_FIXED_CHARS, "Fixed (chars)"},
    {MSG_BT_ROUND, "Round Edges"},
    {MSG_BT_SQUARE, "Square Edges"},
    {MSG_SB_DISABLED, "Disabled for non-editors"},
    {MSG_SB_EXPANDED, "Expanded"},
    {MSG_SB_PREVIEW, "Preview only"},
    {MSG_SB_NO_BORDER, "No border around section title"},
    {MSG_SB_CAPTION_FORMULA, "Caption is a formula"},
    {MSG_SB_HIDE_CAPTION, "Hide caption when bar expanded"},
    {MSG_SB_EDITABLE, "User can edit bar"},
    {MSG_SB_COLOR, "Bar has explicit color reference"},
    {MSG_SB_INDENTED, "Indented (unused)"},
    {MSG_SB_EXPAND_READ, "Expand when reading"},
    {MSG_SB_EXPAND_PREVIEW, "Expand when previewing"},
    {MSG_SB_EXPAND_EDIT, "Expand when editing"},
    {MSG_SB_EXPAND_PRINT, "Expand when printing"},
    {MSG_SB_COLLAPSE_READ, "Collapse when reading"},
    {MSG_SB_COLLAPSE_PREVIEW, "Collapse when previewing"},
    {MSG_SB_COLLAPSE_EDIT, "Collapse when editing"},
    {MSG_SB_COLLAPSE_PRINT, "Collapse when printing"},
    {MSG_SB_EDITOR_EXPAND_READ, "Expand when reading (editor)"},
    {MSG_SB_EDITOR_EXPAND_PREVIEW, "Expand when previewing (editor)"},
    {MSG_SB_EDITOR_EXPAND_EDIT, "Expand when editing (editor)"},
    {MSG_SB_EDITOR_EXPAND_PRINT, "Expand when printing (editor)"},
    {MSG_SB_EDITOR_COLLAPSE_READ, "Collapse when reading (editor)"},
    {MSG_SB_EDITOR_COLLAPSE_PREVIEW, "Collapse when previewing (editor)"},
    {MSG_SB_EDITOR_COLLAPSE_EDIT, "Collapse when editing (editor)"},
    {MSG_SB_EDITOR_COLLAPSE_PRINT, "Collapse when printing (editor)"},
    {MSG_SB_POST_REPLY, "Post Reply Section"},
    {MSG_SINGLE, "Single"},
    {MSG_DOUBLE, "Double"},
    {MSG_TRIPLE, "Triple"},
    {MSG_TWO_LINES, "Two lines"},
    {MSG_WINDOW_CAPTION, "Display as Window Caption"},
    {MSG_UNRECOGNIZED_LONG, "Unrecognized (%lu)"},
    {MSG_OLE_CLASS_GUID, "OLE Class ID (GUID)"},
    {MSG_FIRST_OLE_OBJECT, "First OLE object"},
    {MSG_FIRST_DOCLINK, "First doclink"},
    {MSG_FIRST_ATTACHMENT, "First attachment"},
    {MSG_OPENING_CREATE, "Opening create"},
    {MSG_OPENING_EDIT, "Opening edit"},
    {MSG_OPENING_READ, "Opening read"},
    {MSG_CLOSING_CREATE, "Closing create"},
    {MSG_CLOSING_EDIT, "Closing edit"},
    {MSG_CLOSING_READ, "Closing read"},
    {MSG_CREATING, "Creating"},
    {MSG_EDITING, "Editing"},
    {MSG_READING, "Reading"},
    {MSG_EDIT_IN_PLACE, "Edit in place"},
    {MSG_MODAL_WINDOW, "Modal window"},
    {MSG_ADVANCED_OPTIONS, "Advanced options"},
    {MSG_FIRST_RICH_TEXT_FIELD, "First rich text field"},
    {MSG_NAMED_RICH_TEXT_FIELD, "Named rich text field"},
    {MSG_OLE_DOCFILE, "OLE Docfile"},
    {MSG_OLE_ISTORAGE, "OLE IStorage/IStream"},
    {MSG_OLE_ROOT_ISTORAGE, "OLE RootIStorage/IStream"},
    {MSG_OBJECT_SCRIPTED, "Object is scripted"},
    {MSG_OBJECT_READ_ONLY, "Object is run in read-only mode"},
    {MSG_OBJECT_CONTROL, "Object is a control"},
    {MSG_OBJECT_SIZED, "Object is sized to fit to window"},
    {MSG_NOTE, "Note"},
    {MSG_MIME, "MIME"},
    {MSG_MIME_PART, "MIME part"},
    {MSG_MIME_OBJECT, "MIME object"},
    {MSG_DEFERRED, "Deferred"},
    {MSG_ON_DEMAND, "On demand"},
    {0, nullptr}};
// Built during static initialisation, like its Japanese twin below, from the same table, so labels
// read the same in both languages.
const CKRVMessageTableRegistrar g_hotspotEnglish(kHotspotMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar g_hotspotJapanese(kHotspotMessages, MESSAGE_LANGUAGE_JAPANESE);

// The rows are not in order of value and the numbers have gaps, 5 and 6 among them. A type without
// a row is printed with its number through the fallback text named in kHotspotHead.
const NodeEnumEntry kHotspotTypes[] = {
    {1, MSG_POPUP},          {3, MSG_PROPERTY_BUTTON},
    {4, MSG_PROPERTY_FILE_ATTACHMENT}, {2, MSG_HOT_REGION},
    {7, MSG_PROPERTY_SECTION},        {8, MSG_ANY_UNUSED},
    {11, MSG_HOT_LINK},      {12, MSG_COLLAPSIBLE_SECTION},
    {13, MSG_CONTROLLED_SECTION}, {14, MSG_SUBFORM},
    {15, MSG_ACTIVE_OBJECT}, {18, MSG_OLE_RICH_TEXT},
    {19, MSG_EMBEDDED_VIEW}, {20, MSG_EMBEDDED_FOLDER_PANE},
    {21, MSG_EMBEDDED_NAVIGATOR}, {22, MSG_MOUSEOVER},
    {24, MSG_FILE_UPLOAD},   {27, MSG_EMBEDDED_OUTLINE},
    {28, MSG_EMBEDDED_CONTROL}, {30, MSG_EMBEDDED_CALENDAR},
    {31, MSG_EMBEDDED_SCHEDULING}, {32, MSG_RESOURCE_LINK},
    {34, MSG_EMBEDDED_EDITOR}, {36, MSG_EMBEDDED_CONTACT_LIST},
    {0, 0}};
// Each row stands for one bit, so a value can give several texts: 0x00000105 is the beginning of a
// hotspot, boxed, that executes a script. Bits 0x200 to 0x800 and those above 0x00800000 have no
// text here.
const NodeFlagEntry kHotspotFlags[] = {
    {1, 0x00000001, MSG_HS_BEGIN},    {1, 0x00000002, MSG_HS_END},       {1, 0x00000004, MSG_HS_BOX},
    {1, 0x00000008, MSG_HS_NO_BOX},   {1, 0x00000010, MSG_HS_FORMULA},   {1, 0x00000020, MSG_HS_QUICKTIME},
    {1, 0x00000040, MSG_HS_BACKWARDS}, {1, 0x00000080, MSG_HS_CANNED},   {1, 0x00000100, MSG_HS_SCRIPT},
    {1, 0x00001000, MSG_HS_URL},      {1, 0x00002000, MSG_HS_MAPS_URLS}, {1, 0x00004000, MSG_HS_AUTO_URL},
    {1, 0x00008000, MSG_HS_ISMAP},    {1, 0x00010000, MSG_HS_SIGNED},    {1, 0x00020000, MSG_HS_ANCHOR},
    {1, 0x00040000, MSG_HS_COMPUTED}, {1, 0x00080000, MSG_TEMPLATE},     {1, 0x00100000, MSG_HS_HIGHLIGHT},
    {1, 0x00200000, MSG_HS_EXTENDED}, {1, 0x00400000, MSG_HS_NAMED_ELEMENT}, {1, 0x00800000, MSG_HS_JAVASCRIPT},
    {0, 0, 0}};
// The offsets come from the shared hotspot layout constants. AddHotspotBeginLines reads the same
// three values again through them to decide how the data is shown.
const RecordField kHotspotHead[] = {
    {MSG_TYPE, FieldFormat::Enum16, HOTSPOT_TYPE_OFFSET, 0, kHotspotTypes, MSG_UNRECOGNIZED_D},
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, HOTSPOT_FLAGS_OFFSET, 0, kHotspotFlags},
    {MSG_DATA_LENGTH, FieldFormat::Word, HOTSPOT_DATA_LENGTH_OFFSET},
};

// The active object's description: its fixed part copied raw, its four texts, its
// parameters and its storage links.
const NodeEnumEntry kActiveVersions[] = {{0, MSG_VERSION_1}, {0, 0}};
// Unlike the version table above it, this one has no row for 0, so an object type of 0 is shown as
// unrecognized.
const NodeEnumEntry kActiveTypes[] = {{1, MSG_JAVA_APPLET}, {2, MSG_PLUG_IN}, {3, MSG_OBJECT}, {0, 0}};
// Three independent bits: a value of 0x6 means that the applet uses the CORBA classes with SSL
// security and may not script.
const NodeFlagEntry kActiveFlags[] = {
    {1, 0x1, MSG_MAY_SCRIPT}, {1, 0x2, MSG_CORBA_CLASSES}, {1, 0x4, MSG_CORBA_SSL}, {0, 0, 0}};
// Width and height each have their own unit byte, and both are looked up here, so an object can be
// 100 percent wide and 200 pixels high.
const NodeEnumEntry kActiveUnits[] = {
    {0, MSG_PIXELS}, {1, MSG_HIMETRICS}, {2, MSG_INCHES}, {3, MSG_PERCENTAGE}, {0, 0}};
// Offsets count from the start of the hotspot's data, not of the record. The four text lengths are
// consecutive words, hence the steps of 2, and the texts themselves follow the fixed part one
// after another. Each text is taken where the one before it ended, so the order of these four rows
// must stay the order in which the texts are stored.
const RecordField kActiveObjectFields[] = {
    {MSG_CALENDAR_VERSION, FieldFormat::Enum16, ACTIVE_OBJECT_VERSION, 0, kActiveVersions, MSG_UNRECOGNIZED_D},
    {MSG_OBJECT_TYPE, FieldFormat::Enum16, ACTIVE_OBJECT_TYPE, 0, kActiveTypes, MSG_UNRECOGNIZED_D},
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, ACTIVE_OBJECT_FLAGS, 0, kActiveFlags},
    {MSG_WIDTH_UNITS, FieldFormat::Enum8, ACTIVE_OBJECT_WIDTH_UNITS, 0, kActiveUnits, MSG_UNRECOGNIZED_D},
    {MSG_HEIGHT_UNITS, FieldFormat::Enum8, ACTIVE_OBJECT_HEIGHT_UNITS, 0, kActiveUnits, MSG_UNRECOGNIZED_D},
    {MSG_WIDTH, FieldFormat::Dword, ACTIVE_OBJECT_WIDTH},
    {MSG_HEIGHT, FieldFormat::Dword, ACTIVE_OBJECT_HEIGHT},
    {MSG_SPACE_UNIT_TYPE, FieldFormat::Word, ACTIVE_OBJECT_SPACE_UNITS},
    {MSG_H_SPACE, FieldFormat::Word, ACTIVE_OBJECT_H_SPACE},
    {MSG_V_SPACE, FieldFormat::Word, ACTIVE_OBJECT_V_SPACE},
    {MSG_RECORD_RESERVED, FieldFormat::ByteArray, ACTIVE_OBJECT_RESERVED, 16},
    {MSG_DOC_URL_NAME, FieldFormat::QuotedText, 0, ACTIVE_OBJECT_TEXT_LENGTHS},
    {MSG_CODEBASE_NAME, FieldFormat::QuotedText, 0, ACTIVE_OBJECT_TEXT_LENGTHS + 2},
    {MSG_CODE_NAME, FieldFormat::QuotedText, 0, ACTIVE_OBJECT_TEXT_LENGTHS + 4},
    {MSG_OBJECT_NAME, FieldFormat::QuotedText, 0, ACTIVE_OBJECT_TEXT_LENGTHS + 6},
};

// `count` entries of `entrySize` bytes under `heading`, one level deeper, each printed by
// `entryLines` from the entry's bytes and the cursor after it; false when one ran past the
// data.
using EntryLines = void (*)(CDIFFNodeData& node, const uint8_t* entry, CKRVRecordReader& cursor);
// The heading is printed even for a count of 0. Either an entry that does not fit or an entryLines
// call that leaves the cursor failed ends the loop, since no later entry could then be found at
// its right place. There is no early return, so the raised depth is always lowered again. The
// result lets the caller skip whatever is stored behind the list.
bool AddEntries(CDIFFNodeData& node, KRVSTATUS heading, uint16_t count, uint16_t entrySize, EntryLines entryLines,
                CKRVRecordReader& cursor) {
  AddHeading(node, heading);
  node.Lines().RaiseDepth();
  for (uint16_t k = 0; k < count && !cursor.Failed(); ++k) {
    const uint8_t* entry = nullptr;
    // The entry's fixed bytes are taken here, so entryLines starts with the cursor at the texts
    // that belong to that entry.
    if (!cursor.Take(entrySize, &entry))
      node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
    else
      entryLines(node, entry, cursor);
  }
  node.Lines().LowerDepth();
  return !cursor.Failed();
}

// The fixed entry holds just two lengths; the name and then the formula follow it in the data.
void AddParameter(CDIFFNodeData& node, const uint8_t* entry, CKRVRecordReader& cursor) {
  node.AddPropertyQuotedText(MSG_PROPERTY_NAME, cursor, ReadLittleWord(entry + ACTIVE_PARAMETER_NAME_LENGTH));
  // After a name that ran past the data the cursor no longer stands at the formula, so the formula
  // is not tried.
  if (!cursor.Failed())
    node.AddPropertyFormula(MSG_PROPERTY_FORMULA, cursor, ReadLittleWord(entry + ACTIVE_PARAMETER_FORMULA_LENGTH));
}

// A link's text is the last thing in its entry, so no check is needed here: AddEntries looks at
// the cursor before going on to the next link.
void AddStorageLink(CDIFFNodeData& node, const uint8_t* entry, CKRVRecordReader& cursor) {
  node.AddPropertyWord(MSG_LINK_TYPE, ReadLittleWord(entry + ACTIVE_STORAGE_LINK_TYPE));
  node.AddPropertyQuotedText(MSG_LINK, cursor, ReadLittleWord(entry + ACTIVE_STORAGE_LINK_TEXT_LENGTH));
}

// The data is a description inside the hotspot record and has no record header of its own, so the
// fixed part is read by length alone and no header lines are printed. Fields, parameters and
// storage links lie one behind the other on one cursor; each part is tried only if the one before
// it was read in full, because otherwise its start is not known.
void AddActiveObject(CDIFFNodeData& node, std::span<const uint8_t> data) {
  AddHeading(node, MSG_ACTIVE_OBJECT);
  node.Lines().RaiseDepth();
  RecordFixedPart part(data, 0, ACTIVE_OBJECT_LENGTH);
  // Data shorter than the fixed part gives the heading and one error line under it, and none of
  // the fields is read.
  if (!part.IsRead())
    node.Lines().AddErrorLine(STATUS_RECORD_TOO_SHORT);
  else if (AddRecordFields(node, part, kActiveObjectFields) &&
           AddEntries(node, MSG_PARAMETERS, part.Word(ACTIVE_OBJECT_PARAMETER_COUNT), ACTIVE_PARAMETER_LENGTH,
                      AddParameter, part.Cursor()))
    AddEntries(node, MSG_STORAGE_LINKS, part.Word(ACTIVE_OBJECT_STORAGE_LINK_COUNT), ACTIVE_STORAGE_LINK_LENGTH,
               AddStorageLink, part.Cursor());
  // Reached on each path above, so the depth is back where it was for the signature lines that may
  // come next.
  node.Lines().LowerDepth();
}

// A file attachment's data: the internal name, then the original name, each up to its NUL
// (the second is empty when nothing follows the first).
void AddAttachmentNames(CDIFFNodeData& node, std::span<const uint8_t> data) {
  // Worked through: the five bytes "AB", NUL, "CD" give a first length of 2, a second start of 3
  // and a second length of 2. For "ABC" without a NUL, find returns the end, so the first name is
  // all three bytes.
  const auto nul = std::find(data.begin(), data.end(), uint8_t{0});
  const size_t first = static_cast<size_t>(nul - data.begin());
  AddNameField(node, MSG_INTERNAL_FILE_NAME, data.data(), static_cast<uint16_t>(first));
  // Steps over the NUL only if there was one. Without this test, data that holds no NUL would put
  // the start one past the end, and the subtraction below would wrap round to a huge length. With
  // it the start is at most data.size() and the length at least 0.
  const size_t second = first < data.size() ? first + 1 : data.size();
  AddNameField(node, MSG_ORIGINAL_FILE_NAME, data.data() + second, static_cast<uint16_t>(data.size() - second));
}

// Data that may be RivovScript, a formula or plain text, as the flags say, under "Action".
void AddScriptFormulaOrText(CDIFFNodeData& node, CKRVRecordReader& data, uint16_t length, uint32_t flags) {
  // Script is tested before formula, so when both flags are set the data is shown as script text.
  // With neither flag it is taken as plain quoted text.
  if (flags & HOTSPOT_SCRIPT) return node.AddPropertyMultiLineText(MSG_PROPERTY_ACTION, data, length);
  if (flags & HOTSPOT_FORMULA) return node.AddPropertyFormula(MSG_PROPERTY_ACTION, data, length);
  node.AddPropertyQuotedText(MSG_PROPERTY_ACTION, data, length);
}

// The hotspot's data, in the first way its flags and type allow.
void AddHotspotData(CDIFFNodeData& node, std::span<const uint8_t> bytes, uint16_t type, uint32_t flags) {
  // This reader covers the hotspot's data and nothing else, so a formula or action that claims too
  // many bytes cannot run on into the signature behind it.
  CKRVRecordReader data(bytes.data(), static_cast<uint32_t>(bytes.size()));
  // The cast loses nothing, because the span was cut with a length that came from a 16-bit word.
  const auto length = static_cast<uint16_t>(bytes.size());
  // A canned action is settled by its flag before the type is looked at, so a button or a popup
  // with this flag is shown as action records as well.
  if (flags & HOTSPOT_CANNED_ACTION) return node.AddPropertyActionRecords(data, length);
  switch (type) {
    case HOTSPOT_HOT_REGION:
    case HOTSPOT_BUTTON:
      // Hot regions and buttons hold either script or a formula. Anything that is not flagged as
      // script is read as a formula, even if the formula flag is not set, which is why they do not
      // use the general case at the end.
      if (flags & HOTSPOT_SCRIPT) return node.AddPropertyMultiLineText(MSG_PROPERTY_ACTION, data, length);
      return node.AddPropertyFormula(MSG_PROPERTY_ACTION, data, length);
    case HOTSPOT_ACTIVE_OBJECT:
      return AddActiveObject(node, bytes);
    case HOTSPOT_POPUP:
    case HOTSPOT_MOUSEOVER:
      // The text of a popup or mouseover gets its own label instead of "Action", because it is
      // what the hotspot shows and not something that it runs.
      if (flags & HOTSPOT_FORMULA) return node.AddPropertyFormula(MSG_HOTSPOT_FORMULA, data, length);
      return node.AddPropertyMultiLineText(MSG_HOTSPOT_TEXT, data, length);
    case HOTSPOT_FILE:
      return AddAttachmentNames(node, bytes);
    case HOTSPOT_LINK:
      // A link that is not a URL leaves the switch and is treated like the types without a case of
      // their own, by its script and formula flags.
      if (flags & HOTSPOT_URL) return node.AddPropertyQuotedText(MSG_PROPERTY_URL, data, length);
      break;
    default:
      break;
  }
  AddScriptFormulaOrText(node, data, length, flags);
}

// Every hotspot's data is taken whole before it is shown, so the signature that may follow
// it is always read after the data, whatever the data held.
void AddHotspotBeginLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  // The order of reading follows the record: header, fixed fields, data, then the optional
  // signature. Each piece starts where the one before ended, so a piece that does not fit ends the
  // method with an error line.
  RecordFixedPart part(record, ODS_HOTSPOT_BEGIN);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word)) return;
  AddRecordFields(node, part, kHotspotHead);
  const uint32_t flags = part.Dword(HOTSPOT_FLAGS_OFFSET);
  const uint16_t length = part.Word(HOTSPOT_DATA_LENGTH_OFFSET);
  CKRVRecordReader& cursor = part.Cursor();
  const uint8_t* data = nullptr;
  // Moves the cursor past the data in one step and leaves `data` at its first byte. AddHotspotData
  // then works with a reader of its own, so a formula that stops early or fails inside the data
  // does not shift the place where the signature is looked for.
  if (!cursor.Take(length, &data)) return node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
  // A hotspot without data gets no action line at all; calling on with 0 bytes would print an
  // empty action or, for an active object, an error.
  if (length) AddHotspotData(node, {data, length}, part.Word(HOTSPOT_TYPE_OFFSET), flags);
  // The signature has no mark in the data itself, so this flag alone says whether one follows.
  if (!(flags & HOTSPOT_SIGNED)) return;
  uint16_t signature = 0;
  // The signature starts with its own length: a word of 64 here means that the next 64 bytes are
  // dumped.
  if (!cursor.ReadWord(&signature)) return node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
  node.AddPropertyHexDump(MSG_SIGNATURE_DATA, cursor, signature);
}

// Hotspot ends carry no more than their header.
const RecordLayout kHotspotEndLayout{ODS_HOTSPOT_END, 0, RecordHeaderForm::Byte, {}};

// Buttons.
const NodeFlagEntry kButtonFlags[] = {
    {1, 0x0001, MSG_SCRIPT},        {1, 0x0002, MSG_BT_NO_WRAP},    {1, 0x0100, MSG_RIGHT_TO_LEFT},
    {1, 0x0200, MSG_BT_WIDTH_FIXED}, {1, 0x0400, MSG_BT_MIN_WIDTH}, {1, 0x0800, MSG_BT_FIT_WIDTH},
    {1, 0x4000, MSG_BT_FIXED_CHARS}, {1, 0x1000, MSG_BT_ROUND},     {1, 0x2000, MSG_BT_SQUARE},
    {0, 0, 0}};
// With the word header form the first 4 bytes are the header, so the fields start at 4. The label
// has no length word and takes the rest of the record, so it is kept in a table of its own.
const RecordField kButtonFields[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags16, 4, 0, kButtonFlags},
    {MSG_WIDTH, FieldFormat::Word, 6},
    {MSG_HEIGHT, FieldFormat::Word, 8},
    {MSG_LINES, FieldFormat::Word, 10},
    {MSG_FONT_ID, FieldFormat::FontId, 12},
};
// Printed through AddTextAfterLines, so a button without a label gets no label line.
const RecordField kButtonLabel[] = {{MSG_LABEL, FieldFormat::QuotedTextRest, 0}};

// The fields of `head`, then those of `tail` only when the record goes on after its fixed
// part.
template <uint16_t odsType, const std::span<const RecordField>& head, const std::span<const RecordField>& tail>
void AddTextAfterLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  // The ODS type gives the size of the fixed part, and what the record has beyond it is the
  // variable length tested below.
  RecordFixedPart part(record, odsType);
  // Stops if the header or the fixed fields could not be printed, as the cursor would then not be
  // at the text.
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word) || !AddRecordFields(node, part, head)) return;
  // Without this test a record that ends after its fixed part would print its text as an empty
  // quoted one.
  if (part.GetVariableLength()) AddRecordFields(node, part, tail);
}
// The templates take their field lists as references to spans, and such an argument must name an
// object with static storage. An array cannot be passed directly, so each table used this way has
// a named span.
constexpr std::span<const RecordField> kButtonSpan{kButtonFields};
constexpr std::span<const RecordField> kButtonLabelSpan{kButtonLabel};

// Links.
const RecordField kLink2Fields[] = {{MSG_LINK_ID, FieldFormat::Word, 4}};
// Used as the tail of AddTextAfterLines, so a link without a comment shows its id alone.
const RecordField kLinkComment[] = {{MSG_DISPLAY_COMMENT, FieldFormat::QuotedTextRest, 0}};
constexpr std::span<const RecordField> kLink2Span{kLink2Fields};
constexpr std::span<const RecordField> kLinkCommentSpan{kLinkComment};
// This record goes through AddLayoutLines with both fields in one table, so the test for an empty
// comment that AddTextAfterLines makes for Link2 is not made here.
const RecordField kLinkExport2Fields[] = {
    {MSG_LINK_PROPERTIES, FieldFormat::NoteLink, 4},
    {MSG_DISPLAY_COMMENT, FieldFormat::QuotedTextRest, 0},
};
const RecordLayout kLinkExport2Layout{ODS_LINK_EXPORT2, 0, RecordHeaderForm::Word, kLinkExport2Fields};

// DDE and OLE objects.
const RecordField kDDEBeginFields[] = {
    {MSG_SERVER_NAME, FieldFormat::Name, 4, 32},
    {MSG_TOPIC_NAME, FieldFormat::Name, 36, 100},
    {MSG_ITEM_NAME, FieldFormat::Name, 136, 64},
    {MSG_RECORD_FLAGS, FieldFormat::Dword, 200},
    {MSG_PASTE_EMBED_DOC_NAME, FieldFormat::Name, 204, 80},
    {MSG_EMBEDDED_DOC_COUNT, FieldFormat::Word, 284},
    {MSG_CLIPBOARD_FORMAT, FieldFormat::ClipboardFormat, 286},
};
// For a Name field the fourth value is the width of the field in bytes, not an offset: the server
// name covers 4 to 36, the topic 36 to 136 and the item 136 to 200. Changing one width moves every
// offset after it.
void AddDDEBeginLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, ODS_DDE_BEGIN);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word)) return;
  AddRecordFields(node, part, kDDEBeginFields);
  const uint16_t rest = part.GetVariableLength();
  // What follows the fixed part is a single name without a length word, so the rest of the record
  // is its length. It is read straight from the cursor's position without moving it, which is fine
  // as nothing is read afterwards.
  if (rest) AddNameField(node, MSG_EMBEDDED_DOC_NAME, part.Cursor().GetCursor(), rest);
}
// DDE and OLE ends have the same shape, one dword after the header, so they share this table and
// differ in the ODS type of their layouts.
const RecordField kObjectEndFields[] = {{MSG_FLAGS_UNUSED, FieldFormat::Dword, 4}};
const RecordLayout kDDEEndLayout{ODS_DDE_END, 0, RecordHeaderForm::Word, kObjectEndFields};
const RecordLayout kOLEEndLayout{ODS_OLE_END, 0, RecordHeaderForm::Word, kObjectEndFields};

// The texts of `texts` whose length word is not 0, in order; false when one ran past the
// record.
bool AddPresentTexts(CDIFFNodeData& node, RecordFixedPart& part, std::span<const RecordField> texts) {
  // For a text field `count` is the offset of its length word in the fixed part. An empty text
  // takes no bytes, so skipping it leaves the cursor right for the next: with lengths 5, 0, 0 and
  // 3, the first and fourth texts are printed, and the fourth starts 5 bytes into the variable
  // part. The span of one field lets AddRecordFields print a single text.
  for (const RecordField& text : texts)
    if (part.Word(text.count) && !AddRecordFields(node, part, {&text, 1})) return false;
  // Also the result when each length was 0, as there was then nothing that could fail.
  return true;
}

// The fields of `head`, then the texts of `texts` that are not empty.
template <uint16_t odsType, const std::span<const RecordField>& head, const std::span<const RecordField>& texts>
void AddPresentTextLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, odsType);
  // The texts are tried only after the header and the fixed fields were printed, since their
  // length words lie in that fixed part.
  if (AddRecordHeader(node, part, RecordHeaderForm::Word) && AddRecordFields(node, part, head))
    AddPresentTexts(node, part, texts);
}

// The length of the attachment name at 12 is printed as a field here and used again, through the
// same offset, by the table below.
const RecordField kOLEBeginFields[] = {
    {MSG_CALENDAR_VERSION, FieldFormat::Word, 4},
    {MSG_RECORD_FLAGS, FieldFormat::Dword, 6},
    {MSG_CLIPBOARD_FORMAT, FieldFormat::ClipboardFormat, 10},
    {MSG_ATTACHMENT_NAME_LENGTH, FieldFormat::Word, 12},
};
// The 12 has to match the offset of the length word above: AddPresentTexts tests that word, and
// the text is cut with it.
const RecordField kOLEBeginTexts[] = {{MSG_ATTACHMENT_NAME, FieldFormat::QuotedText, 0, 12}};
constexpr std::span<const RecordField> kOLEBeginSpan{kOLEBeginFields};
constexpr std::span<const RecordField> kOLEBeginTextSpan{kOLEBeginTexts};

// Document auto-launch.
const NodeEnumEntry kLaunchObjects[] = {
    {0, MSG_NONE},        {1, MSG_OLE_CLASS_GUID}, {2, MSG_FIRST_OLE_OBJECT}, {4, MSG_FIRST_DOCLINK},
    {8, MSG_FIRST_ATTACHMENT}, {16, MSG_PROPERTY_URL},      {0, 0}};
// The bits come in two groups of three, opening and closing, each in the order create, edit, read;
// 0x24 therefore hides the object on opening and on closing for reading.
const NodeFlagEntry kHideWhenFlags[] = {
    {1, 0x01, MSG_OPENING_CREATE}, {1, 0x02, MSG_OPENING_EDIT}, {1, 0x04, MSG_OPENING_READ},
    {1, 0x08, MSG_CLOSING_CREATE}, {1, 0x10, MSG_CLOSING_EDIT}, {1, 0x20, MSG_CLOSING_READ}, {0, 0, 0}};
// These bits have the same order as the hide flags, creating, editing, reading, but form a
// separate dword with one group.
const NodeFlagEntry kLaunchWhenFlags[] = {
    {1, 0x1, MSG_CREATING}, {1, 0x2, MSG_EDITING}, {1, 0x4, MSG_READING}, {0, 0, 0}};
// A dword of its own at 16, next to the launch flags at 12, so the same bit values have other
// meanings here.
const NodeFlagEntry kLaunchOLEFlags[] = {
    {1, 0x1, MSG_EDIT_IN_PLACE}, {1, 0x2, MSG_MODAL_WINDOW}, {1, 0x4, MSG_ADVANCED_OPTIONS}, {0, 0, 0}};
// "None" is a bit of its own here, 0x1, and not the value 0 as it is in kLaunchObjects. A value of
// 0 therefore matches no row.
const NodeFlagEntry kCopyToFieldFlags[] = {
    {1, 0x1, MSG_NONE}, {1, 0x2, MSG_FIRST_RICH_TEXT_FIELD}, {1, 0x4, MSG_NAMED_RICH_TEXT_FIELD}, {0, 0, 0}};
// The object type is looked up as one whole value although its numbers are powers of two: 4 is the
// first doclink, but 6 has no row and is shown as unrecognized. The four dwords after it are sets
// of bits and may give several texts each. The class id at 34 comes after the name's length word
// and is the last fixed field.
const RecordField kAutoLaunchFields[] = {
    {MSG_LAUNCH_OBJECT_TYPE, FieldFormat::Enum32, 4, 0, kLaunchObjects, MSG_UNRECOGNIZED_U},
    {MSG_HIDE_WHEN_FLAGS, FieldFormat::Flags32, 8, 0, kHideWhenFlags},
    {MSG_LAUNCH_WHEN_FLAGS, FieldFormat::Flags32, 12, 0, kLaunchWhenFlags},
    {MSG_OLE_FLAGS, FieldFormat::Flags32, 16, 0, kLaunchOLEFlags},
    {MSG_COPY_TO_FIELD_FLAGS, FieldFormat::Flags32, 20, 0, kCopyToFieldFlags},
    {MSG_SPARE_1, FieldFormat::Dword, 24},
    {MSG_SPARE_2, FieldFormat::Dword, 28},
    {MSG_FIELD_NAME_LENGTH, FieldFormat::Word, 32},
    {MSG_OLE_OBJECT_CLASS, FieldFormat::Guid, 34},
};
// Its length is the word at 32 in the fixed part. The field is named only when that word is not 0,
// so a launch that copies to no named field shows the length 0 and no name.
const RecordField kAutoLaunchTexts[] = {{MSG_FIELD_NAME, FieldFormat::QuotedText, 0, 32}};
constexpr std::span<const RecordField> kAutoLaunchSpan{kAutoLaunchFields};
constexpr std::span<const RecordField> kAutoLaunchTextSpan{kAutoLaunchTexts};

// OLE object information: the version word's two bytes are shown as major and minor.
const NodeEnumEntry kStorageFormats[] = {
    {1, MSG_OLE_DOCFILE}, {2, MSG_OLE_ISTORAGE}, {3, MSG_OLE_ROOT_ISTORAGE}, {0, 0}};
// Independent bits of the dword at 32: 0x5 is a scripted object that is also a control.
const NodeFlagEntry kOLEObjectFlags[] = {
    {1, 0x1, MSG_OBJECT_SCRIPTED}, {1, 0x2, MSG_OBJECT_READ_ONLY}, {1, 0x4, MSG_OBJECT_CONTROL},
    {1, 0x8, MSG_OBJECT_SIZED},    {0, 0, 0}};
// The version word lies between the flags, which end at 36, and the HTML length at 38. It is in
// neither field table because it is printed as two numbers.
enum : uint16_t { OLE_INFO_VERSION = 36 };
// The first four words are the lengths of the texts behind the fixed part, in the order of
// kOLEInfoTexts. The class id takes 16 bytes, from 12 to 28.
const RecordField kOLEInfoHead[] = {
    {MSG_FILE_OBJECT_NAME_LENGTH, FieldFormat::Word, 4},
    {MSG_DESCRIPTION_LENGTH, FieldFormat::Word, 6},
    {MSG_FIELD_NAME_LENGTH, FieldFormat::Word, 8},
    {MSG_FILE_TEXT_NAME_LENGTH, FieldFormat::Word, 10},
    {MSG_OLE_CLASS_ID, FieldFormat::Guid, 12},
    {MSG_STORAGE_FORMAT, FieldFormat::Enum16, 28, 0, kStorageFormats, MSG_UNRECOGNIZED_D},
    {MSG_DISPLAY_FORMAT, FieldFormat::ClipboardFormat, 30},
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, 32, 0, kOLEObjectFlags},
};
// Kept apart from the head so that the version line comes between them and the lines follow the
// order of the record.
const RecordField kOLEInfoTail[] = {
    {MSG_HTML_DATA_LENGTH, FieldFormat::Word, 38},
    {MSG_RESERVED_2, FieldFormat::Word, 40},
    {MSG_RESERVED_3, FieldFormat::Word, 42},
    {MSG_RESERVED_4, FieldFormat::Dword, 44},
};
// Each fourth value points back to a length word at 4, 6, 8 or 10. The rows must stay in this
// order, because the texts are stored one after another and each is found by where the one before
// it ended.
const RecordField kOLEInfoTexts[] = {
    {MSG_FILE_OBJECT_NAME, FieldFormat::QuotedText, 0, 4},
    {MSG_DESCRIPTION, FieldFormat::QuotedText, 0, 6},
    {MSG_FIELD_NAME, FieldFormat::QuotedText, 0, 8},
    {MSG_FILE_TEXT_NAME, FieldFormat::QuotedText, 0, 10},
};
// Prints in record order: head, version, tail, then the texts. Head and tail both lie in the fixed
// part and are read by offset, so splitting them does not affect where the texts begin.
void AddOLEObjInfoLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, ODS_OLE_OBJECT_INFO);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word)) return;
  AddRecordFields(node, part, kOLEInfoHead);
  const uint16_t version = part.Word(OLE_INFO_VERSION);
  CKRVString text;
  // The high byte is the major number and the low byte the minor one: 0x0502 prints as major 5,
  // minor 2.
  FormatMessageString(MSG_MAJOR_MINOR, &text, version >> 8, version & 0xFF);
  node.Lines().AddProperty(MSG_RIVOV_VERSION, text.GetText());
  AddRecordFields(node, part, kOLEInfoTail);
  // The last step, so its result is not needed.
  AddPresentTexts(node, part, kOLEInfoTexts);
}

// Section bars: the border type lives in bits 28 to 30 of the flags (so only the types 0
// to 7 can be stored); an explicit colour word leads the caption.
enum : uint32_t { BAR_BORDER_MASK = 0x70000000, BAR_BORDER_SHIFT = 28, BAR_CAPTION_FORMULA = 0x00002000,
                  BAR_HAS_COLOR = 0x04000000 };
// The flags come right after the 4-byte header and fill a dword, which puts the font id of
// kBarFont at 8.
enum : uint16_t { BAR_FLAGS_AT = 4 };
// Bits 28 to 30 are missing on purpose, since they hold the border type as a number. Bit 31,
// 0x80000000, lies just above them and is an ordinary flag again, so the border mask must not be
// widened to cover it.
const NodeFlagEntry kBarFlags[] = {
    {1, 0x00000001, MSG_SB_DISABLED},       {1, 0x00000002, MSG_SB_EXPANDED},
    {1, 0x00000004, MSG_SB_PREVIEW},        {1, 0x00001000, MSG_SB_NO_BORDER},
    {1, 0x00002000, MSG_SB_CAPTION_FORMULA}, {1, 0x00004000, MSG_SB_HIDE_CAPTION},
    {1, 0x01000000, MSG_SB_EDITABLE},       {1, 0x04000000, MSG_SB_COLOR},
    {1, 0x80000000, MSG_SB_INDENTED},       {1, 0x00000010, MSG_SB_EXPAND_READ},
    {1, 0x00000020, MSG_SB_EXPAND_PREVIEW}, {1, 0x00000040, MSG_SB_EXPAND_EDIT},
    {1, 0x00000080, MSG_SB_EXPAND_PRINT},   {1, 0x00000100, MSG_SB_COLLAPSE_READ},
    {1, 0x00000200, MSG_SB_COLLAPSE_PREVIEW}, {1, 0x00000400, MSG_SB_COLLAPSE_EDIT},
    {1, 0x00000800, MSG_SB_COLLAPSE_PRINT}, {1, 0x00010000, MSG_SB_EDITOR_EXPAND_READ},
    {1, 0x00020000, MSG_SB_EDITOR_EXPAND_PREVIEW}, {1, 0x00040000, MSG_SB_EDITOR_EXPAND_EDIT},
    {1, 0x00080000, MSG_SB_EDITOR_EXPAND_PRINT}, {1, 0x00100000, MSG_SB_EDITOR_COLLAPSE_READ},
    {1, 0x00200000, MSG_SB_EDITOR_COLLAPSE_PREVIEW}, {1, 0x00400000, MSG_SB_EDITOR_COLLAPSE_EDIT},
    {1, 0x00800000, MSG_SB_EDITOR_COLLAPSE_PRINT}, {1, 0x00008000, MSG_SB_POST_REPLY},
    {0, 0, 0}};
// Eight rows for the eight values that three bits can hold, so a border read from the flags always
// finds its row. The value 0 is a shadow, and having no border type is 1.
const NodeEnumEntry kBarBorders[] = {
    {0, MSG_SHADOW}, {1, MSG_NONE},        {2, MSG_SINGLE},          {3, MSG_DOUBLE},
    {4, MSG_TRIPLE}, {5, MSG_TWO_LINES},   {6, MSG_WINDOW_CAPTION},  {7, MSG_GRADIENT},
    {0, 0}};
// Stands alone, as the flags before it are split into two properties and what follows it depends
// on them.
const RecordField kBarFont[] = {{MSG_FONT_ID, FieldFormat::FontId, 8}};
// This table and the next have the same label and cover the same bytes; AddBarLines picks one of
// them by the caption flag.
const RecordField kBarCaptionFormula[] = {{MSG_PROPERTY_CAPTION, FieldFormat::FormulaRest, 0}};
const RecordField kBarCaptionText[] = {{MSG_PROPERTY_CAPTION, FieldFormat::QuotedTextRest, 0}};

void AddBarLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, ODS_SECTION_BAR);
  if (!AddRecordHeader(node, part, RecordHeaderForm::Word)) return;
  // Worked through: flags of 0x24002002 have 0x20000000 under the mask, and shifted down by 28
  // this is 2, a single border. What remains, 0x04002002, says expanded, caption is a formula and
  // explicit colour.
  const uint32_t flags = part.Dword(BAR_FLAGS_AT);
  // The border bits are cleared first because they are a number and not flags, and they get their
  // own property next.
  node.AddPropertyFlags(MSG_RECORD_FLAGS, flags & ~BAR_BORDER_MASK, kBarFlags);
  node.AddPropertyEnum(MSG_BORDER_TYPE, (flags & BAR_BORDER_MASK) >> BAR_BORDER_SHIFT, kBarBorders,
                       MSG_UNRECOGNIZED_LONG);
  AddRecordFields(node, part, kBarFont);
  // The colour word is there only when its flag is set, and it comes before the caption. If it
  // were not taken here, its two bytes would be read as the start of the caption.
  if (flags & BAR_HAS_COLOR) {
    uint16_t color = 0;
    // Gives up without a caption line, because a record too short for the colour has no caption
    // left to show.
    if (!part.Cursor().ReadWord(&color)) return node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
    node.AddPropertyColor(MSG_PROPERTY_COLOR, color);
  }
  // The caption has no length word, so both tables take what is left from the cursor on, after the
  // colour if there was one.
  AddRecordFields(node, part, flags & BAR_CAPTION_FORMULA ? std::span<const RecordField>(kBarCaptionFormula)
                                                         : std::span<const RecordField>(kBarCaptionText));
}

// Storage links: a 24-byte fixed part copied raw.
const NodeEnumEntry kStorageTypes[] = {
    {1, MSG_OBJECT}, {2, MSG_NOTE}, {3, MSG_PROPERTY_URL}, {4, MSG_MIME}, {5, MSG_MIME_PART}, {6, MSG_MIME_OBJECT},
    {0, 0}};
// Neither this table nor the storage types has a row for 0, so a zeroed word is shown through the
// unrecognized text.
const NodeEnumEntry kLoadTypes[] = {{1, MSG_DEFERRED}, {2, MSG_ON_DEMAND}, {0, 0}};
// The fourth value means something different for each format: for the word array it is the number
// of words, six from 12 up to 24, and for the dump it is the offset of its length word, the data
// length at 10.
const RecordField kStorageLinkFields[] = {
    {MSG_STORAGE_TYPE, FieldFormat::Enum16, 4, 0, kStorageTypes, MSG_UNRECOGNIZED_U},
    {MSG_LOAD_TYPE, FieldFormat::Enum16, 6, 0, kLoadTypes, MSG_UNRECOGNIZED_U},
    {MSG_RECORD_FLAGS, FieldFormat::Word, 8},
    {MSG_DATA_LENGTH, FieldFormat::Word, 10},
    {MSG_RECORD_RESERVED, FieldFormat::WordArray, 12, 6},
    {MSG_RECORD_DATA, FieldFormat::HexDump, 0, 10},
};
// Type 0 with a length of 24 has the fixed part read by size, the other way round from the layouts
// above, which give a type and a length of 0. The 24 must stay in step with the end of the
// reserved words.
const RecordLayout kStorageLinkLayout{0, 24, RecordHeaderForm::Word, kStorageLinkFields};

}  // namespace

CDIFFCDHotspotBeginNodeData::CDIFFCDHotspotBeginNodeData(const CDRecordNodeSource& source)
    : CDIFFCDRecordNodeData(source) {
  // The fixed part is checked before the flags are read from it; a record too short for them has
  // no children. The script itself is not split into modules here, which waits until BuildChildren
  // is called.
  const RecordFixedPart part(GetRecordBytes(), ODS_HOTSPOT_BEGIN);
  m_hasChildren = part.IsRead() && (part.Dword(HOTSPOT_FLAGS_OFFSET) & HOTSPOT_SCRIPT);
}
// This class and the button class write out their own constructor and destructor, and neither has
// an anchor line in the list at the end.
CDIFFCDHotspotBeginNodeData::~CDIFFCDHotspotBeginNodeData() = default;

// Turns the script text held in the hotspot's data into child nodes. The script flag is not tested
// again here; it was the constructor that used it to set m_hasChildren.
void CDIFFCDHotspotBeginNodeData::BuildChildren(NodeDataList& children, int32_t) {
  const RecordFixedPart part(GetRecordBytes(), ODS_HOTSPOT_BEGIN);
  if (!part.IsRead()) return;
  // The script starts where the fixed part ends and is as long as the data length word says, the
  // same bytes that AddHotspotBeginLines shows as the action. A signature behind it is left out.
  const std::span<const uint8_t> script = GetRecordPart(part.GetLength(), part.Word(HOTSPOT_DATA_LENGTH_OFFSET));
  // An empty part adds no children, so BuildRivovScriptChildren is never given 0 bytes.
  if (!script.empty())
    BuildRivovScriptChildren(reinterpret_cast<const char*>(script.data()), static_cast<uint32_t>(script.size()),
                             children);
}

// The lines functions with several template arguments stand in an extra pair of parentheses,
// because the preprocessor would otherwise split the macro's argument at their commas. Functions
// with one argument or none can do without it.
DIFF_RECORD_LINES(CDIFFCDHotspotBeginNodeData, AddHotspotBeginLines)
DIFF_RECORD_LINES(CDIFFCDHotspotEndNodeData, AddLayoutLines<kHotspotEndLayout>)
DIFF_RECORD_LINES(CDIFFCDLink2NodeData, (AddTextAfterLines<ODS_LINK2, kLink2Span, kLinkCommentSpan>))
DIFF_RECORD_LINES(CDIFFCDLinkExport2NodeData, AddLayoutLines<kLinkExport2Layout>)
DIFF_RECORD_LINES(CDIFFCDDDEBeginNodeData, AddDDEBeginLines)
DIFF_RECORD_LINES(CDIFFCDDDEEndNodeData, AddLayoutLines<kDDEEndLayout>)
DIFF_RECORD_LINES(CDIFFCDOLEBeginNodeData, (AddPresentTextLines<ODS_OLE_BEGIN, kOLEBeginSpan, kOLEBeginTextSpan>))
DIFF_RECORD_LINES(CDIFFCDOLEEndNodeData, AddLayoutLines<kOLEEndLayout>)
DIFF_RECORD_LINES(CDIFFCDButtonNodeData, (AddTextAfterLines<ODS_BUTTON, kButtonSpan, kButtonLabelSpan>))
DIFF_RECORD_LINES(CDIFFCDBarNodeData, AddBarLines)
DIFF_RECORD_LINES(CDIFFCDDocAutoLaunchNodeData,
                  (AddPresentTextLines<ODS_DOC_AUTOLAUNCH, kAutoLaunchSpan, kAutoLaunchTextSpan>))
DIFF_RECORD_LINES(CDIFFCDOLEObjInfoNodeData, AddOLEObjInfoLines)
DIFF_RECORD_LINES(CDIFFCDStorageLinkNodeData, AddLayoutLines<kStorageLinkLayout>)

DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDV4HotspotBeginNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDV5HotspotBeginNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDV6HotspotBeginContData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDHotspotEndNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDV4HotspotEndNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDV5HotspotEndNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDLink2NodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDLinkExport2NodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDDDEBeginNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDDDEEndNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDOLEBeginNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDOLEEndNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDBarNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDDocAutoLaunchNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDOLEObjInfoNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDStorageLinkNodeData)

CDIFFCDButtonNodeData::CDIFFCDButtonNodeData(const CDRecordNodeSource& source) : CDIFFCDRecordNodeData(source) {
  // Adds the button's caption to the key that the base class has set, so that buttons can be told
  // apart by what they say: a key K and the label OK give K 'OK'.
  const RecordFixedPart part(GetRecordBytes(), ODS_BUTTON);
  // Without a label the base key stays as it is, with no empty quotes added.
  if (!part.IsRead() || part.GetVariableLength() == 0) return;
  const std::span<const uint8_t> text = GetRecordPart(part.GetLength(), part.GetVariableLength());
  // The caption up to its NUL, or in whole characters when it has none.
  const auto* start = reinterpret_cast<const char*>(text.data());
  // The search is limited to the size of the text, because the label fills the rest of the record
  // and need not hold a NUL; plain strlen could read past its end.
  const auto length = static_cast<uint32_t>(strnlen(start, text.size()));
  // A length below the size means that a NUL was found, so the caption ends where the writer ended
  // it. When the text fills the record, its last character may be cut in the middle, and
  // WholeCharBytes is asked how much of it to keep.
  const CKRVString caption(start, length < text.size() ? length : WholeCharBytes(start, length, NativeCharSetInfo()));
  // The new key is built in a string of its own first, as it starts with the old text of m_key,
  // which the Assign below replaces.
  const std::string key = std::string(m_key.GetText()) + " '" + caption.GetText() + "'";
  m_key.Assign(key.data(), key.size());
}
CDIFFCDButtonNodeData::~CDIFFCDButtonNodeData() = default;

// The path is the same for each button: the caption goes into the key and not into the path, so
// buttons with different labels still share one type.
void CDIFFCDButtonNodeData::GetTypePath(CKRVString& path) const { path.AssignCString("CDRecord/Button"); }
