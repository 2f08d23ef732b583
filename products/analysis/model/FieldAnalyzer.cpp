// The field analyzer: one "CFLD00" document per field of a form body, with the field's data
// type and kind, options, security, keyword choices and lookups, separators, formats, its
// formulas and RivovScript as coloured code, size, hint, data source and allowed content.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/hostui/NoteErrorReports.h"
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/items/LittleEndianWords.h"
#include "core/messages/MessageText.h"
#include "design/itemvalues/CompositeRecordFields.h"
#include "items/AnalysisItemNames.h"
#include "model/AnalysisRunContext.h"
#include "model/FieldParts.h"
#include "model/PartDocument.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "model/RecordKinds.h"
#include "records/FieldRecord.h"
#include "records/OdsRecordReaders.h"
#include "render/code/CodeRichText.h"
#include "render/routines/FontList.h"
#include "richtext/buffer/OdsLengths.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/CDField.h"
#include "richtext/records/FieldExtensionLayout.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "writers/CodeProperties.h"
#include "writers/EventProperties.h"
#include "writers/ExtendedFieldProperties.h"
#include "writers/FontProperties.h"
#include "writers/FormatDecoders.h"
#include "writers/FormulaCode.h"
#include "writers/ImageRecords.h"
#include "writers/KeywordTables.h"
#include "writers/LayoutProperties.h"
#include "writers/LinkProperties.h"
#include "writers/VisibilityProperties.h"
#include "xref/FieldCrossReference.h"

namespace {

// Document code, type, icon and object type of a field document.
constexpr char kFieldCode[] = "CFLD00";
constexpr double kFieldType = 23;
constexpr double kFieldIcon = 20;
constexpr char kFieldObjectType[] = "23";
constexpr uint16_t kSaveFlags = UPDATE_NAME_KEY_WARNING;

constexpr BitKeyword kSecurity[] = {{0x0400, "Editor_Access"}, {0x1000, "Sign"}, {0x2000, "Encrypt"}};

// Item types of fields (the platform's values).
enum : uint16_t {
  // Each list type is its single-value type plus one, as 768 and 769.
  TYPE_WORD_RICH_TEXT = 1,
  TYPE_WORD_MIME = 25,
  TYPE_WORD_NUMBER = 768,
  TYPE_WORD_NUMBER_LIST = 769,
  TYPE_WORD_TIME = 1024,
  TYPE_WORD_TIME_LIST = 1025,
  TYPE_WORD_TEXT = 1280,
  TYPE_WORD_TEXT_LIST = 1281,
  TYPE_WORD_FORMULA = 1536,
  TYPE_WORD_NAMES = 1792,
};

// Extended flags: the first word, then the second.
enum : uint32_t {
  EXT1_ADDRESS_LOOKUP = 0x10000,
  EXT1_REFRESH_FIELDS = 0x20000,
  EXT1_NO_HELPER = 0x40000,
  EXT1_BORDER_MASK = 0x30000000,
  EXT1_COMBOBOX = 0x40000000,
  EXT1_LISTBOX = 0x80000000,
  // The columns take bits 25 to 27, the border bits 28 and 29, and the two style bits 30 and 31:
  // flags of 0x06000000 give 3 columns.
  EXT1_COLUMNS_SHIFT = 25,
  EXT1_COLUMNS_MASK = 7,
  // These belong to the second word. Some values recur with another meaning in the first: 0x100000
  // is a colour field here but "Default_Focus" in kExtendedOptions1, so a bit must be tested
  // against its own word.
  EXT2_PASSWORD = 0x20,
  EXT2_NATIVE = 0x80,
  EXT2_DYNAMIC_HEIGHT = 0x200,
  EXT2_RUN_EXITING = 0x400,
  EXT2_TIMEZONE = 0x800,
  EXT2_PROPORTIONAL_HEIGHT = 0x4000,
  EXT2_RICH_TEXT_LITE = 0x80000,
  EXT2_COLOR = 0x100000,
  EXT2_SHOW_IM = 0x2000000,
};
constexpr BitKeyword kExtendedOptions1[] = {{0x80000, "Compute_After_Validation"}, {0x100000, "Default_Focus"}};
constexpr BitKeyword kExtendedOptions2[] = {{0x100, "Literalize"}, {0x80, "Native"}};
// Kept apart from kExtendedOptions2 so that WriteExtendedOptions can put "Run_Exiting_OnChange"
// between the two groups.
constexpr BitKeyword kExtendedOptions2Late[] = {{0x40, "UseApplet"}, {0x2000000, "ShowIMStatus"}};
constexpr BitKeyword kKeywordOptions1[] = {
    {EXT1_ADDRESS_LOOKUP, "Address_Lookup"}, {EXT1_REFRESH_FIELDS, "Refresh_Fields"}, {EXT1_NO_HELPER, "No_Helper"}};
constexpr BitKeyword kKeywordOptions2[] = {{0x1, "Refresh_Choices"}, {0x1000, "No_Alias"}};

// Lookup kinds of the extended record: none, then by value; others are unknown.
enum : uint16_t { LOOKUP_NONE = 0, LOOKUP_VIEW = 3 };
// Indexed by the stored lookup value, so LOOKUP_VIEW (3) must stay at "View".
constexpr const char* kLookups[] = {"None", "Address", "ACL", "View"};
constexpr char kUnknownLookup[] = "UnknownHelper";
// Indexed by the two border bits, whose values 0 to 3 all have an entry.
constexpr const char* kBorders[] = {"3D", "Standard", "None", "Unknown"};

// List delimiters: input bits, and the display separator in the top four bits.
constexpr BitKeyword kInputSeparators[] = {
    {0x01, "Space"}, {0x02, "Comma"}, {0x04, "Semicolon"}, {0x08, "Newline"}, {0x10, "Blank Line"}};
constexpr const char* kDisplaySeparators[] = {"Space", "Comma", "Semicolon", "Newline", "Blank Line"};
enum : uint16_t { DISPLAY_SEPARATOR_SHIFT = 12 };

// Items written only under a condition, removed before the keyword block.
constexpr const char* kConditionalItems[] = {
    "fflkType", "fflkFormula", "fflkChoice", "fflkOptions", "fflkView", "fflkStyle", "fflkStyle_1",
    "fflkStyle_2", "fflkOptions_2", "fflnCustom", "fflnOptions", "fflnDP", "fflnDecimal", "fflnThousands",
    "fflnCurrency", "fflnShowCurrency", "ffltOptions", "fflnType", "fflnView", "fflnMultiValue",
    "fflnMultiValue_1", "ffltDateOptions", "ffltDateSpecial", "ffltDateFormat", "ffltDateSep_1", "ffltDateSep_2",
    "ffltDateSep_3", "ffltDay", "ffltMonth", "ffltYear", "ffltWeekday", "ffltDateInput", "ffltTimeOptions",
    "ffltTimeZone", "ffltTimeFormat", "ffltTimeSep", "fplaWidth", "fplaWidthOptions", "fplaHeight",
    "fplaHeightOptions", "fplaOptions", "dplaWidth_1", "dplaWidth_2", "dplaHeight_1", "dplaHeight_2",
    "ffldThumbWidth", "ffldThumbHeight", "ffldThumbName",
    // Written only under a condition too, so an earlier analysis's go as well.
    "ffltCustom", "fflpFirstDisplay", "fflpEnabled", "fflnIMGroup", "fflnIMOnlineName", "fflnLookup", "flopType",
    "ffldLayoutFieldOptions"};
constexpr const char* kHtmlItems[] = {"fhtmName", "fhtmID", "fhtmClass", "fhtmStyle", "fhtmTitle", "fhtmOther"};
constexpr const char* kFormulaItems[] = {"fflpDefault", "fflpTranslation", "fflpValidation", "fflpScript"};
constexpr const char* kTrailingItems[] = {"ffldHint", "fflpAllowedTypes", "ffldDSOptions", "ffldDSExtName",
                                          "ffldDSMetaName", "ffldDSDCR"};

// The fixed parts of the records after a field, copied raw.
enum : uint16_t { HINT_FIXED = 14, DATA_FLAGS_FIXED = 10, DATA_SOURCE_FIXED = 28, EMBEDDED_CONTROL_FIXED = 36 };
// The data-flags record: count and element type, the rich-text-lite and spell-check kinds.
enum : uint16_t { DATA_FLAGS_COUNT = 2, DATA_FLAGS_ELEMENT = 4, ELEMENT_ALLOWED = 129, ELEMENT_SPELLCHECK = 132 };
enum : uint32_t { SPELLCHECK_ON = 0x1 };
constexpr BitKeyword kAllowedContent[] = {
    {0x1, "photos"},      {0x2, "shared_applets"}, {0x4, "shared_images"}, {0x8, "ole_objs"},
    {0x10, "text"},       {0x20, "views"},         {0x40, "calendar"},     {0x80, "inbox"},
    {0x100, "attachs"},   {0x200, "date_picker"},  {0x400, "graphics"},    {0x800, "help"},
    {0x1000, "clear"},    {0x20000, "links"},      {0x40000, "thumbs"}};
// The data source: its flags and the three names' lengths.
enum : uint8_t { SOURCE_KEY = 0x1, SOURCE_STORE = 0x2 };
// In stored order, which WriteDataSource relies on to pair each name with its length word.
constexpr const char* kSourceNames[] = {"ffldDSExtName", "ffldDSMetaName", "ffldDSDCR"};

// The embedded control: multiple marker and flags, widths and height.
enum : uint16_t { CONTROL_MULTIPLE_AT = 4, CONTROL_FLAGS_AT = 8, CONTROL_WIDTH_AT = 10, CONTROL_HEIGHT_AT = 12,
                  CONTROL_WINDOW_WIDTH_AT = 22 };
enum : uint32_t { CONTROL_MULTIPLE = 0x80000000, CONTROL_POS_ASCENT = 0x100, CONTROL_TO_WINDOW = 0x20 };
enum : uint8_t { EXT2_WIDTH_IN_CHARACTERS = 0x01 };
// Date and time options of the second extension.
enum : uint8_t { EXT2_SHOW_TIME_BIT = 0x04, EXT2_SHOW_DATE_BIT = 0x08 };

// The layout-field bytes: the layer position from 2, its flags at 22.
constexpr size_t kLayoutPositionAt = 2;
constexpr size_t kLayoutFlagsAt = 22;
constexpr BitKeyword kLayoutOptions[] = {{0x01, "SINGLELINE"}, {0x02, "VSCROLL"}, {0x08, "NOEDIT"}, {0x10, "NOBORDER"}};

void WriteText(NOTEHANDLE note, const char* name, const char* text) { WriteTextItem(note, name, CKRVString(text)); }
void DeleteAll(NOTEHANDLE note, std::span<const char* const> names) {
  for (const char* name : names) DeleteItemAll(note, name);
}
CKRVString Message(KRVSTATUS id) {
  CKRVString text;
  LoadMessageString(id, &text);
  return text;
}

std::string AsStd(std::span<const uint8_t> part) { return {part.begin(), part.end()}; }
CKRVString AsText(std::span<const uint8_t> part) {
  return CKRVString(reinterpret_cast<const char*>(part.data()), part.size());
}

// The extended record: flags (0 without one), lookup and the HTML-attributes formula.
struct ExtendedRecord {
  bool present = false;
  uint32_t flags1 = 0, flags2 = 0;
  uint16_t lookup = LOOKUP_NONE, column = 0;
  std::span<const uint8_t> database, view, htmlAttributes;

  // With no record the defaults stand: flags 0, no lookup, empty spans. Callers can then test the
  // bits without asking, and look at `present` only where a missing record differs from one with
  // its flags clear.
  explicit ExtendedRecord(const CKRVCDRecord* record) {
    if (!record) return;
    RecordFixedPart part(RecordSpan(*record), ODS_EXTENDED_FIELD);
    present = true;
    flags1 = part.Dword(EXTENDED_FIELD_FLAGS1);
    flags2 = part.Dword(EXTENDED_FIELD_FLAGS2);
    lookup = part.Word(EXTENDED_FIELD_HELPER);
    column = part.Word(EXTENDED_FIELD_COLUMN);
    // The variable parts need a fixed part that was read. They follow it in the order database,
    // view, attributes, and each NextPart moves the cursor on, so the first two are taken even
    // when no lookup uses them.
    if (!part.IsRead()) return;
    CKRVRecordReader& cursor = part.Cursor();
    database = NextPart(cursor, part.Word(EXTENDED_FIELD_DATABASE_LENGTH));
    view = NextPart(cursor, part.Word(EXTENDED_FIELD_VIEW_LENGTH));
    // The attributes: a length word and a type word, then the compiled formula.
    if (part.Word(RECORD_LENGTH_OFFSET) <= OdsLength(ODS_EXTENDED_FIELD) || !(flags2 & EXTENDED_FIELD_HTML_ATTRIBUTES))
      return;
    // Four bytes: the first word is the formula's length, and the second, its type, is passed
    // over.
    const std::span<const uint8_t> header = NextPart(cursor, 2 * sizeof(uint16_t));
    if (!header.empty()) htmlAttributes = NextPart(cursor, ReadLittleWord(header.data()));
  }
  // "database|view|column" of a view lookup.
  CKRVString ViewLookup() const {
    // A database "names", a view "People" and column 2 give "names|People|2"; with no database the
    // bars stay, as in "|People|2".
    const std::string text = AsStd(database) + "|" + AsStd(view) + "|" + std::to_string(column);
    return CKRVString(text.c_str(), text.size());
  }
};

const char* LookupWord(uint16_t lookup) { return lookup < std::size(kLookups) ? kLookups[lookup] : kUnknownLookup; }

// What one field's writing collects before it writes the lists.
struct FieldLists {
  // Becomes "fflpType", and `options` becomes "ffldOptions"; the helpers append as they run, so
  // the order of their calls is the order of the words.
  std::vector<CKRVString> types;
  std::vector<CKRVString> options;
  FieldCrossReference xref;
};

// The formula's text as formula code in `item`; its field names join the cross-reference
// unless `xref` is null. False for an empty formula.
bool WriteFormulaItem(NOTEHANDLE note, const char* item, std::span<const uint8_t> formula, FieldCrossReference* xref) {
  if (formula.empty()) return false;
  WriteFormulaCode(note, item, formula, xref);
  return true;
}

bool IsNamesField(uint16_t flags) { return flags & (FIELD_READERS | FIELD_AUTHORS | FIELD_NAMES); }

// The data type word; names fields of text type are told by their flags.
CKRVString TypeWord(uint16_t dataType, uint16_t flags, const ExtendedRecord& ext, bool* names) {
  *names = dataType == TYPE_WORD_NAMES;
  // Types other than the two text types return at once, so the flags below do not alter their
  // word: a number field with keywords is still "Number", though it gets its keyword items.
  // `names` stays false for them, save for TYPE_WORD_NAMES, which needs no flag.
  switch (dataType) {
    case TYPE_WORD_RICH_TEXT: return CKRVString(ext.flags2 & EXT2_RICH_TEXT_LITE ? "RTLite" : "Rich Text");
    case TYPE_WORD_MIME: return CKRVString("MIME");
    case TYPE_WORD_NUMBER:
    case TYPE_WORD_NUMBER_LIST: return CKRVString("Number");
    case TYPE_WORD_TIME:
    case TYPE_WORD_TIME_LIST: return CKRVString("Time");
    case TYPE_WORD_FORMULA: return CKRVString("Formula");
    case TYPE_WORD_NAMES: return CKRVString("Authors");
    case TYPE_WORD_TEXT:
    case TYPE_WORD_TEXT_LIST: break;
    default: return Message(MSG_QORD_UNKNOWN);
  }
  *names = IsNamesField(flags);
  // The order is a precedence. A text field with both the readers and the names flag is "Readers",
  // and a plain keywords field is "Keywords" whatever its extended bits say.
  if (flags & FIELD_READERS) return CKRVString("Readers");
  if (flags & FIELD_AUTHORS) return CKRVString("Authors");
  if (flags & FIELD_NAMES) return CKRVString("Names");
  if (flags & FIELD_KEYWORDS) return CKRVString("Keywords");
  if (flags & FIELD_SECTION_FLAG) return CKRVString("Section");
  if (ext.flags2 & EXT2_PASSWORD) return CKRVString("Password");
  if (ext.flags2 & EXT2_TIMEZONE) return CKRVString("Timezone");
  if (ext.flags2 & EXT2_COLOR) return CKRVString("Color");
  return CKRVString("Text");
}

void WriteExtendedOptions(NOTEHANDLE note, const ExtendedRecord& ext, uint16_t dataType, FieldLists* lists) {
  // Removed before the check on the record, so a field that has lost its extended record does not
  // keep the old item.
  DeleteItemAll(note, "fflpHTMLAttributes");
  if (!ext.present) return;
  // The null cross-reference keeps the attributes formula's field names out of the field's list.
  if (WriteFormulaItem(note, "fflpHTMLAttributes", ext.htmlAttributes, nullptr)) lists->types.emplace_back("HTML");
  AddBitKeywords(ext.flags1, kExtendedOptions1, &lists->options);
  AddBitKeywords(ext.flags2, kExtendedOptions2, &lists->options);
  // All three are needed: the run-on-exit bit without "Native", or on another data type, adds no
  // word.
  if ((ext.flags2 & EXT2_NATIVE) && dataType == TYPE_WORD_TIME && (ext.flags2 & EXT2_RUN_EXITING))
    lists->options.emplace_back("Run_Exiting_OnChange");
  AddBitKeywords(ext.flags2, kExtendedOptions2Late, &lists->options);
}

// The choices: a platform text list, each entry followed by a line feed.
void WriteChoices(NOTEHANDLE note, std::span<const uint8_t> values) {
  // The layout is a count word, that many length words, then the texts end to end, so the lengths
  // must be read before the first text. A count of 2 with lengths 3 and 2 over "RedNo" gives "Red"
  // and "No", each with its line feed.
  CKRVRecordReader cursor(values.data(), static_cast<uint32_t>(values.size()));
  uint16_t count = 0;
  cursor.ReadWord(&count);
  std::vector<uint16_t> lengths(count);
  for (uint16_t& length : lengths) cursor.ReadWord(&length);
  std::string choices;
  for (uint16_t length : lengths) {
    choices += AsStd(NextPart(cursor, length));
    choices += '\n';
  }
  WriteTextItem(note, "fflkChoice", CKRVString(choices.c_str(), choices.size()));
}

const char* KeywordStyle(uint16_t flags, const ExtendedRecord& ext) {
  // The extended bits outrank the field's own style bits, and combobox outranks listbox. What is
  // neither checkbox nor radio falls to "DialogList".
  if (ext.flags1 & EXT1_COMBOBOX) return "Combobox";
  if (ext.flags1 & EXT1_LISTBOX) return "Listbox";
  const uint16_t ui = flags & FIELD_KEYWORD_UI;
  if (ui == FIELD_CHECKBOX) return "Checkbox";
  if (ui == FIELD_RADIO) return "RadioButton";
  return "DialogList";
}

void WriteKeywords(NOTEHANDLE note, const FieldRecord& field, uint16_t flags, const ExtendedRecord& ext,
                   FieldLists* lists) {
  // A lookup decides the type first. Otherwise the stored values tell: fewer than 2 bytes are
  // undefined, a first word of 0 marks a formula that starts right after it, and a nonzero first
  // word is the count of a choice list. The size test must precede the read of that word.
  if (ext.lookup != LOOKUP_NONE) {
    WriteText(note, "fflkType", LookupWord(ext.lookup));
  } else if (field.textValues.size() < sizeof(uint16_t)) {
    WriteTextItem(note, "fflkType", Message(MSG_QORD_UNDEFINED));
  } else if (ReadLittleWord(field.textValues.data()) == 0) {
    WriteText(note, "fflkType", "Formula");
    WriteFormulaItem(note, "fflkFormula", field.textValues.subspan(sizeof(uint16_t)), &lists->xref);
    lists->types.emplace_back("KWL_Formula");
  } else {
    WriteText(note, "fflkType", "Choice");
    WriteChoices(note, field.textValues);
  }
  if (ext.lookup == LOOKUP_VIEW) WriteTextItem(note, "fflkView", ext.ViewLookup());
  WriteText(note, "fflkStyle", KeywordStyle(flags, ext));
  // An extended record with clear border bits means "3D", while no record at all means "Standard";
  // 0x10000000 shifted by 28 gives entry 1.
  WriteText(note, "fflkStyle_1", ext.present ? kBorders[(ext.flags1 & EXT1_BORDER_MASK) >> 28] : "Standard");
  std::vector<CKRVString> options;
  if (ext.present) {
    ItemSetNumber(note, "fflkStyle_2", (ext.flags1 >> EXT1_COLUMNS_SHIFT) & EXT1_COLUMNS_MASK);
    AddBitKeywords(ext.flags1, kKeywordOptions1, &options);
    AddBitKeywords(ext.flags2, kKeywordOptions2, &options);
  }
  // Needs the whole mask, not just a part of it.
  if ((flags & FIELD_KEYWORD_UI) == FIELD_KEYWORD_UI) options.emplace_back("Allow_New");
  WriteTextListFromList(note, "fflkOptions", options);
}

void WriteNamesLookup(NOTEHANDLE note, const ExtendedRecord& ext) {
  WriteText(note, "fflnType", LookupWord(ext.lookup));
  if (!ext.present) return;
  std::vector<CKRVString> lookup;
  if (ext.flags1 & EXT1_ADDRESS_LOOKUP) lookup.emplace_back("Address_Lookup");
  if (ext.flags2 & EXT2_SHOW_IM) lookup.emplace_back("ShowIM");
  WriteTextListFromList(note, "fflnLookup", lookup);
  if (ext.lookup == LOOKUP_VIEW) WriteTextItem(note, "fflnView", ext.ViewLookup());
}

void WriteSeparators(NOTEHANDLE note, uint16_t delimiters) {
  std::vector<CKRVString> input;
  // Only the low five bits matter here. Delimiters of 0x2006 give Comma and Semicolon for input,
  // and 2 in the top four bits, so Comma for display.
  AddBitKeywords(delimiters, kInputSeparators, &input);
  WriteTextListFromList(note, "fflmMultiValue", input);
  const uint16_t display = delimiters >> DISPLAY_SEPARATOR_SHIFT;
  // The display number counts from 1; 0 and numbers above 5 have no entry and get the unknown
  // text.
  if (display >= 1 && display <= std::size(kDisplaySeparators))
    WriteText(note, "fflmMultiValue_1", kDisplaySeparators[display - 1]);
  else
    WriteTextItem(note, "fflmMultiValue_1", Message(MSG_QORD_UNKNOWN));
}

void WriteFormulas(NOTEHANDLE note, const FieldRecord& field, uint16_t flags, const CKRVString& script,
                   FieldLists* lists) {
  DeleteAll(note, kFormulaItems);
  if (WriteFormulaItem(note, "fflpDefault", field.defaultValue, &lists->xref)) lists->types.emplace_back("Default_Value");
  // Input translation and validation are read (their field names counted) but shown for
  // editable fields only.
  FieldCrossReference* xref = &lists->xref;
  if (flags & FIELD_EDITABLE) {
    if (WriteFormulaItem(note, "fflpTranslation", field.translation, xref)) lists->types.emplace_back("Input_Translation");
    if (WriteFormulaItem(note, "fflpValidation", field.validation, xref)) lists->types.emplace_back("Input_Validation");
  } else {
    for (const auto formula : {field.translation, field.validation})
      if (!formula.empty()) xref->ScanFormula(formula.data(), static_cast<uint16_t>(formula.size()));
  }
  if (!script.IsEmpty()) {
    CreateCodeCompoundText(note, "fflpScript", script, CODE_RIVOVSCRIPT);
    lists->types.emplace_back("Script");
  }
}

// The second extension: its display items, then the options it adds here.
void WriteSecondExtension(NOTEHANDLE note, const CKRVCDRecord& record, uint16_t dataType, const ExtendedRecord& ext,
                          FieldLists* lists) {
  const std::span<const uint8_t> bytes = RecordSpan(record);
  // Zero-filled, so a record shorter than FIELD_EXT2_LENGTH reads as zeros in its missing part.
  // The bytes beyond that length, none for such a record, go to the writer as the variable part.
  uint8_t fixed[FIELD_EXT2_LENGTH] = {};
  const size_t copied = std::min<size_t>(bytes.size(), FIELD_EXT2_LENGTH);
  std::copy_n(bytes.begin(), copied, fixed);
  WriteExtendedFieldProperties(note, {fixed, FIELD_EXT2_LENGTH}, bytes.subspan(copied), dataType, &lists->xref);
  if (dataType == TYPE_WORD_TIME || dataType == TYPE_WORD_TIME_LIST) {
    if (fixed[EXT2_DATE_TIME_FLAGS] & EXT2_SHOW_DATE_BIT) lists->options.emplace_back("Date");
    if (fixed[EXT2_DATE_TIME_FLAGS] & EXT2_SHOW_TIME_BIT) lists->options.emplace_back("Time");
  }
  if (ReadLittleWord(fixed + EXT2_INPUT_ENABLED)) lists->types.emplace_back("Input_Enabled");
  // Runs after WriteExtendedFieldProperties, so that the item survives only for rich-text-lite
  // fields.
  if (!(ext.flags2 & EXT2_RICH_TEXT_LITE)) DeleteItemAll(note, "fflpFirstDisplay");
}

void WriteEmbeddedControl(NOTEHANDLE note, const FieldParts& parts, const ExtendedRecord& ext) {
  RecordFixedPart control(RecordSpan(*parts.embeddedControl), 0, EMBEDDED_CONTROL_FIXED);
  DeleteItemAll(note, "fplaOptions");
  std::vector<CKRVString> options;
  if (control.Dword(CONTROL_MULTIPLE_AT) == CONTROL_MULTIPLE) options.emplace_back("Multiple");
  const uint32_t flags = control.Dword(CONTROL_FLAGS_AT);
  if (flags & CONTROL_POS_ASCENT) options.emplace_back("Pos_Ascent");
  WriteTextListFromList(note, "fplaOptions", options);
  const bool toWindow = flags & CONTROL_TO_WINDOW;
  // A width fitted to the window is stored in another word than a fixed one.
  uint32_t width = control.Word(toWindow ? CONTROL_WINDOW_WIDTH_AT : CONTROL_WIDTH_AT);
  uint32_t height = control.Word(CONTROL_HEIGHT_AT);
  const char* widthOption = toWindow ? "ToWindow" : "Fixed";
  if (ext.present) {
    WriteText(note, "fplaHeightOptions", ext.flags2 & EXT2_DYNAMIC_HEIGHT      ? "Dynamic"
                                         : ext.flags2 & EXT2_PROPORTIONAL_HEIGHT ? "Prop"
                                                                                 : "Fixed");
    // Looked at only along with a first extended record. A width in characters replaces the stored
    // one, and the height is then passed on as 0.
    if (parts.secondExtendedField) {
      RecordFixedPart second(RecordSpan(*parts.secondExtendedField), 0, FIELD_EXT2_LENGTH);
      if (second.Byte(EXT2_EC_FLAGS) & EXT2_WIDTH_IN_CHARACTERS) {
        widthOption = "Chars";
        width = second.Word(EXT2_CHARACTERS);
        height = 0;
      }
    }
  }
  WritePlacementProperties(note, width, height);
  WriteText(note, "fplaWidthOptions", widthOption);
}

// A data-flags record: the allowed content of a rich-text-lite field (the last word wins),
// or spell checking.
void WriteDataFlags(NOTEHANDLE note, const CKRVCDRecord& record, FieldLists* lists) {
  RecordFixedPart part(RecordSpan(record), 0, DATA_FLAGS_FIXED);
  const uint16_t element = part.Word(DATA_FLAGS_ELEMENT);
  if (!part.IsRead() || (element != ELEMENT_ALLOWED && element != ELEMENT_SPELLCHECK)) return;
  const uint8_t* word = nullptr;
  // Stops at the stored count or when fewer than 4 bytes are left, whichever comes first. Each
  // word of allowed content rewrites the item, while each spell-check word with its bit set adds
  // an option.
  for (uint16_t i = 0; i < part.Word(DATA_FLAGS_COUNT) && part.Cursor().Take(sizeof(uint32_t), &word); ++i) {
    const uint32_t flags = ReadLittleDword(word);
    if (element == ELEMENT_SPELLCHECK) {
      if (flags & SPELLCHECK_ON) lists->options.emplace_back("Spellcheck");
      continue;
    }
    std::vector<CKRVString> allowed;
    AddBitKeywords(flags, kAllowedContent, &allowed);
    WriteTextListFromList(note, "fflpAllowedTypes", allowed);
  }
}

void WriteHint(NOTEHANDLE note, const CKRVCDRecord& record) {
  RecordFixedPart part(RecordSpan(record), 0, HINT_FIXED);
  // A rich-text-light hint is not written as plain text, so "ffldHint" stays removed for it.
  if (!part.IsRead() || (part.Byte(FIELD_HINT_FLAGS) & FIELD_HINT_RICH_TEXT_LIGHT)) return;
  const std::span<const uint8_t> hint = NextPart(part.Cursor(), part.Word(FIELD_HINT_LENGTH));
  if (!hint.empty()) WriteTextItem(note, "ffldHint", AsText(hint));
}

void WriteDataSource(NOTEHANDLE note, const CKRVCDRecord& record, FieldLists* lists) {
  RecordFixedPart part(RecordSpan(record), 0, DATA_SOURCE_FIXED);
  if (!part.IsRead()) return;
  lists->options.emplace_back("External_Datasource");
  const uint8_t flags = part.Byte(DECS_FIELD_FLAGS);
  std::vector<CKRVString> options;
  options.emplace_back(flags & SOURCE_KEY ? "key" : "data");
  // Storing is noted only for data fields: flags 0x3 give "key" alone, 0x2 gives "data" and
  // "store_data", and 0 gives "data".
  if (!(flags & SOURCE_KEY) && (flags & SOURCE_STORE)) options.emplace_back("store_data");
  WriteTextListFromList(note, "ffldDSOptions", options);
  for (size_t i = 0; i < std::size(kSourceNames); ++i) {
    // Length word i lies 2 * i bytes after the first, while the names follow the fixed part in the
    // same order. Each is taken in turn, so an empty one is skipped without losing the place.
    const auto name = NextPart(part.Cursor(), part.Word(static_cast<uint16_t>(DECS_FIELD_LENGTHS + 2 * i)));
    if (!name.empty()) WriteTextItem(note, kSourceNames[i], AsText(name));
  }
}

// The records after the field's events that belong to it; the cursor is left on the last.
void WriteTrailingRecords(NOTEHANDLE note, const FieldParts& parts, const CKRVString& name, FieldLists* lists) {
  // Comes before the cursor test, so old values go even when there are no records to walk.
  DeleteAll(note, kTrailingItems);
  if (!parts.body || !parts.cursor || *parts.cursor == parts.body->GetRecords().end()) return;
  CompositeRecordList& records = parts.body->GetRecords();
  // The cursor stands on a record already dealt with, so the walk starts one further. `next` runs
  // ahead and the cursor follows only once a kind is recognised, so the first foreign record is
  // left for the caller's walk.
  for (auto next = std::next(*parts.cursor); next != records.end(); ++next) {
    const CKRVCDRecord& record = **next;
    switch (record.GetKind()) {
      case CD_KIND_ID_NAME: WriteHtmlAttributes(RecordSpan(record), note, name.GetText()); break;
      case CD_KIND_FIELD_HINT: WriteHint(note, record); break;
      case CD_KIND_DATA_FLAGS: WriteDataFlags(note, record, lists); break;
      case CD_KIND_DATA_SOURCE: WriteDataSource(note, record, lists); break;
      default: return;
    }
    *parts.cursor = next;
  }
}

void WriteLayoutField(NOTEHANDLE note, std::span<const uint8_t> layout, FieldLists* lists) {
  // No layout bytes means no layout items; earlier ones were already removed with
  // kConditionalItems.
  if (layout.empty()) return;
  lists->options.emplace_back("Layout");
  WriteText(note, "flopType", "FIELD");
  // The flags need 26 bytes; a shorter layout counts as having none, and one of 2 bytes or less
  // gets no position either.
  const uint32_t flags = layout.size() >= kLayoutFlagsAt + 4 ? ReadLittleDword(layout.data() + kLayoutFlagsAt) : 0;
  if (layout.size() > kLayoutPositionAt) WriteLayerPosition(note, layout.subspan(kLayoutPositionAt), flags);
  std::vector<CKRVString> options;
  AddBitKeywords(flags & 0xFF, kLayoutOptions, &options);
  WriteTextListFromList(note, "ffldLayoutFieldOptions", options);
}

// A shared-field reference: the shared field's own records in place of the field's, and
// where the shared field lives.
void ReadSharedField(AnalysisRunContext* context, NOTEHANDLE note, const CKRVString& name, const FieldParts& parts,
                     FieldParts* shared, std::unique_ptr<CKRVItemComposite>* body, FieldLists* lists) {
  lists->options.emplace_back("Shared_Ref");
  // Seeded from the field's own records and copied back only when the read succeeds. With no
  // context or after a failed read, the field is therefore described from its own records.
  BodyFieldRecords records{shared->field, shared->extendedField, shared->secondExtendedField,
                           shared->embeddedControl};
  if (context && ReadBodyRecords(body, context, name.GetText(), &records) == 0) {
    shared->field = records.field;
    shared->extendedField = records.extendedField;
    shared->secondExtendedField = records.secondExtendedField;
    shared->embeddedControl = records.embeddedControl;
  }
  // Without a link the shared field is taken to be in the same database.
  if (!parts.sharedFieldLink) {
    WriteText(note, "ffldSFDatabase", "Current");
    return;
  }
  WriteLinkProperties(note, "ffldSF", *parts.sharedFieldLink, nullptr);
  // Must follow WriteLinkProperties, which works under the same prefix "ffldSF"; if deleted
  // earlier, they could come back.
  for (const char* item : {"ffldSFType", "ffldSFClass", "ffldSFValue"}) DeleteItemAll(note, item);
}

}  // namespace

// Fills the note but does not save it; Analyze does that. The order matters: shared records are
// swapped in before the main record is decoded, conditional items are removed before the blocks
// that write them, and the events are read before the trailing records, since both work with the
// same cursor. The option and type words collected on the way are written near the end.
KRVSTATUS WriteFieldProperties(AnalysisRunContext* context, NOTEHANDLE note, const FieldParts& given) {
  FieldLists lists;
  FieldParts parts = given;
  // Owns the records that `parts` points to after a shared read, so it must live until the end of
  // the function.
  std::unique_ptr<CKRVItemComposite> sharedBody;
  WriteText(note, QORD_ITEM_FORM, kFieldCode);
  ItemSetNumber(note, QORD_ITEM_ICON, kFieldIcon);
  WriteText(note, "fobjType", kFieldObjectType);
  // The record in the body itself. For a shared reference it supplies the name to look up and the
  // font; type, flags, formulas and formats come from the shared field's record once that is read.
  const FieldRecord own(*given.field);
  const CKRVFontList noFonts;
  WriteFontProperties(note, "ffld", own.fontId, given.fonts ? *given.fonts : noFonts);
  // A field that was a reference in an earlier run may no longer be one, so the link items go
  // before the test.
  DeleteLinkTargetItems(note, "ffldSF");
  if (own.flags & FIELD_SHARED_REF) ReadSharedField(context, note, AsText(own.name), given, &parts, &sharedBody, &lists);

  // Built only now, because ReadSharedField may have changed what `parts` points to.
  const FieldRecord field(*parts.field);
  const ExtendedRecord ext(parts.extendedField);
  uint16_t flags = field.flags;
  // Flags without FIELD_NEW_FLAGS keep only the bits in FIELD_OLD_FLAGS_KEPT, and the marker is
  // added. Code below must use `flags`, not `field.flags`, to see the adjusted value.
  if (!(flags & FIELD_NEW_FLAGS)) flags = (flags & FIELD_OLD_FLAGS_KEPT) | FIELD_NEW_FLAGS;
  const CKRVString name = AsText(field.name);
  WriteTextItem(note, "fobjName", name);
  WriteTextItem(note, "fldName", name);
  WriteTextItem(note, "ffldHelp", AsText(field.description));

  bool names = false;
  WriteTextItem(note, "ffldType", TypeWord(field.dataType, flags, ext, &names));
  if (field.dataType == TYPE_WORD_NUMBER_LIST || field.dataType == TYPE_WORD_TIME_LIST ||
      field.dataType == TYPE_WORD_TEXT_LIST)
    lists.options.emplace_back("MultiValue");
  WriteText(note, "ffldType_1", FieldKindWord(flags));
  WriteExtendedOptions(note, ext, field.dataType, &lists);

  std::vector<CKRVString> security;
  AddBitKeywords(flags, kSecurity, &security);
  WriteTextListFromList(note, "ffldSecurity", security);
  // The tab item is removed, not set to 0, so a field without tabbing differs from one with
  // position 0.
  if (flags & FIELD_NO_TAB)
    DeleteItemAll(note, "ffldTab");
  else
    ItemSetNumber(note, "ffldTab", field.tabOrder);

  // The note may be one written by an earlier analysis. The helpers below write these items only
  // under their conditions, so the removal has to come before the first of them; placed later it
  // would delete fresh values.
  DeleteAll(note, kConditionalItems);
  DeleteAll(note, kHtmlItems);
  if (flags & FIELD_KEYWORDS) WriteKeywords(note, field, flags, ext, &lists);
  if (field.dataType == TYPE_WORD_NUMBER || field.dataType == TYPE_WORD_NUMBER_LIST)
    DecodeNumberFormat(note, "ffln", field.numberFormat);
  if (field.dataType == TYPE_WORD_TIME || field.dataType == TYPE_WORD_TIME_LIST)
    DecodeTimeFormat(note, "fflt", field.timeFormat);
  if (names) WriteNamesLookup(note, ext);
  WriteSeparators(note, field.delimiters);
  // The script is the one collected with the body's own field, as a shared read does not replace
  // it.
  WriteFormulas(note, field, flags, parts.script, &lists);
  if (parts.secondExtendedField) WriteSecondExtension(note, *parts.secondExtendedField, field.dataType, ext, &lists);
  if (parts.embeddedControl) WriteEmbeddedControl(note, parts, ext);

  DeleteAll(note, kHtmlItems);
  DeleteEventItems(note);
  // Works on the body that holds the field, not on the shared field's. WriteTrailingRecords then
  // goes on from wherever the cursor stands after the events.
  if (parts.body && parts.cursor && *parts.cursor != parts.body->GetRecords().end())
    WriteEventProperties(note, parts.body->GetRecords(), parts.cursor, &lists.xref, nullptr);
  WriteTrailingRecords(note, parts, name, &lists);
  WriteLayoutField(note, parts.layoutField, &lists);

  // Written this late because helpers down to WriteLayoutField still add words.
  WriteTextListFromList(note, "ffldOptions", lists.options);
  WriteTextListFromList(note, "fflpType", lists.types);
  WriteFieldCrossReference(lists.xref, note);
  return 0;
}

// A node that already has a note ID rewrites that note; otherwise a new one is created. The key
// and name items come from the field's record in the body, so a shared reference is listed under
// its own name.
KRVSTATUS CQORDField::Analyze(int32_t sequence, const FieldParts& parts, ORIGINATORID* originator) {
  const DBHANDLE db = GetContext()->analysisDb;
  NOTEHANDLE note = NULLHANDLE;
  KRVSTATUS status = GetNoteId() ? NoteOpenById(db, GetNoteId(), 0, &note) : NoteCreate(db, &note);
  if (status != 0) {
    ReportNoteOpenError(status, db);
    // The added bit lets callers tell that the error has been reported already.
    return status | STATUS_REPORTED_BIT;
  }
  const CKRVString name = AsText(FieldRecord(*parts.field).name);
  SetKey(name.GetText());
  WriteTextItem(note, QORD_ITEM_KEY, name);
  WriteText(note, QORD_ITEM_FORM, kFieldCode);
  ItemSetNumber(note, QORD_ITEM_TYPE, kFieldType);
  WriteTextItem(note, QORD_ITEM_NAME, name);
  ItemSetNumber(note, QORD_ITEM_SORT, sequence);
  // The sort item counts from 0 and "ffldOrder" from 1: sequence 4 gives 4 and 5.
  ItemSetNumber(note, "ffldOrder", sequence + 1);
  WriteFieldProperties(GetContext(), note, parts);
  WriteHeaderFields(note, false);
  WriteParentRef(note, 0);
  WriteHideWhenProperties(note, parts.paragraph, parts.hideFormula);
  status = SaveNodeDocument(this, note, kSaveFlags, originator);
  // A failed save leaves the node without its seen mark and without script chunks.
  if (status == 0) {
    SetSeen();
    AddScriptChunks(parts.script, nullptr, true);
  }
  // Reached whether or not the save succeeded, so the note is closed on both paths.
  NoteClose(note);
  return status;
}
