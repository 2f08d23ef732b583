// The field analyzer on the records of forms and shared fields saved through the platform:
// data type and kind, keywords, names lookups, separators, formulas, the second extension's
// display items, trailing records, a field analysed again, and records cut short.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "WriterNote.h"
#include "core/items/ItemText.h"
#include "design/notesets/NoteSet.h"
#include "model/FieldParts.h"
#include "richtext/records/CDField.h"
#include "richtext/records/FieldExtensionLayout.h"
#include "rivov/ods.h"

namespace qord_test {
namespace {

// Signatures of the records around a field.
enum : uint16_t {
  SIG_EXTENDED = 0xFFB0,
  SIG_SECOND_EXTENDED = 0xFFFE,
  SIG_CONTROL = 0xFFF7,
  SIG_HINT = 0xFFE9,
  SIG_DATA_SOURCE = 0xFF6D,
  // Stands for a record that does not belong to a field. Tests put it behind the trailing records
  // to see where the analyzer stops.
  SIG_TEXT = 0xFF85,
};
// This signature is a single byte, so its records are built with ByteRecord, while the word
// signatures above go through WordRecord.
constexpr uint8_t SIG_DATA_FLAGS = 0x62;

// The defaults describe a usable text field named "Status", so a case names just what differs.
// Designated initializers must follow the order of these members.
struct FieldSpec {
  uint16_t flags = 0x0080;
  uint16_t type = 1280;
  uint16_t delimiters = 0;
  std::string defaultValue{}, translation{}, validation{};
  std::string name = "Status";
  std::string description{};
  std::string textValues{};
};

// A field record written through the platform's structure writer, its parts after it.
std::string FieldBytes(const FieldSpec& spec) {
  ODS_FIELD_RECORD field{};
  // The parts carry no marks of their own and are told apart purely by the lengths stored below.
  // Their order here therefore has to match the order in which the analyzer takes them.
  const std::string parts = spec.defaultValue + spec.translation + spec.validation + spec.name + spec.description +
                            spec.textValues;
  field.Header.Signature = SIG_FIELD;
  // The length uses OdsLength and not sizeof, because the stored form of a platform structure may
  // be packed differently from the one in memory. Fixed part and parts together must fit 16 bits.
  field.Header.Length = static_cast<uint16_t>(OdsLength(ODS_FIELD) + parts.size());
  field.Flags = spec.flags;
  field.DataType = spec.type;
  field.ListDelimiter = spec.delimiters;
  field.TabOrder = 3;
  field.DefaultValueLength = static_cast<uint16_t>(spec.defaultValue.size());
  field.InputTranslationLength = static_cast<uint16_t>(spec.translation.size());
  field.InputValidationLength = static_cast<uint16_t>(spec.validation.size());
  field.NameLength = static_cast<uint16_t>(spec.name.size());
  field.DescriptionLength = static_cast<uint16_t>(spec.description.size());
  field.TextValueLength = static_cast<uint16_t>(spec.textValues.size());
  std::string bytes(OdsLength(ODS_FIELD), '\0');
  // OdsWrite takes the address of the write pointer, so it gets a variable of its own, and the
  // buffer already has its full size before the call.
  void* at = bytes.data();
  OdsWrite(&at, ODS_FIELD, &field, 1);
  return bytes + parts;
}

// A platform text list: count, lengths, texts.
std::string TextList(const std::vector<std::string>& entries) {
  // An empty entry takes up a length word and no text. {"A", "", "B"} becomes the count 3, the
  // lengths 1, 0, 1 and the text "AB".
  std::string bytes = WordBytes(static_cast<uint16_t>(entries.size()));
  for (const auto& entry : entries) bytes += WordBytes(static_cast<uint16_t>(entry.size()));
  for (const auto& entry : entries) bytes += entry;
  return bytes;
}

// `lookup` is stored as the record's EntryHelper. The three texts are the variable parts; database
// and view have their lengths in the fixed part, and html brings its own.
struct ExtendedSpec {
  uint32_t flags1 = 0, flags2 = 0;
  uint16_t lookup = 0, column = 0;
  std::string database{}, view{}, html{};
};
std::string ExtendedBytes(const ExtendedSpec& spec) {
  ODS_EXTENDED_FIELD_RECORD ext{};
  std::string parts = spec.database + spec.view;
  // The HTML attributes sit behind the view name with a length word and a zero word in front. When
  // there are none, those two words are left out as well and the record ends after the view name.
  if (!spec.html.empty()) parts += WordBytes(static_cast<uint16_t>(spec.html.size())) + WordBytes(0) + spec.html;
  ext.Header.Signature = SIG_EXTENDED;
  ext.Header.Length = static_cast<uint16_t>(OdsLength(ODS_EXTENDED_FIELD) + parts.size());
  ext.Flags1 = spec.flags1;
  ext.Flags2 = spec.flags2;
  ext.EntryHelper = spec.lookup;
  ext.DatabaseNameLength = static_cast<uint16_t>(spec.database.size());
  ext.ViewNameLength = static_cast<uint16_t>(spec.view.size());
  ext.ColumnNumber = spec.column;
  std::string bytes(OdsLength(ODS_EXTENDED_FIELD), '\0');
  void* at = bytes.data();
  OdsWrite(&at, ODS_EXTENDED_FIELD, &ext, 1);
  return bytes + parts;
}

// The second extension: bytes set at their offsets of the 80-byte fixed part, data after it.
std::string SecondExtendedBytes(const std::map<uint16_t, uint8_t>& bytesAt, const std::string& data = "") {
  // Offsets count from the start of the record, header included. The image is made for the fixed
  // part alone, so its length word is set again once the data is appended.
  RecordImage image(SIG_SECOND_EXTENDED, FIELD_EXT2_LENGTH);
  std::vector<uint8_t> fixed = image.Bytes();
  // One byte is set per entry, so a wider number can be given by its low byte up to 255, as with
  // {39, 120}. The index is unchecked and must stay inside the fixed part.
  for (const auto& [offset, value] : bytesAt) fixed[offset] = value;
  std::string bytes(fixed.begin(), fixed.end());
  bytes += data;
  PutWord(bytes, 2, static_cast<uint16_t>(bytes.size()));
  return bytes;
}

// The word count comes first, then the element number, four zero bytes and the flag words
// themselves.
std::string DataFlags(uint16_t element, const std::vector<uint32_t>& words) {
  RecordBody body;
  body.Word(static_cast<uint16_t>(words.size())).Word(element).Zeros(4);
  for (uint32_t word : words) body.Dword(word);
  return ByteRecord(SIG_DATA_FLAGS, body.AsText());
}

// FieldParts holds plain pointers to records owned by body_ and to the member cursor_. Calling
// Body() again or replacing a record makes earlier parts stale, so tests fetch new ones through
// Parts() after such a change.
class FieldAnalyzer : public WriterNote {
 protected:
  // Saves a form whose $Body holds the records and reads it back; the parts name the first
  // field record and the extensions that follow it.
  FieldParts Body(const std::vector<std::string>& records, NOTEID* formId = nullptr) {
    std::string body;
    // Records in a composite start at even offsets, so one of odd size gets a zero byte behind it.
    // The byte is not counted in the record's own length.
    for (const auto& record : records) body += record + std::string(record.size() % 2, '\0');
    const NOTEID id = rivov::testkit::AddDesignNote(sourceDb_, NOTE_CLASS_FORM, "Order", "");
    if (formId) *formId = id;
    NOTEHANDLE form = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(sourceDb_, id, 0, &form), NOERROR);
    EXPECT_EQ(ItemAppend(form, 0, "$Body", 5, TYPE_COMPOSITE, body.data(), static_cast<uint32_t>(body.size())),
              NOERROR);
    EXPECT_EQ(NoteSave(form, 0), NOERROR);
    KRVSTATUS status = 0;
    // This frees the records of the previous call. The form is closed right after, and from then
    // on the tests work on the records held by body_.
    body_ = std::make_unique<CKRVItemComposite>(form, "$Body", &status);
    NoteClose(form);
    EXPECT_EQ(status, 0u);
    return Parts();
  }
  FieldParts Parts() {
    // Without a field record the parts come back as constructed, with no body or cursor set.
    FieldParts parts;
    auto& list = body_->GetRecords();
    for (cursor_ = list.begin(); cursor_ != list.end() && (*cursor_)->GetKind() != CD_KIND_FIELD; ++cursor_) {
    }
    if (cursor_ == list.end()) return parts;
    parts.field = cursor_->get();
    for (auto next = std::next(cursor_); next != list.end(); ++next) {
      // The record constructor takes a kind as a signed 16-bit number. The cast turns it back into
      // the signature: 0xFFB0 would otherwise be -80 and match no case.
      switch (static_cast<uint16_t>((*next)->GetKind())) {
        case SIG_EXTENDED: parts.extendedField = next->get(); break;
        case SIG_SECOND_EXTENDED: parts.secondExtendedField = next->get(); break;
        case SIG_CONTROL: parts.embeddedControl = next->get(); break;
        // `continue` belongs to the loop and skips the assignment below. The cursor thus ends on
        // the last extension or control found, or on the field itself, while other records are
        // passed over without ending the search.
        default: continue;
      }
      cursor_ = next;
    }
    parts.body = body_.get();
    parts.cursor = &cursor_;
    return parts;
  }
  void Write(const FieldParts& parts) { EXPECT_EQ(WriteFieldProperties(&context_, note_, parts), 0u); }
  // A text or list as its entries joined by "|", a number in decimal, coloured code as its
  // text, "<missing>".
  std::string Value(const char* name) const {
    if (!Has(name)) return "<missing>";
    double number = 0;
    // The fraction is cut off, so expected values are whole numbers such as "20".
    if (ItemGetNumber(note_, name, &number)) return std::to_string(static_cast<int>(number));
    const Texts entries = List(name);
    // List() answers "<missing>" for an item that exists but is no text, so what remains is read
    // as coloured code.
    if (entries == Texts{"<missing>"}) return Code(name);
    std::string joined;
    // The bar is added once something has been joined, so a single entry stays bare and two give a
    // text like "Sign|Encrypt".
    for (const auto& entry : entries) joined += (joined.empty() ? "" : "|") + entry;
    return joined;
  }

  // Items not named in the map go unchecked. Absence has to be asked for with "<missing>".
  void ExpectItems(const std::map<std::string, std::string>& expected) const {
    for (const auto& [item, text] : expected) EXPECT_EQ(Value(item.c_str()), text) << item;
  }
  // A text with its line breaks.
  std::string Lines(const char* name) const {
    CKRVString text;
    ReadTextItem(note_, name, text);
    return text.GetText();
  }

  std::unique_ptr<CKRVItemComposite> body_;
  CompositeRecordList::iterator cursor_;
};


// Formulas show up in two ways. In the computed case the translation and validation are not shown,
// yet the field they mention still counts as a reference, and Customer, used by both, is listed
// once. The HTML attributes are shown, but add nothing to the references.
TEST_F(FieldAnalyzer, TypesKeywordsSeparatorsAndFormulas) {
  // The leading count decides how keyword values are read. This list starts with 3 and gives
  // "Choice", while the formula case puts a zero word before its formula and gives "Formula".
  const std::string choices = TextList({"A", "", "B"});
  const std::string formula = CompiledFormula("Subject + Amount");
  const std::string translation = CompiledFormula("@Trim(Customer)");
  ASSERT_FALSE(formula.empty());
  // Two cases are worth tracing. The delimiter word 0x3005 holds the input separators in its low
  // digit, giving Space and Semicolon, and the display separator in its top digit, giving
  // Semicolon. The data source text "ExtDC" has the lengths 3, 0 and 2, which split it into "Ext",
  // an absent metadata name and "DC".
  const struct {
    const char* name;
    FieldSpec field;
    std::vector<std::string> extra;
    std::map<std::string, std::string> items;
  } cases[] = {
      {"plain text", {.flags = 0}, {},
       {{"ffldType", "Text"}, {"ffldType_1", "CWC"}, {"fflnType", "<missing>"}, {"fflkType", "<missing>"},
        {"fobjName", "Status"}, {"fldName", "Status"}, {"ffldTab", "3"}, {"ffldOptions", "<missing>"},
        {"Form", "CFLD00"}, {"fspvIcon_WB", "20"}, {"fobjType", "23"}}},
      {"names list", {.flags = 0x0084, .type = 1281},  {},
       {{"ffldType", "Names"}, {"ffldOptions", "MultiValue"}, {"fflnType", "None"}, {"fflnLookup", "<missing>"}}},
      {"older flags", {.flags = 0x0011}, {}, {{"ffldType", "Text"}, {"fflnType", "<missing>"}}},
      {"keyword choices", {.flags = 0xC280, .textValues = choices}, {},
       {{"fflkType", "Choice"}, {"fflkStyle", "DialogList"}, {"fflkStyle_1", "Standard"},
        {"fflkOptions", "Allow_New"}, {"ffldType", "Keywords"}}},
      {"keywords without values", {.flags = 0x4280}, {ExtendedBytes({})},
       {{"fflkType", "Undefined"}, {"fflkStyle", "Checkbox"}, {"fflkStyle_1", "3D"}, {"fflkStyle_2", "0"}}},
      {"keyword formula", {.flags = 0x0280, .textValues = WordBytes(0) + formula}, {},
       {{"fflkType", "Formula"}, {"fflpType", "KWL_Formula"}, {"fspvFieldXRef", "Subject|Amount"}}},
      {"keywords from a view", {.flags = 0x0280}, {ExtendedBytes({.flags1 = 0x40010000 | (2u << 25), .flags2 = 0x1,
                                                                .lookup = 3, .column = 2, .database = "names.nsf",
                                                                .view = "People"})},
       {{"fflkType", "View"}, {"fflkView", "names.nsf|People|2"}, {"fflkStyle", "Combobox"}, {"fflkStyle_2", "2"},
        {"fflkOptions", "Address_Lookup|Refresh_Choices"}}},
      {"computed", {.flags = 0x0188, .defaultValue = formula, .translation = translation, .validation = translation}, {},
       {{"ffldType_1", "Computed"}, {"fflpDefault", "Subject + Amount"}, {"fflpTranslation", "<missing>"},
        {"fflpValidation", "<missing>"}, {"fflpType", "Default_Value"},
        {"fspvFieldXRef", "Subject|Amount|Customer"}}},
      {"editable", {.flags = 0x3482, .translation = translation}, {},
       {{"ffldType_1", "Editable"}, {"fflpTranslation", "@Trim(Customer)"}, {"fflpType", "Input_Translation"},
        {"ffldSecurity", "Editor_Access|Sign|Encrypt"}}},
      {"delimiters", {.delimiters = 0x3005}, {},
       {{"fflmMultiValue", "Space|Semicolon"}, {"fflmMultiValue_1", "Semicolon"}}},
      {"no display separator", {.flags = 0x00C0, .delimiters = 0x0000}, {},
       {{"fflmMultiValue", "<missing>"}, {"fflmMultiValue_1", "Unknown"}, {"ffldTab", "<missing>"}}},
      {"other type", {.type = 2}, {}, {{"ffldType", "Unknown"}}},
      {"html attributes", {}, {ExtendedBytes({.flags2 = 0x2, .html = formula})},
       {{"fflpHTMLAttributes", "Subject + Amount"}, {"fflpType", "HTML"}, {"fspvFieldXRef", "<missing>"}}},
      {"names from a view", {.type = 1792}, {ExtendedBytes({.flags1 = 0x10000, .flags2 = 0x2000000, .lookup = 3,
                                                            .column = 1, .database = "d", .view = "v"})},
       {{"ffldType", "Authors"}, {"fflnType", "View"}, {"fflnLookup", "Address_Lookup|ShowIM"},
        {"fflnView", "d|v|1"}, {"ffldOptions", "ShowIMStatus"}}},
      {"native date", {.type = 1024}, {ExtendedBytes({.flags2 = 0x80 | 0x400})},
       {{"ffldType", "Time"}, {"ffldOptions", "Native|Run_Exiting_OnChange"}, {"fflnLookup", "<missing>"}}},
      {"rich text lite", {.type = 1}, {ExtendedBytes({.flags2 = 0x80000 | 0x100 | 0x40})},
       {{"ffldType", "RTLite"}, {"ffldOptions", "Literalize|UseApplet"}}},
      {"two data-flags records", {.type = 1}, {DataFlags(129, {0x11, 0x2}), DataFlags(129, {0x1, 0x60000})},
       {{"fflpAllowedTypes", "links|thumbs"}}},
      {"trailing records", {},
       {DataFlags(132, {0x1}), WordRecord(SIG_HINT, RecordBody().Word(4).Word(0).Zeros(6).Text("Help").AsText()),
        WordRecord(SIG_DATA_SOURCE, RecordBody().Byte(0x2).Byte(0).Word(3).Word(0).Word(2).Zeros(16).Text("ExtDC")
                                        .AsText()),
        WordRecord(SIG_TEXT, "text")},
       {{"ffldOptions", "Spellcheck|External_Datasource"}, {"ffldHint", "Help"}, {"ffldDSOptions", "data|store_data"},
        {"ffldDSExtName", "Ext"}, {"ffldDSMetaName", "<missing>"}, {"ffldDSDCR", "DC"}}},
  };
  // The same analysis note serves all cases, so "<missing>" also checks that the items of an
  // earlier case are gone: "older flags" expects no fflnType although "names list" has just
  // written one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> records{FieldBytes(c.field)};
    // The further records go behind the field in the given order, since Parts() looks for
    // extensions after it and the analyzer takes trailing records from the cursor on.
    records.insert(records.end(), c.extra.begin(), c.extra.end());
    Write(Body(records));
    ExpectItems(c.items);
  }
}

TEST_F(FieldAnalyzer, ChoicesKeepTheirEmptyEntries) {
  Write(Body({FieldBytes({.flags = 0x0280, .textValues = TextList({"A", "", "B"})})}));
  // Read as raw text, because the list form would hide how empty choices are stored: each choice
  // ends with a line break, so the empty one leaves a blank line.
  EXPECT_EQ(Lines("fflkChoice"), "A\n\nB\n");
}

// Parts() leaves the cursor on the field, because data flags are no extension. The analyzer moves
// it through the shared pointer onto the data flags and not onto the text record, so a caller
// stepping on meets the text next.
TEST_F(FieldAnalyzer, TrailingRecordsLeaveTheCursorOnTheLastOfThem) {
  const FieldParts parts = Body({FieldBytes({}), DataFlags(129, {0x1}), WordRecord(SIG_TEXT, "text")});
  Write(parts);
  EXPECT_EQ((*cursor_)->GetKind(), SIG_DATA_FLAGS);
}

// The field's type decides which bytes count: bytes 4 and 30, which give the number items for type
// 768, give none for the list type 769. The variable data is split by the stored lengths, and a
// length of 0 means no item.
TEST_F(FieldAnalyzer, SecondExtensionDisplayItems) {
  const std::string enabled = CompiledFormula("Amount > 0");
  // The formula's length is set as a single byte at offset 76, so the compiled formula must be
  // shorter than 256 bytes.
  const auto length = static_cast<uint8_t>(enabled.size());
  const std::string richTextLite = ExtendedBytes({.flags2 = 0x80000});
  typedef std::map<uint16_t, uint8_t> Bytes;
  // In the separator case the lengths at 60 to 63 are 1, 0, 2 and 1. They cut "/--:" into "/", no
  // second separator, "--" and ":", and the formula starts right behind. Byte 26 is an index into
  // a table of names: 15 still gives "thumbs", while 16 gives "Unknown".
  const struct {
    const char* name;
    uint16_t type;
    std::string extended;
    Bytes fixed;
    std::string data;
    std::map<std::string, std::string> items;
  } cases[] = {
      {"number", 768, "", {{4, 1}, {30, 3}, {29, 0}}, "",
       {{"fflnCustom", "Custom"}, {"fflnShowCurrency", "SymbolFollows|SpaceNumber"}, {"ffltCustom", "<missing>"}}},
      {"number with its own currency", 768, "", {{30, 1}, {29, 1}}, "",
       {{"fflnCustom", "User"}, {"fflnShowCurrency", "SymbolFollows|Custom"}}},
      {"number list", 769, "", {{4, 1}, {30, 3}, {6, 1}, {10, 1}, {14, 1}, {31, 3}}, ",.-EUR",
       {{"fflnCustom", "<missing>"}, {"fflnShowCurrency", "<missing>"}, {"fflnDecimal", ","},
        {"fflnThousands", "."}, {"fflnCurrency", "EUR"}}},
      {"date input", 1024, "",
       {{48, 0x03}, {65, 0}, {47, 1}, {64, 7}, {50, 2}, {59, 2}, {56, 1}, {58, 3}, {57, 2}, {66, 3}, {67, 2}}, "",
       {{"ffltDateInput", "Alpha"}, {"ffltTimeFormat", "12Hour"}, {"ffltDateSpecial", "<missing>"},
        {"ffltCustom", "Custom"}, {"ffltDateOptions", "MDY"}, {"ffltDateFormat", "WMDY"}, {"ffltDay", "dd"},
        {"ffltWeekday", "w"}, {"ffltMonth", "mmm"}, {"ffltYear", "yyyy"}, {"ffltTimeOptions", "HMS"},
        {"ffltTimeZone", "Show_Zone"}, {"ffldOptions", "<missing>"}, {"fflnCustom", "<missing>"}}},
      {"date list", 1025, "", {{48, 0x4D}, {65, 0x05}, {64, 10}, {57, 9}}, "",
       {{"ffltDateInput", "4DY"}, {"ffltTimeFormat", "24Hour"}, {"ffltDateSpecial", "ShowToday|4DigitYear21"},
        {"ffldOptions", "MultiValue|Date|Time"}, {"ffltDateOptions", "<missing>"}, {"ffltYear", "<missing>"},
        {"ffltTimeZone", "Adjust_Zone"}, {"ffltCustom", "User"}}},
      {"text", 1280, "", {{26, 3}}, "",
       {{"fflnCustom", "<missing>"}, {"ffltCustom", "<missing>"}, {"ffltDateInput", "<missing>"},
        {"ffldThumbWidth", "0"}, {"ffldThumbHeight", "0"}, {"fflpFirstDisplay", "<missing>"}}},
      {"rich text lite", 1, richTextLite, {{26, 15}, {39, 120}, {41, 80}, {43, 5}}, "a.png",
       {{"fflpFirstDisplay", "thumbs"}, {"ffldThumbWidth", "120"}, {"ffldThumbHeight", "80"},
        {"ffldThumbName", "a.png"}}},
      {"first display past the table", 1, richTextLite, {{26, 16}}, "", {{"fflpFirstDisplay", "Unknown"}}},
      {"all lengths 0", 1024, "", {{64, 1}}, "",
       {{"ffltDateOptions", "All"}, {"fflnDecimal", "<missing>"}, {"ffltDateSep_1", "<missing>"},
        {"ffltTimeSep", "<missing>"}, {"fflpEnabled", "<missing>"}, {"ffldThumbName", "<missing>"},
        {"ffldThumbWidth", "0"}, {"fflpType", "<missing>"}}},
      {"separators and input enabled", 1280, "", {{60, 1}, {62, 2}, {63, 1}, {76, length}}, "/--:" + enabled,
       {{"ffltDateSep_1", "/"}, {"ffltDateSep_2", "<missing>"}, {"ffltDateSep_3", "--"}, {"ffltTimeSep", ":"},
        {"fflpEnabled", "Amount > 0"}, {"fflpType", "Input_Enabled"}, {"fspvFieldXRef", "Amount"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> records{FieldBytes({.type = c.type})};
    // An empty text means the case has no first extension, so the second one directly follows the
    // field.
    if (!c.extended.empty()) records.push_back(c.extended);
    records.push_back(SecondExtendedBytes(c.fixed, c.data));
    Write(Body(records));
    ExpectItems(c.items);
  }
}

// The form holds a bare reference with the shared field's name and no description. The help text,
// MultiValue and Literalize can therefore come only from the shared field's own note, found by
// that name.
TEST_F(FieldAnalyzer, SharedFieldReferencesDescribeTheSharedField) {
  const NOTEID id = rivov::testkit::AddDesignNote(sourceDb_, NOTE_CLASS_FIELD, "Address", "");
  NOTEHANDLE shared = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(sourceDb_, id, 0, &shared), NOERROR);
  // The two records are joined without the padding that Body() adds, so the field record must have
  // an even size. Its name and description add 7 + 5 = 12 bytes.
  const std::string body = FieldBytes({.flags = 0x0082, .type = 1281, .name = "Address", .description = "Where"}) +
                           ExtendedBytes({.flags2 = 0x100});
  ASSERT_EQ(ItemAppend(shared, 0, "$Body", 5, TYPE_COMPOSITE, body.data(), static_cast<uint32_t>(body.size())),
            NOERROR);
  ASSERT_EQ(NoteSave(shared, 0), NOERROR);
  NoteClose(shared);
  std::unique_ptr<CKRVNoteSet> noteSet;
  // The set is built by a search, so it has to come after the shared field is saved.
  ASSERT_EQ(CKRVNoteSet::Create(sourceDb_, NOTESET_BY_SEARCH, &noteSet), 0u);
  // The context keeps a plain pointer, so the local set has to outlive the Write() below.
  context_.noteSet = noteSet.get();

  Write(Body({FieldBytes({.flags = 0x0880, .name = "Address"})}));
  ExpectItems({{"ffldOptions", "Shared_Ref|MultiValue|Literalize"}, {"ffldType_1", "Editable"},
               {"ffldHelp", "Where"}, {"ffldSFDatabase", "Current"}, {"fldName", "Address"}});
}

TEST_F(FieldAnalyzer, AnalysedAgainKeepsNoEarlierItems) {
  auto* form = AddElement<CQORDForm>(root_.get(), "Order");
  CQORDNode* fields = nullptr;
  ASSERT_EQ(form->GetGroupNode("Fields", &fields), 0u);
  // The tree owns the field, and the pointer kept here is valid as long as its parent holds it.
  auto* field = static_cast<CQORDField*>(fields->AddChild(std::make_unique<CQORDField>(&context_)));
  field->SetKey("Status");
  // This first state is chosen to fill the items that the second analysis must drop: keyword
  // choices, separators, date options and, through the layout bytes added below, the layout items.
  const FieldParts first =
      Body({FieldBytes({.flags = 0x0280, .type = 1024, .textValues = TextList({"A"})}),
            ExtendedBytes({.flags1 = 0x80000}), SecondExtendedBytes({{60, 1}, {63, 1}, {65, 1}, {48, 0x08}}, "/:")});
  FieldParts placed = first;
  const std::vector<uint8_t> layout(26, 0x01);
  placed.layoutField = layout;
  ORIGINATORID oid{};
  // The 4 is the field's position counted from 0. It is stored unchanged for sorting, and one
  // higher, as 5, for the order shown.
  ASSERT_EQ(field->Analyze(4, placed, &oid), 0u);
  const NOTEID id = field->GetNoteId();
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(field->IsSeen());
  EXPECT_EQ(Text(id, "$QORDKey"), "Status");
  EXPECT_EQ(Text(id, "Form"), "CFLD00");
  EXPECT_EQ(Number(id, "$QORDType"), 23);
  EXPECT_EQ(Number(id, "fspvSort_WB"), 4);
  EXPECT_EQ(Number(id, "ffldOrder"), 5);
  EXPECT_EQ(Text(id, "ffltDateSep_1"), "/");
  EXPECT_EQ(Text(id, "ffltTimeSep"), ":");
  EXPECT_EQ(AnalysisDatabase::List(id, "ffldOptions"),
            (std::vector<std::string>{"Compute_After_Validation", "Date", "Layout"}));
  EXPECT_EQ(Text(id, "flopType"), "FIELD");

  // The second state has no keywords, no first extension, no layout and a second extension of
  // zeros. Body() frees the earlier records, so `first` and `placed` must not be used from here
  // on.
  ASSERT_EQ(field->Analyze(4, Body({FieldBytes({.type = 1024}), SecondExtendedBytes({})}), nullptr), 0u);
  // The existing note is updated in place. A new note would make the checks for absent items below
  // pass without anything having been removed.
  EXPECT_EQ(field->GetNoteId(), id);
  for (const char* item : {"ffltDateSep_1", "ffltTimeSep", "ffltDateSpecial", "ffldOptions", "fflkType", "fflkChoice",
                           "flopType", "ffldLayoutFieldOptions"})
    EXPECT_EQ(AnalysisDatabase::List(id, item), std::vector<std::string>{"<absent>"}) << item;
}

// Every record of a field cut at every length: nothing is read past the cut, and the parts
// before it still give their items.
TEST_F(FieldAnalyzer, RecordsCutShortAreReadWithinThemselves) {
  const std::string formula = CompiledFormula("Subject");
  const auto length = static_cast<uint8_t>(formula.size());
  // Nearly all parts are filled, so that the cuts fall inside as many different parts as possible.
  const FieldSpec field{.flags = 0x0282, .type = 1281, .defaultValue = formula, .translation = formula,
                        .validation = formula, .description = "Help", .textValues = TextList({"A", "B"})};
  // The lengths in the second extension use up its data exactly: five single characters, two
  // formulas, the one-byte name "x" and a last formula. A single missing byte already makes the
  // last part incomplete.
  const std::vector<std::string> records = {
      FieldBytes(field),
      ExtendedBytes({.flags2 = 0x2, .lookup = 3, .database = "db", .view = "v", .html = formula}),
      SecondExtendedBytes({{6, 1}, {10, 1}, {31, 1}, {60, 1}, {63, 1}, {76, length}, {78, length}, {43, 1},
                           {45, length}},
                          ",.$/:" + formula + formula + "x" + formula),
      DataFlags(129, {0x1, 0x2}),
      WordRecord(SIG_HINT, RecordBody().Word(4).Word(0).Zeros(6).Text("Hint").AsText()),
      WordRecord(SIG_DATA_SOURCE, RecordBody().Byte(0).Byte(0).Word(1).Word(1).Word(1).Zeros(16).Text("abc").AsText()),
  };
  for (size_t which = 0; which < records.size(); ++which) {
    // Saved and read again in each round, which brings back in full the record that the previous
    // round cut.
    Body(records);
    const std::string& bytes = records[which];
    // Values from 0xFF00 up are word signatures and are taken whole. Otherwise the signature is
    // the first byte alone: a data flags record gives 0x62, and the length in its second byte is
    // left out. The mask removes the sign of a plain char.
    const auto kind = static_cast<int16_t>(GetWord(bytes, 0) >= 0xFF00 ? GetWord(bytes, 0) : bytes[0] & 0xFF);
    auto at = std::next(body_->GetRecords().begin(), static_cast<std::ptrdiff_t>(which));
    // The range includes 0, a record without even a header, and the full size, a record left
    // uncut.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
      SCOPED_TRACE(testing::Message() << "record " << which << " cut at " << cut);
      // A copy of exactly the bytes kept, so that a read past them is caught.
      const std::vector<uint8_t> kept(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
      *at = std::make_unique<CKRVCDRecord>(kind, kept.data(), static_cast<uint16_t>(cut));
      // The parts must be fetched again, since replacing the record freed the one they pointed to.
      // The sole demand on the result is status 0.
      Write(Parts());
    }
  }
  // The last byte of the keyword values gone: they are empty, the parts before them read.
  Body(records);
  *body_->GetRecords().begin() = std::make_unique<CKRVCDRecord>(CD_KIND_FIELD, records[0].data(),
                                                               static_cast<uint16_t>(records[0].size() - 1));
  // The header still states the full length, so the analyzer has to go by the size the record
  // really has. With the choices lost, the keyword type falls back to the view named in the first
  // extension.
  Write(Parts());
  ExpectItems({{"ffldHelp", "Help"}, {"fflkType", "View"}, {"fldName", "Status"}, {"fflpDefault", "Subject"}});
  // The HTML attributes cut: the lookup before them is read.
  Body(records);
  // The first extension is the second record. Cutting its last byte damages the HTML attributes,
  // which stand at its end, and leaves database and view whole.
  auto ext = std::next(body_->GetRecords().begin());
  *ext = std::make_unique<CKRVCDRecord>(static_cast<int16_t>(SIG_EXTENDED), records[1].data(),
                                        static_cast<uint16_t>(records[1].size() - 1));
  Write(Parts());
  // "HTML" is missing from the formula types, while the formulas of the field and of the second
  // extension stay listed. The 0 in the view text is the column number, which was never set.
  ExpectItems({{"fflpHTMLAttributes", "<missing>"}, {"fflkView", "db|v|0"}, {"fflpType", "Default_Value|Input_Translation|Input_Validation|Input_Enabled"}});
}

// The same control is analysed twice, inside a layout region and outside, so that the differences
// come from the extensions and the layout bytes.
TEST_F(FieldAnalyzer, EmbeddedControlAndLayoutRegion) {
  // Offsets count from the start of the record. The width reported in the first half is the 2880
  // at offset 22, not the 1440 at offset 10.
  const std::vector<uint8_t> control =
      RecordImage(SIG_CONTROL, 36).Set(6, 0x8000).Set(8, 0x0120).Set(10, 1440).Set(12, 720).Set(22, 2880).Bytes();
  FieldParts parts = Body({FieldBytes({}), ExtendedBytes({.flags2 = 0x200}), std::string(control.begin(), control.end())});
  std::vector<uint8_t> layout(26);
  // 0x19 is 0x10 + 0x8 + 0x1, three bits, which give the three layout option names expected below.
  layout[22] = 0x19;
  parts.layoutField = layout;
  Write(parts);
  ExpectItems({{"fplaOptions", "Multiple|Pos_Ascent"}, {"fplaWidthOptions", "ToWindow"}, {"fplaWidth", "2880"},
               {"fplaHeightOptions", "Dynamic"}, {"flopType", "FIELD"}, {"ffldOptions", "Layout"},
               {"ffldLayoutFieldOptions", "SINGLELINE|NOEDIT|NOBORDER"}});

  // A width in characters from the second extension, outside a layout region.
  parts = Body({FieldBytes({}), ExtendedBytes({}), std::string(control.begin(), control.end()),
                SecondExtendedBytes({{72, 1}, {74, 30}})});
  // These parts are new and carry no layout bytes, so the "FIELD" written above must disappear.
  // The width now comes from the second extension, 30 characters, although the control still holds
  // its own numbers.
  Write(parts);
  ExpectItems({{"fplaWidthOptions", "Chars"}, {"fplaWidth", "30"}, {"fplaHeight", "0"}, {"fplaHeightOptions", "Fixed"}, {"flopType", "<missing>"}});
}

}  // namespace
}  // namespace qord_test
