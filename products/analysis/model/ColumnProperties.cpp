// The column property writer: flags become option, sort and header words in fixed order,
// the column format 2 adds fonts, colours, the hide formula and the twistie, the extensions
// add the R5 formats, and the title or formula names the column.
#include "model/ColumnProperties.h"

#include <string>
#include <strings.h>
#include <vector>

#include "core/design/DesignElementKind.h"
#include "core/handles/INAPHandle.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/items/LittleEndianWords.h"
#include "items/NameListItem.h"
#include "items/PartDisplayName.h"
#include "model/ColumnExtensionItems.h"
#include "model/QORDNode.h"
#include "model/QordMessageIds.h"
#include "render/code/CodeRichText.h"
#include "render/code/FormulaText.h"
#include "richtext/records/CDRecord.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "writers/ColourProperty.h"
#include "writers/FontProperties.h"
#include "writers/FormatDecoders.h"
#include "writers/KeywordTables.h"
#include "writers/LinkProperties.h"
#include "xref/FieldCrossReference.h"

namespace {

// The column format's fields (memory form) and its first and second flags (F1, F2), as the
// platform stores them.
enum : uint16_t {
  COLUMN_FLAGS1 = 2, COLUMN_CONSTANT_LENGTH = 10, COLUMN_WIDTH = 12, COLUMN_FONT = 14, COLUMN_FLAGS2 = 18,
  COLUMN_NUMBER_FORMAT = 20, COLUMN_TIME_FORMAT = 24, COLUMN_LIST_SEPARATOR = 30,
};
enum : uint16_t {
  // F1_HEADER_SORTS is the union of the three resort bits, 0x0100, 0x0200 and 0x0800, so a test
  // against it asks whether a header click does anything at all. F2_TOTALS and the alignment masks
  // select small numbers left in place, not independent bits.
  F1_SORTED = 0x0001, F1_CATEGORY = 0x0002, F1_DESCENDING = 0x0004, F1_HIDDEN = 0x0008,
  F1_RESORT_ASCENDING = 0x0100, F1_RESORT_DESCENDING = 0x0200, F1_RESORT_TO_VIEW = 0x0800,
  F1_HEADER_SORTS = 0x0B00, F1_SECOND_RESORT = 0x1000, F1_SECOND_DESCENDING = 0x2000,
  F2_ALIGNMENT = 0x0003, F2_TITLE_ALIGNMENT = 0x00C0, F2_TOTALS = 0x003C, F2_PERMUTE = 0x0100,
};
// The column format 2's fields and flags (G).
enum : uint16_t {
  FORMAT2_TITLE_FONT = 2, FORMAT2_VIEW_UNID = 6, FORMAT2_SECOND_COLUMN = 22, FORMAT2_HIDE_OPTIONS = 32,
  FORMAT2_COLOUR = 34, FORMAT2_TITLE_COLOUR = 40,
};
enum : uint16_t { G_HIDE_FORMULA = 0x0008, G_HIDE_IN_R5 = 0x0400 };
// Extension fields: the R5 date/time extension's unused bit, the names and sixth extensions'
// flag bytes.
enum : uint16_t { EXT_DATETIME_FLAGS2 = 7, EXT_FLAGS = 4 };
enum : uint8_t {
  DATETIME_UNUSED = 0x01, EXT6_AVAILABLE_WIDTH = 0x04, EXT6_ON_DEMAND = 0x08,
};
enum : uint16_t {
  // Compared with the little-endian word that opens an extension record. None is 0, the value
  // Signature gives for a record too short to hold one.
  SIGNATURE_DATETIME = 0x4358, SIGNATURE_NUMBER = 0x4359, SIGNATURE_NAMES = 0x4360, SIGNATURE_EXT6 = 0x4361,
};
// The twistie image reference's fixed part.
constexpr uint16_t kTwistieReferenceBytes = 26;

// Kept apart from kF1LateOptions because the word "Resizable", which comes from a cleared bit, has
// to be listed between the two groups.
constexpr BitKeyword kF1Options[] = {{0x0008, "Hidden"}, {0x0010, "Response"}, {0x0040, "Icon"}};
constexpr BitKeyword kF1LateOptions[] = {{0x0400, "Twistie"}};
constexpr BitKeyword kNamesLookups[] = {{0x01, "IsName"}, {0x02, "ShowIM"}};
constexpr BitKeyword kHideOptions[] = {{0x01, "Normal"},   {0x02, "TwoDays"},  {0x04, "OneWeek"},
                                       {0x08, "TwoWeeks"}, {0x10, "OneMonth"}, {0x20, "OneYear"},
                                       {0x40, "OneDay"},   {0x80, "WorkWeek"}};
struct ValueWord {
  uint16_t value;
  const char* word;
};
// The top four bits form one number, so these entries are matched whole: 0x3000 is "Semicolon",
// not "Space" together with "Comma".
constexpr ValueWord kSeparators[] = {{0x1000, "Space"},   {0x2000, "Comma"},     {0x3000, "Semicolon"},
                                     {0x4000, "Newline"}, {0x5000, "Blankline"}};
// The values stay at their place within F2_TOTALS and are not shifted down. They are matched
// whole, so 0x0C is "PerDoc" and not "Total" plus "AvgCat".
constexpr ValueWord kTotals[] = {{0x00, "None"},   {0x04, "Total"},  {0x08, "AvgCat"},
                                 {0x0C, "PerDoc"}, {0x10, "PerCat"}, {0x14, "AvgDoc"}};

typedef std::vector<CKRVString> Words;

// Gives the first entry that equals the already masked value. `otherwise` comes back untouched and
// may be null, which the totals step uses to write no item.
const char* WordOf(std::span<const ValueWord> table, uint16_t value, const char* otherwise) {
  for (const ValueWord& entry : table)
    if (entry.value == value) return entry.word;
  return otherwise;
}

// Callers pass a masked flag word, and any non-zero result counts as true. With a mask of several
// bits, one set bit is therefore enough to add the word.
void AddIf(bool condition, const char* word, Words* words) {
  if (condition) words->emplace_back(word);
}

std::string Item(const char* prefix, const char* name) { return std::string(prefix) + name; }

// The length is passed along because the spans point into records and need not end in a zero byte.
CKRVString Text(std::span<const uint8_t> bytes) {
  return CKRVString(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The title, or else the formula's text, in the column's numbered name.
CKRVString KeyOf(int32_t column, const CKRVString& title, const CKRVString& formulaText) {
  return PartDisplayName(MSG_QORD_COLUMN_LABELLED, MSG_QORD_COLUMN, column, title.IsEmpty() ? formulaText : title);
}

// An absent or one-byte record yields 0, which matches no signature, so callers need no separate
// check for a missing extension.
uint16_t Signature(const ColumnExtension& extension) {
  return extension.record.size() >= 2 ? ReadLittleWord(extension.record.data()) : 0;
}
// A byte past the record's end reads as 0, so a truncated extension behaves as if its flags were
// clear. For the date/time extension that means it still counts as in use.
uint8_t FlagByte(const ColumnExtension& extension, uint16_t offset) {
  return offset < extension.record.size() ? extension.record[offset] : 0;
}

// What one call works on: the parts, the flags and the lists the steps fill.
struct ColumnWriter {
  // Reads both flag words at once, so parts.format must not be null. `parts` is kept by reference
  // and has to outlive the writer.
  ColumnWriter(NOTEHANDLE note, CQORDNode* node, const char* prefix, const ViewColumnParts& parts)
      : note(note), node(node), prefix(prefix), parts(parts), f1(ReadLittleWord(parts.format + COLUMN_FLAGS1)),
        f2(ReadLittleWord(parts.format + COLUMN_FLAGS2)) {}

  NOTEHANDLE note;
  CQORDNode* node;
  const char* prefix;
  const ViewColumnParts& parts;
  uint16_t f1;
  uint16_t f2;
  uint16_t g = 0;
  // The steps append to these two lists in the order the words must appear, and the lists are
  // written only after their last contributor: the sorts after the on-demand test, the options
  // after the format types.
  Words options;
  Words sorts;
  // Gathers the fields read by the hide formula, the twistie reference and the column formula. It
  // is written once, after all of them have run.
  FieldCrossReference xref;

  const uint8_t* Format() const { return parts.format; }
  bool Shared() const { return strcasecmp(prefix, SHARED_COLUMN_PREFIX) == 0; }
  void WriteWords(const char* name, const Words& words) const { WriteTextListFromList(note, name, words); }
  void WriteWord(const char* name, const char* word) const { WriteTextItem(note, name, CKRVString(word)); }

  // The steps share the flags and lists above, so their order matters. WriteResortView,
  // WriteHideFormula and WriteTwistie are run by WriteFormat2, and the first of them reads format2
  // without a null check.
  void WriteIdentity(int32_t column);
  void CollectOptionsAndSorts();
  void WriteHeader();
  void WriteFormat2();
  void WriteResortView();
  void WriteHideFormula();
  void WriteTwistie();
  void WriteFormula(CKRVString* formulaText);
  void WriteFormatTypes();
};

void ColumnWriter::WriteIdentity(int32_t column) {
  WriteTextItem(note, Item(prefix, "Name").c_str(), Text(parts.itemName));
  WriteTextItem(note, Item(prefix, Shared() ? "ColTitle" : "Title").c_str(), Text(parts.title));
  // Columns count from 0 in the code and from 1 in the document, so column 0 is written as
  // position 1.
  ItemSetNumber(note, Item(prefix, "Position").c_str(), column + 1);
  ItemSetNumber(note, Item(prefix, "Size").c_str(), ReadLittleWord(Format() + COLUMN_WIDTH));
}

void ColumnWriter::CollectOptionsAndSorts() {
  AddBitKeywords(f1, kF1Options, &options);
  // This flag is stored the other way round: a set 0x0080 bit means the column is not resizable.
  AddIf(!(f1 & 0x0080), "Resizable", &options);
  AddBitKeywords(f1, kF1LateOptions, &options);
  AddIf(ReadLittleWord(Format() + COLUMN_CONSTANT_LENGTH) != 0, "Constant", &options);
  AddIf(f1 & 0x0020, "Hide_Detail", &options);
  AddIf(f2 & 0x2000, "As_Links", &options);

  // The direction bit counts only on a sorted column. Flags of 0x0004 alone give "None", while
  // 0x0005 gives "Descending".
  if (!(f1 & F1_SORTED)) sorts.emplace_back("None");
  else sorts.emplace_back(f1 & F1_DESCENDING ? "Descending" : "Ascending");
  sorts.emplace_back(f1 & F1_CATEGORY ? "Categorized" : "Standard");
  AddIf(f1 & F1_HEADER_SORTS, "Header", &sorts);
  AddIf(f1 & F1_SECOND_RESORT, "Secondary", &sorts);
  AddIf(f2 & F2_PERMUTE, "Permute", &sorts);
}

void ColumnWriter::WriteHeader() {
  Words header;
  // The two directions collapse into one word only if both bits are set: 0x0300 gives "Both",
  // 0x0100 gives "Ascending". "View" is added independently of them.
  if ((f1 & (F1_RESORT_ASCENDING | F1_RESORT_DESCENDING)) == (F1_RESORT_ASCENDING | F1_RESORT_DESCENDING)) {
    header.emplace_back("Both");
  } else {
    AddIf(f1 & F1_RESORT_ASCENDING, "Ascending", &header);
    AddIf(f1 & F1_RESORT_DESCENDING, "Descending", &header);
  }
  AddIf(f1 & F1_RESORT_TO_VIEW, "View", &header);
  WriteNameListItem(note, "fcolHeader", header);
  if (f1 & F1_SECOND_RESORT) WriteWord("fcolSort_1", f1 & F1_SECOND_DESCENDING ? "Descending" : "Ascending");
  // Stands in when the view has no font table, since the property writer takes the list by
  // reference.
  const CKRVFontList noFonts;
  WriteFontProperties(note, "fccf", ReadLittleDword(Format() + COLUMN_FONT), parts.fonts ? *parts.fonts : noFonts);
}

// The view a header click opens, by its title when it still exists in the analysed database.
void ColumnWriter::WriteResortView() {
  UNID unid;
  // Copied byte by byte because the id lies inside a raw byte buffer that carries no promise of
  // alignment for a UNID.
  std::memcpy(&unid, parts.format2 + FORMAT2_VIEW_UNID, sizeof unid);
  CINAPNoteHandle view;
  NOTEID id = 0;
  if (NoteIdByUnid(node->GetContext()->sourceDb, &unid, 0, &id, &view.handle) == 0) {
    // The wrapper takes ownership only after the lookup has succeeded and filled its handle.
    view.owns = true;
    CKRVString title;
    GetDesignElementTitle(view.handle, 0, &title);
    WriteTextItem(note, "fcolView", title);
  }
  // The id is written whether or not the view was found, so a link to a deleted view still shows
  // its target. In that case there is no "fcolView" item.
  CKRVString text;
  FormatUnid(text, unid);
  WriteTextItem(note, "fcolViewUNID", text);
}

void ColumnWriter::WriteHideFormula() {
  if (parts.hideFormula.empty()) return;
  const uint16_t length = static_cast<uint16_t>(parts.hideFormula.size());
  xref.ScanFormula(parts.hideFormula.data(), length);
  CKRVString text;
  DecompileFormula(parts.hideFormula.data(), length, &text);
  CreateCodeCompoundText(note, Item(prefix, "HideFormula").c_str(), text, CODE_FORMULA);
}

void ColumnWriter::WriteTwistie() {
  // A reference shorter than its fixed part is passed over, which leaves "fHasTwistiesImage" at
  // the 0 written before this step. The check also guards the signature read below.
  if (parts.twistie.size() < kTwistieReferenceBytes) return;
  const CKRVCDRecord reference(static_cast<int16_t>(ReadLittleWord(parts.twistie.data())), parts.twistie.data(),
                               static_cast<uint16_t>(parts.twistie.size()));
  WriteImageResourceReference(node, note, "fcolTwistiesImage", reference, &xref);
  ItemSetNumber(note, "fHasTwistiesImage", 1);
}

void ColumnWriter::WriteFormat2() {
  const uint8_t* format2 = parts.format2;
  g = ReadLittleWord(format2 + VIEW_FORMAT2_FLAGS_OFFSET);
  AddIf(g & 0x0001, "FlatInV5", &sorts);
  AddIf(g & 0x0002, "Case", &sorts);
  // These two bits become words only for a shared column's own document. For a view's columns they
  // are ignored.
  if (Shared()) {
    AddIf(g & 0x2000, "SharedColumn", &options);
    AddIf(g & 0x4000, "FormulaOnly", &options);
  }
  AddIf(g & 0x0004, "Accent", &sorts);
  AddIf(g & 0x0100, "Editable", &options);
  // The user-defined bit counts only beneath the colour bit: 0x0220 adds both words, 0x0200 alone
  // adds none.
  if (g & 0x0020) {
    options.emplace_back("Color");
    AddIf(g & 0x0200, "UserDefined_Color", &options);
  }
  // A column that is hidden outright gets neither word. Otherwise "Hide_Formula" also needs
  // formula bytes to be present, while "Hide_InR5" depends on its flag alone. WriteHideFormula
  // below goes by the bytes and not by these flags.
  if (!(f1 & F1_HIDDEN) && (g & G_HIDE_FORMULA)) {
    AddIf(!parts.hideFormula.empty(), "Hide_Formula", &options);
    AddIf(g & G_HIDE_IN_R5, "Hide_InR5", &options);
  }
  AddIf(g & 0x1000, "Hide_Title", &options);
  AddIf(g & 0x8000, "Vertical", &options);
  if (f1 & F1_RESORT_TO_VIEW) WriteResortView();
  // The stored column index counts from 0, so a stored 2 is written as 3, in line with the
  // position item.
  if (f1 & F1_SECOND_RESORT)
    ItemSetNumber(note, "fcolSecondary", ReadLittleWord(format2 + FORMAT2_SECOND_COLUMN) + 1);
  const CKRVFontList noFonts;
  WriteFontProperties(note, "fctt", ReadLittleDword(format2 + FORMAT2_TITLE_FONT), parts.fonts ? *parts.fonts : noFonts);
  WriteHideFormula();
  WriteTwistie();
  Words hideOptions;
  // The bits combine freely: a byte of 0x41 selects "Normal" and "OneDay".
  AddBitKeywords(format2[FORMAT2_HIDE_OPTIONS], kHideOptions, &hideOptions);
  WriteNameListItem(note, Item(prefix, "CustomHideOptions").c_str(), hideOptions);
  WriteColourProperty(note, "fccfColorRGB", {format2 + FORMAT2_COLOUR, COLOUR_VALUE_BYTES});
  WriteColourProperty(note, "fcttColorRGB", {format2 + FORMAT2_TITLE_COLOUR, COLOUR_VALUE_BYTES});
}

// The formula's text, or the item name of a field column, which the column then reads.
void ColumnWriter::WriteFormula(CKRVString* formulaText) {
  const uint16_t length = static_cast<uint16_t>(parts.formula.size());
  if (length > 1) xref.ScanFormula(parts.formula.data(), length);
  DecompileFormula(parts.formula.data(), length, formulaText);
  const std::string formulaItem = Item(prefix, "Formula");
  if (!formulaText->IsEmpty()) {
    CreateCodeCompoundText(note, formulaItem.c_str(), *formulaText, CODE_FORMULA);
    WriteWord(Item(prefix, "Type").c_str(), "Formula");
    return;
  }
  // For a field column the item name takes the formula's place, and it is added to the cross
  // reference by hand because no formula names it. `formulaText` stays empty, so the column's key
  // does not fall back on the item name.
  const CKRVString itemName = Text(parts.itemName);
  CreateCodeCompoundText(note, formulaItem.c_str(), itemName, CODE_FORMULA);
  WriteWord(Item(prefix, "Type").c_str(), "Field");
  xref.AddFieldName(itemName);
}

void ColumnWriter::WriteFormatTypes() {
  Words types;
  const ColumnExtension& dateTime = parts.dateTime;
  // The older packed time format is used when the extension is missing or marked unused. "fTFMT"
  // records the choice, 1 for the packed format and 0 for the extension.
  if (Signature(dateTime) != SIGNATURE_DATETIME || (FlagByte(dateTime, EXT_DATETIME_FLAGS2) & DATETIME_UNUSED)) {
    types.emplace_back("DateTime");
    DecodeTimeFormat(note, "fflt", ReadLittleDword(Format() + COLUMN_TIME_FORMAT));
    ItemSetNumber(note, "fTFMT", 1);
  } else {
    types.emplace_back("DateTimeR5");
    WriteDateTimeExtension(note, dateTime);
    ItemSetNumber(note, "fTFMT", 0);
  }
  types.emplace_back("Number");
  const uint32_t numberFormat = ReadLittleDword(Format() + COLUMN_NUMBER_FORMAT);
  if (Signature(parts.number) == SIGNATURE_NUMBER) WriteNumberExtension(note, parts.number, numberFormat);
  else DecodeNumberFormat(note, "ffln", numberFormat);
  if (Signature(parts.names) == SIGNATURE_NAMES) {
    types.emplace_back("Name");
    Words lookups;
    AddBitKeywords(FlagByte(parts.names, EXT_FLAGS), kNamesLookups, &lookups);
    if (!lookups.empty()) WriteWords("fflnLookup", lookups);
    // The count is tested first because only the texts below it are filled by the reader.
    if (parts.names.data.textCount > 0 && !parts.names.data.texts[0].empty())
      WriteTextItem(note, "fflnColName", Text(parts.names.data.texts[0]));
  }
  WriteWords(Item(prefix, "FormatType").c_str(), types);
}

}  // namespace

// Runs the steps in a fixed order: items that may be left out are deleted first, then the steps
// fill the shared lists, and each list is written after its last addition.
KRVSTATUS WriteColumnProperties(NOTEHANDLE note, CQORDNode* node, const char* prefix, int32_t column,
                                const ViewColumnParts& parts, CKRVString* key) {
  ColumnWriter writer(note, node, prefix, parts);
  writer.WriteIdentity(column);
  writer.CollectOptionsAndSorts();
  writer.WriteHeader();
  // The note may be a reopened document, and these items are written only under conditions.
  // Without the deletes, values from an earlier analysis would remain. They must come before
  // WriteFormat2, which writes them anew.
  for (const char* name : {"fcolView", "fcolSecondary", "fccfColorRGB", "fcttColorRGB"}) DeleteItemAll(note, name);
  for (const char* name : {"HideFormula", "CustomHideOptions"}) DeleteItemAll(note, Item(prefix, name).c_str());
  // The default has to be written before WriteFormat2, because WriteTwistie raises it to 1 when
  // there is an image.
  ItemSetNumber(note, "fHasTwistiesImage", 0);
  if (parts.format2) writer.WriteFormat2();

  if (Signature(parts.extension6) == SIGNATURE_EXT6 && (FlagByte(parts.extension6, EXT_FLAGS) & EXT6_ON_DEMAND))
    writer.sorts.emplace_back("CollOnDemand");
  writer.WriteWords("fcolSort", writer.sorts);
  // Both alignments fall back to "Left" for 0 and also for the unlisted value with both bits set.
  writer.WriteWord("fccfAlignment", WordOf({{{1, "Right"}, {2, "Center"}}}, writer.f2 & F2_ALIGNMENT, "Left"));
  writer.WriteWord("fcttAlignment",
                   WordOf({{{0x40, "Right"}, {0x80, "Center"}}}, writer.f2 & F2_TITLE_ALIGNMENT, "Left"));
  // Only the top four bits hold the separator, so 0x2001 still gives "Comma".
  writer.WriteWord(Item(prefix, "MultiValue").c_str(),
                   WordOf(kSeparators, ReadLittleWord(parts.format + COLUMN_LIST_SEPARATOR) & 0xF000, "None"));

  CKRVString formulaText;
  writer.WriteFormula(&formulaText);
  DeleteItemAll(note, Item(prefix, "Total").c_str());
  // An unlisted value such as 0x18 gives null and leaves the item deleted, whereas 0 writes the
  // word "None".
  if (const char* total = WordOf(kTotals, writer.f2 & F2_TOTALS, nullptr)) writer.WriteWord(Item(prefix, "Total").c_str(), total);
  writer.WriteFormatTypes();
  if (Signature(parts.extension6) == SIGNATURE_EXT6) {
    AddIf(FlagByte(parts.extension6, EXT_FLAGS) & EXT6_AVAILABLE_WIDTH, "ExtAvailWindowWidth", &writer.options);
    WriteColumnExtension6(note, parts.extension6);
  }
  writer.WriteWords(Item(prefix, "Options").c_str(), writer.options);

  if (key) *key = KeyOf(column, Text(parts.title), formulaText);
  WriteFieldCrossReference(writer.xref, note);
  return 0;
}

// Uses the same KeyOf and the same inputs as WriteColumnProperties, so both give a column the same
// key. It reads only the title and the formula, so the format pointers may be null here.
CKRVString ColumnDisplayKey(int32_t column, const ViewColumnParts& parts) {
  CKRVString formulaText;
  DecompileFormula(parts.formula.data(), static_cast<uint16_t>(parts.formula.size()), &formulaText);
  return KeyOf(column, Text(parts.title), formulaText);
}
