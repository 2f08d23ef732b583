// The navigator, shared field, database icon and shared column analyzers on design notes made
// through the platform: hotspots of every kind numbered across their lists, background
// pictures, settings records of another kind, missing or cut short, shared columns' sixth
// extension, a shared field without a field record, and the icon with and without its bitmap.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "QordFixture.h"
#include "RecordBuilder.h"
#include "ViewFormatValue.h"
#include "WriterNote.h"
#include "core/messages/FrameworkMessageIds.h"
#include "design/itemvalues/ItemLSText.h"
#include "richtext/records/CDField.h"
#include "rivov/ods.h"

namespace qord_test {
namespace {

// What List answers for an item the document lacks. It differs from Texts{""}, an item that is
// there but holds empty text.
const Texts kAbsent = {"<absent>"};
using Value = std::tuple<std::string, uint16_t, std::string>;

// Records of odd size get one zero byte behind them so that the next record starts at an even
// offset. An action of 72 bytes with the data "abc" takes 75 bytes and is padded to 76.
std::string Joined(const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& record : records) bytes += record + std::string(record.size() % 2, '\0');
  return bytes;
}
// The settings record (278 bytes): view name length, grid, flags byte, auto-adjust, colour;
// `name` follows unless the stated length is given apart.
std::string Settings(const std::string& name, uint16_t grid, uint8_t flags, uint16_t autoAdjust, uint16_t color,
                     int statedLength = -1) {
  // Offsets count from behind the record's 4-byte header, so 274 bytes here make the 278 of the
  // whole record.
  std::string body(274, '\0');
  // A negative stated length means the true one. Any other value is stored as given, which lets a
  // test claim 400 bytes for a name of four.
  PutWord(body, 2, static_cast<uint16_t>(statedLength < 0 ? name.size() : statedLength));
  PutWord(body, 4, grid);
  body[6] = static_cast<char>(flags);
  PutWord(body, 8, autoAdjust);
  PutWord(body, 10, color);
  return WordRecord(0xFF57, body + name);
}
// A hotspot action (72 bytes fixed): its action type and data (the stated length apart).
std::string Action(uint16_t type, const std::string& data, int statedLength = -1) {
  std::string body(68, '\0');
  PutWord(body, 8, type);
  PutWord(body, 10, static_cast<uint16_t>(statedLength < 0 ? data.size() : statedLength));
  return WordRecord(0xFFBA, body + data);
}
// A picture object (74 bytes fixed, byte header) with its flags, and picture records.
std::string PictureObject(uint16_t flags) {
  std::string body(72, '\0');
  // The flags lie 16 bytes into the body, so a picture object with a shorter body has none to
  // read.
  PutWord(body, 16, flags);
  return ByteRecord(0xB0, body);
}
std::string PictureRecord(uint8_t kind) { return LongRecord(kind, std::string(8, '\x11')); }

class NavigatorAndShared : public AnalysisDatabase {
 protected:
  void SetUp() override {
    AnalysisDatabase::SetUp();
    context_.chunkWriter = RecordChunk;
  }
  void TearDown() override {
    // The design notes stay open for the whole test and are closed here, before the base class
    // tears down what it set up.
    for (NOTEHANDLE note : notes_) NoteClose(note);
    AnalysisDatabase::TearDown();
  }
  // A design note of text items and typed values; the element's document analysed from it.
  template <class Element>
  Element* Analyze(const std::vector<Value>& values, KRVSTATUS* status = nullptr,
                   const std::vector<std::pair<const char*, const char*>>& texts = {}) {
    NOTEHANDLE design = NULLHANDLE;
    EXPECT_EQ(NoteCreate(sourceDb_, &design), NOERROR);
    // Text items go through the platform's text writer, while the typed values below are appended
    // as raw bytes, so a test can store damaged ones.
    for (const auto& [name, text] : texts) WriteTextItem(design, name, CKRVString(text));
    for (const auto& [name, type, bytes] : values)
      EXPECT_EQ(ItemAppend(design, 0, name.c_str(), static_cast<uint16_t>(name.size()), type, bytes.data(),
                           static_cast<uint32_t>(bytes.size())),
                NOERROR);
    notes_.push_back(design);
    // The running number gives each call within a test an element name of its own: "Element1",
    // "Element2" and so on.
    auto* element = AddElement<Element>(root_.get(), ("Element" + std::to_string(++elements_)).c_str());
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(analysisDb_, element->GetNoteId(), 0, &note), NOERROR);
    // The status is handed out instead of being checked here, because some tests expect a failure.
    // The document is saved either way, so whatever was written before a failure can still be read
    // back by note id.
    const KRVSTATUS result = element->Analyze(note, design);
    if (status) *status = result;
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
    return element;
  }
  CQORDNavigator* Navigator(const std::string& dataset, const std::string& layout, KRVSTATUS* status = nullptr) {
    // Both items are always written, even when their bytes are empty. A test that needs the layout
    // item to be absent therefore calls Analyze directly.
    return Analyze<CQORDNavigator>({{"$ViewMapDataset", TYPE_VIEWMAP_DATASET, dataset},
                                    {"$ViewMapLayout", TYPE_VIEWMAP_LAYOUT, layout}},
                                   status, {{"$TITLE", "Main|Start"}, {"$Comment", "Entry"}});
  }
  // The code kinds of the hotspot documents, in node order.
  std::vector<Texts> HotspotTypes(const CQORDNode& navigator) const {
    std::vector<Texts> types;
    // Hotspots sit two levels down: the navigator's children are groups and the groups' children
    // are the hotspots. The result thus follows the groups, not the order of the layout records.
    for (const auto& group : navigator.GetChildren())
      for (const auto& hotspot : group->GetChildren()) types.push_back(List(hotspot->GetNoteId(), "fmscType"));
    return types;
  }
  bool HasItem(NOTEID id, const char* name) const { return Item(Items(id), name) != nullptr; }

  std::vector<NOTEHANDLE> notes_;
  int elements_ = 0;
};

TEST_F(NavigatorAndShared, NavigatorSettingsHotspotsAndBackground) {
  const std::string script = std::string("Sub Click(Source As Navigator)\nEnd Sub");
  const std::string formula = CompiledFormula("@Command([OpenView]; \"All\")");
  // An empty formula would turn the formula hotspot into a "Simple_Action", as the second case
  // shows, and the first case would then fail for a misleading reason.
  ASSERT_FALSE(formula.empty());
  // Expected for the layout order link, script, formula, script: the two scripts move to the front
  // and the link to the end.
  const std::vector<Texts> kinds = {{"Script"}, {"Script"}, {"Formula"}, {"Simple_Action"}};
  const struct {
    const char* label;
    std::vector<std::string> layout;
    std::vector<Texts> hotspots;
    // A background needs a 0x95 record behind a picture object whose flags do not rule it out. In
    // the last case the object with flag 0x04 is skipped and the second object supplies the
    // bitmap.
    bool background;
  } cases[] = {
      {"two scripts, a formula and a link: scripts first, then the formula, then the link",
       {Action(1, "All"), Action(5, script), Action(6, formula), Action(5, script)},
       kinds,
       false},
      {"a formula of no data is another hotspot", {Action(6, "")}, {{"Simple_Action"}}, false},
      {"picture records of 0x96 alone: no background", {PictureObject(0), PictureRecord(0x96)}, {}, false},
      {"a picture used as no background is passed over",
       {PictureObject(0x04), PictureRecord(0x95), PictureObject(0), PictureRecord(0x95), PictureRecord(0x96)},
       {},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Starting from 1 makes the check for 0 prove that the analysis really set the status.
    KRVSTATUS status = 1;
    CQORDNavigator* navigator = Navigator(Joined({Settings("Start", 8, 0x05, 1, 12)}), Joined(c.layout), &status);
    EXPECT_EQ(status, 0u);
    const NOTEID id = navigator->GetNoteId();
    EXPECT_EQ(Text(id, "Form"), "CNAV00");
    EXPECT_EQ(Number(id, "$QORDType"), 4);
    EXPECT_EQ(Number(id, "fspvIcon_WB"), 144);
    EXPECT_EQ(List(id, "fnavTitle"), Texts{"Main"});
    EXPECT_EQ(List(id, "fnavAlias"), Texts{"Start"});
    EXPECT_EQ(List(id, "fnavComment"), Texts{"Entry"});
    // The view name comes from the settings record and not from the alias, although both read
    // "Start" here. With settings of another kind the item is absent while the note's title stays
    // the same.
    EXPECT_EQ(List(id, "fnavView"), Texts{"Start"});
    // Flags 0x05 and auto-adjust 1 together give these three options.
    EXPECT_EQ(List(id, "fnavOptions"), (Texts{"Show_Grid", "SaveImagemap", "Auto_Adjust"}));
    EXPECT_EQ(Number(id, "fnavGrid"), 8);
    EXPECT_EQ(List(id, "fnavColor"), Texts{"12"});
    EXPECT_EQ(HotspotTypes(*navigator), c.hotspots);
    EXPECT_EQ(HasItem(id, "fnavBgBitmap"), c.background);
  }
}

TEST_F(NavigatorAndShared, NavigatorRecordsMissingOfAnotherKindOrCutShort) {
  KRVSTATUS status = 1;
  // Settings of another kind: nothing after the names.
  CQORDNavigator* other = Navigator(Joined({Action(1, "All")}), Joined({Action(5, "x")}), &status);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(List(other->GetNoteId(), "fnavView"), kAbsent);
  // The script in the layout yields no hotspot either: without a settings record the layout's
  // contents are not turned into children, yet the status is still success.
  EXPECT_EQ(other->GetChildCount(), 0u);
  // A dataset without records.
  Navigator("", Joined({Action(5, "x")}), &status);
  // An empty dataset item is an error, unlike a dataset whose first record is merely of another
  // kind.
  EXPECT_EQ(status, MSG_ENTRY_NOT_FOUND);
  // No layout: its status.
  Analyze<CQORDNavigator>({{"$ViewMapDataset", TYPE_VIEWMAP_DATASET, Joined({Settings("", 0, 0, 0, 0)})}}, &status);
  EXPECT_EQ(ERR(status), STATUS_ITEM_NOT_FOUND);
  // Lengths past their records are taken as empty: a script of no text, a formula hotspot
  // that becomes another hotspot.
  CQORDNavigator* cut = Navigator(Joined({Settings("View", 0, 0, 0, 0, 400)}),
                                  Joined({Action(5, "abc", 300), Action(6, "abc", 300),
                                          ByteRecord(0xB0, std::string(4, '\0')), PictureRecord(0x95)}),
                                  &status);
  EXPECT_EQ(status, 0u);
  // The name claims 400 bytes where only the four of "View" follow. The item is written with empty
  // text rather than left out.
  EXPECT_EQ(List(cut->GetNoteId(), "fnavView"), Texts{""});
  // Both actions claim 300 bytes and hold three. A script keeps its kind without text, whereas a
  // formula without data falls back to "Simple_Action", just as one stored with no data does.
  EXPECT_EQ(HotspotTypes(*cut), (std::vector<Texts>{{"Script"}, {"Simple_Action"}}));
  // A picture object too short for its flags starts no background.
  EXPECT_FALSE(HasItem(cut->GetNoteId(), "fnavBgBitmap"));
}

// The extension with sequence number 10 is stored in both cases, and the two flag words differ
// only in their lowest bit. That bit alone decides whether the number reaches the document: 0x8000
// leaves the item out, 0x8001 gives "10".
TEST_F(NavigatorAndShared, SharedColumnReadsExtensionSixOnlyForItsOwnFlags) {
  const struct {
    uint16_t flags;
    Texts sequence;
  } cases[] = {{0x8000, kAbsent}, {0x8001, {"10"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    // The parts are appended in the order in which the value stores them. Extension 6 comes last,
    // behind the second and third tables and the background.
    const std::string format = ViewValue({{"Subject", 0, {}, "Topic"}})
                                   .Table2()
                                   .Format2(c.flags)
                                   .Table3(0)
                                   .Background(0)
                                   .Append(Extension6(0, 10))
                                   .bytes;
    CQORDSharedColumn* column = Analyze<CQORDSharedColumn>({{"$ViewFormat", TYPE_VIEW_FORMAT, format}}, nullptr,
                                                           {{"$TITLE", "Topic|T"}, {"$Comment", "Shared"}});
    const NOTEID id = column->GetNoteId();
    EXPECT_EQ(Text(id, "Form"), "CSCO00");
    EXPECT_EQ(Number(id, "$QORDType"), 56);
    EXPECT_EQ(Number(id, "fspvIcon_WB"), 58);
    EXPECT_EQ(List(id, "fscoTitle"), Texts{"Topic"});
    EXPECT_EQ(List(id, "fscoAlias"), Texts{"T"});
    EXPECT_EQ(List(id, "fscoComment"), Texts{"Shared"});
    EXPECT_EQ(List(id, "fcolSequNum"), c.sequence);
  }
  // Without a view format only the names.
  const NOTEID bare = Analyze<CQORDSharedColumn>({}, nullptr, {{"$TITLE", "Topic"}})->GetNoteId();
  EXPECT_EQ(List(bare, "fscoTitle"), Texts{"Topic"});
  EXPECT_EQ(List(bare, "fcolSequNum"), kAbsent);
}

// A text field record named `name`, written through the platform's structure writer.
std::string FieldRecord(const std::string& name) {
  ODS_FIELD_RECORD field{};
  field.Header.Signature = 0xFF8A;
  // The stated length covers the fixed part as stored plus the name. OdsLength gives that stored
  // size, which need not equal the size of the structure in memory.
  field.Header.Length = static_cast<uint16_t>(OdsLength(ODS_FIELD) + name.size());
  field.Flags = 0x0080;
  field.DataType = 1280;
  field.NameLength = static_cast<uint16_t>(name.size());
  // The string gets its full size first because OdsWrite stores through a bare pointer and cannot
  // make it grow.
  std::string bytes(OdsLength(ODS_FIELD), '\0');
  // OdsWrite takes the address of this pointer so that it can move it on, hence a separate
  // variable.
  void* at = bytes.data();
  OdsWrite(&at, ODS_FIELD, &field, 1);
  return bytes + name;
}

TEST_F(NavigatorAndShared, SharedFieldIsWrittenByTheFieldWriter) {
  // The list of chunks is reached through a free function and not held by the fixture, so it is
  // emptied before this analysis.
  WrittenChunks().clear();
  const std::string script = std::string(LSTEXT_SECTION_MARKER) + "\nSub Initialize\nEnd Sub\n";
  // The script item is named after the field with "$$" in front, matching the "Subject" of the
  // field record in the body.
  const NOTEID id = Analyze<CQORDSharedField>({{"$Body", TYPE_COMPOSITE, Joined({FieldRecord("Subject")})},
                                              {"$$Subject", TYPE_TEXT, script}})
                        ->GetNoteId();
  EXPECT_EQ(List(id, "fldName"), Texts{"Subject"});
  EXPECT_EQ(Number(id, "$QORDType"), 5);
  EXPECT_EQ(Text(id, "Form"), "CSFD00");
  EXPECT_EQ(Number(id, "fspvIcon_WB"), 33);
}

// The body holds a record, but not a field record. Type, form and icon match those of a complete
// shared field, and only the name is absent.
TEST_F(NavigatorAndShared, SharedFieldWithoutFieldRecordGetsItsIdentity) {
  const NOTEID id =
      Analyze<CQORDSharedField>({{"$Body", TYPE_COMPOSITE, Joined({ByteRecord(0x81, "")})}})->GetNoteId();
  EXPECT_EQ(Number(id, "$QORDType"), 5);
  EXPECT_EQ(Text(id, "Form"), "CSFD00");
  EXPECT_EQ(Number(id, "fspvIcon_WB"), 33);
  EXPECT_EQ(List(id, "fldName"), kAbsent);
}

TEST_F(NavigatorAndShared, DatabaseIconWithAndWithoutItsBitmap) {
  // The value is built as 6 leading bytes, 32 rows of 4 bytes and 32 rows of 16 bytes, 646 bytes
  // in all.
  std::string icon = std::string(6, '\0');
  // The explicit length keeps the two zero bytes; without it the string would end after the second
  // 0xFF.
  for (int row = 0; row < 32; ++row) icon += std::string("\xFF\xFF\0\0", 4);
  for (int row = 0; row < 32; ++row) icon += std::string(8, '\0') + std::string(8, '\x22');
  const struct {
    const char* label;
    std::vector<Value> values;
    bool body;
  } cases[] = {
      {"an icon", {{"IconBitmap", TYPE_ICON, icon}}, true},
      {"no icon", {}, false},
      {"an icon too short to convert", {{"IconBitmap", TYPE_ICON, "short"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const NOTEID id = Analyze<CQORDDbIcon>(c.values)->GetNoteId();
    // The identity items and the fixed name "Icon" are expected in all three cases. Only the body
    // depends on a bitmap that can be converted, and the five bytes of "short" do not even fill
    // the 6 leading ones.
    EXPECT_EQ(Number(id, "$QORDType"), 6);
    EXPECT_EQ(Text(id, "Form"), "CDBI00");
    EXPECT_EQ(Number(id, "fspvIcon_WB"), 4);
    EXPECT_EQ(List(id, "fspvName_WB"), Texts{"Icon"});
    EXPECT_EQ(List(id, "fobjName"), Texts{"Icon"});
    EXPECT_EQ(HasItem(id, "fdbiBody"), c.body);
  }
}

}  // namespace
}  // namespace qord_test
